/*
 * Tests StarSprite on its own. Selecting adds one ring child behind the cat, switches to the lit
 * frame and plays one short hop. A recolour shows only after updateFrame, and dimming greys the
 * sprite. create returns null for a colour without an image and for a missing StarData.
 */
#include "game/board/board_fixture.h"

USING_NS_CC;

namespace {

using StarSpriteTest = BoardTest;

StarData* starOf(int colour) {
    auto* star = StarData::create();
    star->setStarValue(colour);
    return star;
}

bool shows(Sprite* sprite, const std::string& frameName) {
    return sprite->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

TEST_F(StarSpriteTest, SelectingShowsTheRingAndHopsOnceOnly) {
    StarSprite* cat = StarSprite::create(starOf(3));
    ASSERT_NE(cat, nullptr);
    cat->setScale(0.93f);
    scene->addChild(cat);
    cat->showSelected();
    cat->showSelected();
    // A second showSelected adds neither another ring nor another hop.
    EXPECT_EQ(cat->getChildrenCount(), 1);
    EXPECT_EQ(cat->getNumberOfRunningActions(), 1);
    EXPECT_TRUE(shows(cat, "Game/CatOn3.png"));
    Node* ring = cat->getChildByTag(StarSprite::kSelectedFrameTag);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->getLocalZOrder(), -1);
    // The ring's width on screen is its content width times both scales, which must come to 79 /
    // 1.6.
    EXPECT_NEAR(ring->getContentSize().width * ring->getScale() * cat->getScale(), 79.0f / 1.6f, 1e-3);

    const float restY = cat->getPositionY();
    runFor(0.1);
    // Mid-hop at 0.1 s the cat is 3 units up; by 0.25 s it is back at rest.
    EXPECT_NEAR(cat->getPositionY(), restY + 3.0f, 0.05f);
    runFor(0.15);
    EXPECT_FLOAT_EQ(cat->getPositionY(), restY);

    cat->showUnselected();
    EXPECT_EQ(cat->getChildByTag(StarSprite::kSelectedFrameTag), nullptr);
    EXPECT_TRUE(shows(cat, "Game/Cat3.png"));
}

TEST_F(StarSpriteTest, ARecolouredCatShowsItsNewColourAfterUpdateFrame) {
    StarData* star = starOf(2);
    StarSprite* cat = StarSprite::create(star);
    star->setStarValue(4);
    EXPECT_TRUE(shows(cat, "Game/Cat2.png"));
    cat->updateFrame();
    EXPECT_TRUE(shows(cat, "Game/Cat4.png"));
    EXPECT_EQ(cat->getStarData(), star);
}

TEST_F(StarSpriteTest, DimmingGreysTheCat) {
    StarSprite* cat = StarSprite::create(starOf(1));
    cat->dim();
    EXPECT_EQ(cat->getColor(), Color3B(80, 80, 80));
    cat->undim();
    EXPECT_EQ(cat->getColor(), Color3B::WHITE);
}

TEST_F(StarSpriteTest, NoSpriteForACatWithoutAnImage) {
    EXPECT_EQ(StarSprite::create(starOf(9)), nullptr);
    EXPECT_EQ(StarSprite::create(nullptr), nullptr);
}

} // namespace

/*
 * Checks the mystery box lock notice: which box level it names and how full its bar is for a
 * stored level, where the level label sits in each language's art, and that the close button runs
 * an exit before the layer leaves the screen. Every case goes through showNotice. It stores the
 * level on the shared game user before it builds the layer, so the dialog is built from that
 * level.
 */
#include <gtest/gtest.h>

#include "dialogs/AlertDialogFixture.h"
#include "dialogs/mystery/MysteryBoxLockLayer.h"
#include "game/records/QVGameUser.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "services/localization/QVLanguage.h"

USING_NS_CC;

class MysteryBoxLockLayerTest : public AlertDialogTest {
protected:
    void SetUp() override {
        AlertDialogTest::SetUp();
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("MainMenu/CommonResource.plist");
        quoveras::setCurrentLanguageCode(quoveras::kLanguageEn);
    }
    // English is restored after each test so that a language chosen by one case does not carry
    // into the next test.
    void TearDown() override {
        quoveras::setCurrentLanguageCode(quoveras::kLanguageEn);
        AlertDialogTest::TearDown();
    }

    MysteryBoxLockLayer* showNotice(int level) {
        // Written before create, because the expected label and bar depend on this level when the
        // layer is built.
        DataSource::getInstance()->getGameUser()->setLevelForMysteryBox(level);
        MysteryBoxLockLayer* layer = MysteryBoxLockLayer::create(__String::create("MainMenu"));
        EXPECT_NE(layer, nullptr);
        layer->setTag(MysteryBoxLockLayer::kTag);
        layer->show(screen, 8);
        return layer;
    }
};

TEST_F(MysteryBoxLockLayerTest, ShowsTheNextBoxLevelAndTheStagesDoneTowardsIt) {
    struct Case {
        int level;
        const char* target;
        float percent;
    };
    // The cases fit five levels per box at 20 percent per stage. Level 3 has passed levels 1 and
    // 2, giving 40. Level 6 starts the next block, so it names 10 at 0.
    for (const Case& c :
         {Case{1, "5", 0.0f}, Case{3, "5", 40.0f}, Case{5, "5", 80.0f}, Case{6, "10", 0.0f}}) {
        MysteryBoxLockLayer* layer = showNotice(c.level);
        EXPECT_EQ(layer->getLevelLabel()->getString(), c.target) << c.level;
        EXPECT_FLOAT_EQ(layer->getProgressBar()->getPercentage(), c.percent) << c.level;
        layer->removeFromParent();
    }
}

TEST_F(MysteryBoxLockLayerTest, TheLevelSitsInTheGapOfEachLanguagesSentence) {
    struct Case {
        int language;
        Vec2 art;
    };
    for (const Case& c :
         {Case{quoveras::kLanguageEn, {360, 323}}, Case{quoveras::kLanguageDe, {360, 323}},
          Case{quoveras::kLanguageRu, {440, 307}}, Case{quoveras::kLanguageZht, {293, 326}}}) {
        quoveras::setCurrentLanguageCode(c.language);
        MysteryBoxLockLayer* layer = showNotice(1);
        const float height = layer->getContentSizeValue().height;
        // Art pixels are divided by 1.6 and y is measured down from the top. English (360, 323)
        // therefore expects x 225 and y equal to the height minus 201.875.
        EXPECT_NEAR(layer->getLevelLabel()->getPositionX(), c.art.x / 1.6f, 0.01f) << c.language;
        EXPECT_NEAR(layer->getLevelLabel()->getPositionY(), height - c.art.y / 1.6f, 0.01f) << c.language;
        layer->removeFromParent();
    }
}

TEST_F(MysteryBoxLockLayerTest, TheCloseButtonClosesItWithItsAnimation) {
    MysteryBoxLockLayer* layer = showNotice(2);
    // Held so the pointer stays readable after the exit removes the layer from screen; it is
    // released at the end.
    layer->retain();
    runFor(0.45);
    tap(centreOf(layer->getCloseButton()));
    EXPECT_TRUE(layer->isDismissing());
    EXPECT_EQ(layer->getParent(), screen);
    // The layer is still attached just after the tap and is gone once the 0.35 s exit has run.
    runFor(0.35);
    EXPECT_EQ(layer->getParent(), nullptr);
    layer->release();
}

class MysteryBoxLockLayerPictureTest : public MysteryBoxLockLayerTest {
protected:
    void SetUp() override {
        // Set before the base SetUp, so the fixture is built with drawing already on.
        drawing = true;
        MysteryBoxLockLayerTest::SetUp();
    }
};

TEST_F(MysteryBoxLockLayerPictureTest, Screenshot) {
    showNotice(3);
    runFor(0.5);
    screenshot("mystery_box_lock");
}

/*
 * Checks the prop unlock dialog. Opening marks the prop as unlocked, shown and guided in its
 * record without posting anything, and each prop type shows its own picture and text. Collect
 * posts the type once after the entrance, then the dialog closes and releases its frames and
 * armature. UnlockObserver collects the posted types, and showsFrame searches the content tree for
 * a sprite that uses a named frame. TearDown closes any dialog a test left open.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AlertDialogFixture.h"
#include "dialogs/unlock/PropUnlockLayer.h"
#include "game/animation/GameAnimationHelper.h"
#include "game/records/PropData.h"
#include "game/records/QVGameUser.h"
#include "quoveras/buttons/QVMenuItemSprite.h"
#include "quoveras/json/QVNumber.h"

USING_NS_CC;

namespace {

// The prop types posted with "NotificationPropIsUnlcok".
class UnlockObserver : public Ref {
public:
    UnlockObserver() {
        // The notification name is matched exactly as spelled here.
        __NotificationCenter::getInstance()->addObserver(this, callfuncO_selector(UnlockObserver::onUnlock),
                                                         "NotificationPropIsUnlcok", nullptr);
    }
    // Unregistered on destruction, so the notification center does not keep this observer after it
    // is gone.
    ~UnlockObserver() override { __NotificationCenter::getInstance()->removeAllObservers(this); }
    void onUnlock(Ref* object) {
        auto* number = dynamic_cast<quoveras::QVNumber*>(object);
        // A posted object that is not a QVNumber is recorded as -1.
        types.push_back(number ? number->getIntValue() : -1);
    }
    std::vector<int> types;
};

bool showsFrame(Node* root, const char* frameName) {
    // If the frame is not in the cache, the pointer is null, no sprite can match, and the search
    // returns false.
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    for (Node* child : root->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        // Checks each child, then its whole subtree, depth first.
        if ((frame && sprite && sprite->getSpriteFrame() == frame) || showsFrame(child, frameName))
            return true;
    }
    return false;
}

} // namespace

class PropUnlockLayerTest : public AlertDialogTest {
protected:
    // The armature's use count outlives the director: every dialog opened is closed.
    void TearDown() override {
        // removeSelf runs only while the tag is still on screen, so a dialog that already closed
        // is not removed twice.
        if (!closed()) unlock->removeSelf();
        AlertDialogTest::TearDown();
    }

    PropUnlockLayer* open(int propType) {
        unlock = PropUnlockLayer::create(propType);
        unlock->setTag(PropUnlockLayer::kTag);
        unlock->show(screen, 12);
        return unlock;
    }
    bool closed() const { return screen->getChildByTag(PropUnlockLayer::kTag) == nullptr; }
    static PropData* prop(int type) { return DataSource::getInstance()->getGameUser()->getPropData(type); }

    UnlockObserver observer;
    PropUnlockLayer* unlock = nullptr;
};

TEST_F(PropUnlockLayerTest, OpeningMarksThePropUnlockedBeforeAnyCollect) {
    ASSERT_NE(prop(3), nullptr);
    prop(3)->setPropState(1);
    prop(3)->setDidShowUnlock(false);
    prop(3)->setPropDidGuide(false);
    open(3);
    // State 1 becomes 2 as soon as the dialog opens, before collect is tapped.
    EXPECT_EQ(prop(3)->getPropState(), 2);
    EXPECT_TRUE(prop(3)->getDidShowUnlock());
    EXPECT_TRUE(prop(3)->getPropDidGuide());
    EXPECT_TRUE(observer.types.empty());
}

TEST_F(PropUnlockLayerTest, ShowsEachPropsPictureAndExplanation) {
    const char* pictures[] = {"BottomLayer/magicFishBig.png", "BottomLayer/shuffleBig.png",
                              "BottomLayer/rocketBig.png", "BottomLayer/bombBig.png"};
    const char* texts[] = {"PropUnlockLayer/magicFish_En.png", "PropUnlockLayer/shuffleText_En.png",
                           "PropUnlockLayer/rocketsText_En.png", "PropUnlockLayer/bombsText_En.png"};
    for (int type = 1; type <= 4; ++type) {
        open(type);
        for (int other = 1; other <= 4; ++other) {
            // Only the opened type's picture and text may appear. Types run from 1 to 4 and index
            // the arrays at type - 1.
            EXPECT_EQ(showsFrame(unlock->getContent(), pictures[other - 1]), other == type) << type << other;
            EXPECT_EQ(showsFrame(unlock->getContent(), texts[other - 1]), other == type) << type << other;
        }
        EXPECT_EQ(unlock->getAnimationStyle(), kAlertAnimationTop);
        const float h = unlock->getAlertSize().height;
        // The collect button sits 596 art pixels below the top of the alert, divided by 1.6.
        EXPECT_NEAR(unlock->getCollectButton()->getPositionY(), h - 596 / 1.6f, 0.01f);
        // Each dialog is closed before the next type opens, since they all share the same tag.
        unlock->removeSelf();
    }
}

TEST_F(PropUnlockLayerTest, CollectPostsOnceAfterTheEntranceAndCloses) {
    open(2);
    runFor(0.2);
    tap(centreOf(unlock->getCollectButton()));
    // At 0.2 s the entrance is still running, so collect is ignored.
    EXPECT_TRUE(observer.types.empty()) << "not during the entrance";
    runFor(0.26);
    ASSERT_FALSE(unlock->isShowing());
    const Vec2 collect = centreOf(unlock->getCollectButton());
    tap(collect);
    // The second tap lands while dismissing and posts nothing.
    tap(collect);
    EXPECT_EQ(observer.types, (std::vector<int>{2}));
    EXPECT_TRUE(unlock->isDismissing());
    runFor(0.46);
    EXPECT_TRUE(closed());
    // After closing, the dialog's own sprite frame and the armature under key 6 are gone.
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("PropUnlockLayer/propX3.png"), nullptr);
    EXPECT_EQ(GameAnimationHelper::getInstance()->getArmatures()->objectForKey(6), nullptr);
}

TEST_F(PropUnlockLayerTest, PropWithoutARecordStillOpensAndPosts) {
    // Type 7 has no record, yet the dialog still opens without a bomb picture and posts 7.
    ASSERT_EQ(prop(7), nullptr);
    open(7);
    EXPECT_FALSE(showsFrame(unlock->getContent(), "BottomLayer/bombBig.png"));
    runFor(0.46);
    tap(centreOf(unlock->getCollectButton()));
    EXPECT_EQ(observer.types, (std::vector<int>{7}));
}

class PropUnlockLayerScreenshot : public PropUnlockLayerTest {
protected:
    PropUnlockLayerScreenshot() { drawing = true; }
};

TEST_F(PropUnlockLayerScreenshot, Rockets) {
    auto* background = Sprite::create("Game/GameBG.webp");
    // Scaled by 1.6, centred at (240, 400) and added at z -1, so it draws behind the dialog.
    background->setScale(1.6f);
    background->setPosition(Vec2(240, 400));
    screen->addChild(background, -1);
    open(3);
    runFor(0.5);
    screenshot("PropUnlockLayer");
}

/*
 * Tests the mystery box dialog: its reward draw, the open-then-claim flow, where rewards are
 * granted on open but the counters and notifications wait for the animation, the counters'
 * placement below a banner, and touch handling. The fixture helpers read the player's holding of a
 * reward kind, a product by index and a counter by its tag. The picture subclass steps a fixed
 * 1/30 s per frame with drawing on.
 */
#include <gmock/gmock.h>

#include <map>
#include <string>
#include <vector>

#include "dialogs/AlertDialogFixture.h"
#include "dialogs/mystery/DetailNode.h"
#include "dialogs/mystery/MySteryBoxProduct.h"
#include "dialogs/mystery/MysteryBoxLayer.h"
#include "dialogs/mystery/MysteryBoxReward.h"
#include "game/events/GameNotifications.h"
#include "game/model/Random.h"
#include "game/records/QVGameUser.h"
#include "quoveras/buttons/MenuItemNormalSprite.h"
#include "services/bridge_fakes.h"

USING_NS_CC;

class MysteryBoxLayerTest : public AlertDialogTest {
protected:
    void SetUp() override {
        AlertDialogTest::SetUp();
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("MainMenu/CommonResource.plist");
    }

    MysteryBoxLayer* showBox() {
        MysteryBoxLayer* layer = MysteryBoxLayer::create(__String::create("MainMenu"));
        EXPECT_NE(layer, nullptr);
        layer->show(screen, 7);
        return layer;
    }
    static QVGameUser* user() { return DataSource::getInstance()->getGameUser(); }
    // The player's value of a reward's kind.
    static int held(int type) {
        // A reward kind with no prop id is read as gold.
        const int propId = propIdForMysteryBoxReward(type);
        return propId ? user()->getPropCount(propId) : user()->getGold();
    }
    static MySteryBoxProduct* product(MysteryBoxLayer* layer, int i) {
        return static_cast<MySteryBoxProduct*>(layer->getProducts()->getObjectAtIndex(i));
    }
    static DetailNode* counter(MysteryBoxLayer* layer, int i) {
        // Counters are found by a tag equal to their product's index.
        return static_cast<DetailNode*>(layer->getDetailBar()->getChildByTag(i));
    }
};

TEST_F(MysteryBoxLayerTest, RewardsAreGoldAndTwoDifferentProps) {
    // With a fixed seed, each of 2000 draws must give 2 to 6 gold first, then two different props
    // of kinds 2 to 5, one of each; magic fish comes second about 61% of the time and never comes
    // third.
    seedRandom(5);
    int magicFishSecond = 0;
    std::map<int, int> thirds;
    for (int i = 0; i < 2000; ++i) {
        const MysteryBoxLayer::Rewards rewards = MysteryBoxLayer::drawRewards();
        EXPECT_EQ(rewards[0].type, kMysteryBoxRewardGold);
        EXPECT_THAT(rewards[0].amount, testing::AllOf(testing::Ge(2), testing::Le(6)));
        EXPECT_THAT(rewards[1].type, testing::AllOf(testing::Ge(2), testing::Le(5)));
        EXPECT_NE(rewards[1].type, rewards[2].type);
        EXPECT_EQ(rewards[1].amount, 1);
        EXPECT_EQ(rewards[2].amount, 1);
        magicFishSecond += rewards[1].type == kMysteryBoxRewardMagicFish;
        ++thirds[rewards[2].type];
    }
    EXPECT_NEAR(magicFishSecond / 2000.0, 0.61, 0.04);
    EXPECT_EQ(thirds.count(kMysteryBoxRewardMagicFish), 0u);
    EXPECT_EQ(thirds.count(kMysteryBoxRewardGold), 0u);
}

TEST_F(MysteryBoxLayerTest, OpenGrantsAtOnceClaimFliesIntoTheCountersAndTheDialogClosesItself) {
    NotificationLog notifications({kNotificationDidGetMagicFish, kNotificationCheckMysteryBox});
    // The gain flag is cleared so the test can see opening set it; showing the box alone marks the
    // guide as seen.
    user()->setDidGainMysteryBox(false);
    MysteryBoxLayer* layer = showBox();
    EXPECT_TRUE(user()->getDidGuideMysteryBox());
    EXPECT_EQ(layer->getOpenButton(), nullptr);
    // The open button only appears once the 1.05 s entrance has run.
    runFor(1.05);
    ASSERT_NE(layer->getOpenButton(), nullptr);

    int before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = held(product(layer, i)->getType());
    tap(centreOf(layer->getOpenButton()));
    // The second tap must grant nothing more: each holding rises by its amount exactly once.
    tap(centreOf(layer->getOpenButton()));
    EXPECT_TRUE(layer->isOpened());
    EXPECT_TRUE(user()->getDidGainMysteryBox());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(held(product(layer, i)->getType()), before[i] + product(layer, i)->getAmount()) << i;
        EXPECT_EQ(counter(layer, i)->getShownCount(), before[i]) << "the counters wait for the flight";
    }

    // The opening animation takes 2.17 + 0.45 s before the claim button appears.
    runFor(2.17 + 0.45);
    ASSERT_NE(layer->getClaimButton(), nullptr);
    EXPECT_FALSE(layer->getOpenButton()->isVisible());
    // The layer removes itself after the claim, so it is retained to keep it alive for the checks
    // below and released at the end.
    layer->retain();
    tap(centreOf(layer->getClaimButton()));
    runFor(0.95);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(counter(layer, i)->getShownCount(), held(product(layer, i)->getType())) << i;
    EXPECT_TRUE(notifications.received.empty()) << "the screens hear of the rewards once the box closes";
    // The notifications come 1.15 s after the counters settle, fish first and then the box check,
    // and are not sent again when the layer leaves its parent.
    runFor(1.15);
    const std::vector<std::string> closing = {kNotificationDidGetMagicFish, kNotificationCheckMysteryBox};
    EXPECT_EQ(notifications.received, closing);
    EXPECT_TRUE(layer->isDismissing());
    runFor(0.45);
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_EQ(notifications.received, closing);
    layer->release();
}

// The counters keep their place under a phone's banner and come down below a wide window's, which is
// taller in design units.
TEST_F(MysteryBoxLayerTest, TheCountersSlideInClearOfTheBanner) {
    RecordingPlatform platform;
    platform.bannerDisplayed = true;
    const float top = director->getWinSize().height;
    struct Case {
        float banner;
        float barTopBelowTop;
    };
    // With no banner or a 75-unit one, the bar top stays (190 − 35) / 1.6 below the top; a
    // 110-unit banner pushes it to 110 + 16 / 1.6 below.
    for (const Case& c :
         {Case{0, (190 - 35) / 1.6f}, Case{75, (190 - 35) / 1.6f}, Case{110, 110 + 16 / 1.6f}}) {
        SCOPED_TRACE(c.banner);
        // The overlap is given in pixels, hence the view's vertical scale.
        NativeBridge::updateBannerOverlap(0, c.banner * view->getScaleY());
        MysteryBoxLayer* layer = showBox();
        runFor(1.05);
        ASSERT_NE(layer->getOpenButton(), nullptr);
        tap(centreOf(layer->getOpenButton()));
        runFor(2.17 + 0.45 + 0.35);
        Node* bar = layer->getDetailBar();
        const float barTop =
            bar->getParent()->convertToWorldSpace(bar->getPosition()).y + bar->getContentSize().height / 2;
        EXPECT_NEAR(top - barTop, c.barTopBelowTop, 0.01);
        layer->removeFromParent();
    }
    // The overlap is cleared so later tests start without a banner.
    NativeBridge::updateBannerOverlap(0, 0);
}

TEST_F(MysteryBoxLayerTest, TakesEveryTouchAndIgnoresASecondShow) {
    int below = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    // A listener on the screen beneath the dialog counts any touch that gets past it.
    listener->onTouchBegan = [&below](Touch*, Event*) { return ++below, true; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, screen);
    MysteryBoxLayer* layer = showBox();
    // A second show must not add a second child.
    layer->show(screen, 7);
    EXPECT_EQ(screen->getChildrenCount(), 1);
    runFor(1.1);
    tap(Vec2(30, 30));
    // Taps near a bottom corner and near the top must neither reach the screen nor open the box.
    tap(Vec2(240, 790));
    EXPECT_EQ(below, 0);
    EXPECT_FALSE(layer->isOpened());
}

class MysteryBoxLayerPictureTest : public MysteryBoxLayerTest {
protected:
    void SetUp() override {
        drawing = true;
        MysteryBoxLayerTest::SetUp();
        // Drawing every frame is slow; coarse steps are enough for a picture.
        director->setClock([] { return kPictureStep; });
    }
    // Rounding up runs at least the asked time; 1.1 s takes 33 steps of 1/30 s.
    void runPictureFor(double seconds) { step(static_cast<int>(std::ceil(seconds / kPictureStep))); }

    static constexpr float kPictureStep = 1.0f / 30.0f;
};

TEST_F(MysteryBoxLayerPictureTest, Screenshots) {
    seedRandom(5); // the same rewards in every picture
    MysteryBoxLayer* layer = showBox();
    runPictureFor(1.1);
    screenshot("mystery_box_ready");
    tap(centreOf(layer->getOpenButton()));
    runPictureFor(2.9);
    screenshot("mystery_box_opened");
}

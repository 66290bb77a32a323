/*
 * Checks the dialog that fills a row of five video gift boxes. Watching a full rewarded video pays
 * gold and advances the stored count. Claiming pays the box once and closes the dialog. Videos
 * that end early or belong to another caller pay nothing. openBox stores the video count on the
 * shared user, shows the dialog and keeps a reference to it; watchWholeVideo drives the native ad
 * callbacks in the order show, complete, dismiss. Gold is read both from the user record, which
 * changes at once, and from the label, which catches up later.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <string>

#include "AlertDialogFixture.h"
#include "cocostudio/CocoStudio.h"
#include "dialogs/gifts/OpenGiftBoxLayer.h"
#include "dialogs/gifts/VideoGiftBox.h"
#include "game/events/GameNotifications.h"
#include "game/records/QVGameUser.h"
#include "quoveras/buttons/QVMenuItemSprite.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "services/bridge/RewardedVideo.h"
#include "services/bridge_fakes.h"

USING_NS_CC;

class OpenGiftBoxLayerTest : public AlertDialogTest {
protected:
    void SetUp() override {
        AlertDialogTest::SetUp();
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("MainMenu/CommonResource.plist");
    }

    // Opens the dialog as the play screen does and waits until the box has shown its gold.
    OpenGiftBoxLayer* openBox(int videosCounted, int amount) {
        user()->setVideoCountOfGiftBox(videosCounted);
        OpenGiftBoxLayer* layer = OpenGiftBoxLayer::create(1, amount);
        EXPECT_NE(layer, nullptr);
        layer->setTag(OpenGiftBoxLayer::kTag);
        layer->show(screen, 9);
        // The reference is kept in dialogs and released in TearDown, so a layer that removes
        // itself stays readable until the test ends.
        layer->retain();
        dialogs.push_back(layer);
        runFor(0.7);
        return layer;
    }
    void TearDown() override {
        for (OpenGiftBoxLayer* layer : dialogs)
            layer->release();
        AlertDialogTest::TearDown();
    }

    static QVGameUser* user() { return DataSource::getInstance()->getGameUser(); }
    // Taps the video button and plays the video through to its end.
    void watchWholeVideo(OpenGiftBoxLayer* layer) {
        tap(centreOf(layer->getVideoButton()));
        // The native ad callbacks are called directly, in the order a finished video produces
        // them; each is passed 0.
        NativeBridge::onVideoAdDidShow(0);
        NativeBridge::onVideoAdCompleted(0);
        NativeBridge::onVideoAdDidDismiss(0);
    }
    static VideoGiftBox* box(OpenGiftBoxLayer* layer, int i) {
        return static_cast<VideoGiftBox*>(layer->getBoxes()->getObjectAtIndex(i));
    }
    // Treats a null node as not shown, since getVideoButton returns null while no video is ready.
    static bool shown(Node* node) { return node && node->isVisible(); }

    RecordingPlatform platform;
    FakeRecords records;
    std::vector<OpenGiftBoxLayer*> dialogs;
};

TEST_F(OpenGiftBoxLayerTest, ACompletedVideoPaysTwiceTheGoldAndFillsTheNextBox) {
    user()->addGold(10);
    OpenGiftBoxLayer* layer = openBox(2, 3);
    // Two of five boxes done at 20 percent each gives 40.
    EXPECT_FLOAT_EQ(layer->getProgressBar()->getPercentage(), 40.0f);
    EXPECT_TRUE(shown(layer->getVideoButton()));
    EXPECT_TRUE(shown(layer->getClaimButton()));
    watchWholeVideo(layer);
    // The reward is written the moment the video ends; the dialog shows it afterwards.
    EXPECT_EQ(user()->getVideoCountOfGiftBox(), 3);
    EXPECT_EQ(user()->getOpenGiftBoxCount(), 1);
    // 10 starting gold plus twice the amount of 3 gives 16.
    EXPECT_EQ(user()->getGold(), 16);
    EXPECT_TRUE(layer->isBusy());
    EXPECT_TRUE(layer->isProgressAnimating());
    runFor(0.25);
    // Roughly halfway through the bar's climb from 40 toward 60.
    EXPECT_NEAR(layer->getProgressBar()->getPercentage(), 50.0f, 1.0f);
    EXPECT_FALSE(shown(layer->getMoreBoxText()));
    runFor(0.1);
    EXPECT_EQ(user()->getGold(), 16);
    EXPECT_EQ(layer->getGoldLabel()->getString(), "10") << "the coins have yet to land";
    EXPECT_TRUE(shown(layer->getMoreBoxText()));
    EXPECT_FALSE(shown(layer->getWatchVideoText()));
    // Three of five boxes are filled, leaving 2 more.
    EXPECT_EQ(layer->getMoreBoxCount()->getString(), "2");
    EXPECT_TRUE(shown(layer->getVideoButtonOff()));
    EXPECT_TRUE(shown(layer->getClaimButtonOff()));
    EXPECT_FALSE(shown(layer->getClaimButton()));
    runFor(0.2);
    EXPECT_FALSE(layer->isProgressAnimating());
    EXPECT_FLOAT_EQ(layer->getProgressBar()->getPercentage(), 60.0f);
    // Index 2 is the third box, the one filled by the third video, and it carries the amount 3 as
    // its reward.
    EXPECT_EQ(box(layer, 2)->getState(), VideoGiftBox::kStateJustEarned);
    EXPECT_EQ(box(layer, 2)->getReward(), 3);
    EXPECT_EQ(box(layer, 3)->getState(), VideoGiftBox::kStateNotEarned);
    runFor(1.35);
    // Only now does the label show the 16 that was already stored.
    EXPECT_EQ(layer->getGoldLabel()->getString(), "16");
}

TEST_F(OpenGiftBoxLayerTest, TheFifthVideoPaysTheBigBoxAndStartsTheRowAgain) {
    OpenGiftBoxLayer* layer = openBox(4, 2);
    watchWholeVideo(layer);
    EXPECT_EQ(user()->getGold(), 20);
    // The fifth video wraps the stored count to 0, while the bar shows the full row at 100
    // percent.
    EXPECT_EQ(user()->getVideoCountOfGiftBox(), 0);
    runFor(0.6);
    EXPECT_EQ(user()->getGold(), 20);
    EXPECT_TRUE(shown(layer->getAmazingText()));
    EXPECT_FALSE(shown(layer->getMoreBoxText()));
    EXPECT_EQ(box(layer, 4)->getState(), VideoGiftBox::kStateJustEarned);
    EXPECT_NE(box(layer, 4)->getLightSprite(), nullptr);
    EXPECT_FLOAT_EQ(layer->getProgressBar()->getPercentage(), 100.0f);
}

TEST_F(OpenGiftBoxLayerTest, ClaimingPaysTheBoxOnceAndTheDialogClosesItself) {
    NotificationLog log({kNotificationDidGetMagicFish});
    OpenGiftBoxLayer* layer = openBox(1, 4);
    tap(centreOf(layer->getClaimButton()));
    // Claiming pays the amount of 4 at once and leaves the video count at 1.
    EXPECT_EQ(user()->getGold(), 4);
    EXPECT_EQ(user()->getVideoCountOfGiftBox(), 1);
    EXPECT_TRUE(layer->isBusy());
    // These ad callbacks arrive while the dialog is busy with the claim. Gold must stay at 4 and
    // both buttons must stay hidden.
    NativeBridge::onVideoAdDidCache(0);
    NativeBridge::onVideoAdCompleted(0);
    EXPECT_FALSE(shown(layer->getClaimButton()));
    EXPECT_FALSE(shown(layer->getVideoButton()));
    EXPECT_EQ(user()->getGold(), 4) << "a late video pays nothing more";
    runFor(1.6);
    EXPECT_EQ(layer->getGoldLabel()->getString(), "4");
    EXPECT_TRUE(log.received.empty());
    // The magic fish notification is posted only after about 2.25 s in total, and the dialog
    // removes itself within another 0.5 s.
    runFor(0.65);
    EXPECT_EQ(log.received.size(), 1u);
    runFor(0.5);
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_EQ(user()->getGold(), 4);
}

TEST_F(OpenGiftBoxLayerTest, AVideoClosedEarlyOrStartedElsewherePaysNothingAndTheButtonsComeBack) {
    OpenGiftBoxLayer* layer = openBox(0, 3);
    RewardedVideo elsewhere;
    // A video started by another RewardedVideo sends the same callbacks, and the dialog must not
    // pay for them.
    ASSERT_TRUE(elsewhere.show({}));
    NativeBridge::onVideoAdDidShow(0);
    NativeBridge::onVideoAdCompleted(0);
    NativeBridge::onVideoAdDidDismiss(0);
    runFor(0.5);
    EXPECT_EQ(user()->getGold(), 0);
    EXPECT_EQ(user()->getVideoCountOfGiftBox(), 0);
    EXPECT_EQ(layer->videoState(), RewardedVideo::State::kIdle);

    tap(centreOf(layer->getVideoButton()));
    EXPECT_EQ(layer->videoState(), RewardedVideo::State::kOnScreen);
    // Dismissed with no completed callback, so the video counts as closed early.
    NativeBridge::onVideoAdDidDismiss(0);
    EXPECT_EQ(layer->videoState(), RewardedVideo::State::kIdle);
    EXPECT_EQ(user()->getGold(), 0);
    EXPECT_TRUE(shown(layer->getVideoButton()));
    EXPECT_TRUE(shown(layer->getClaimButton()));
    tap(centreOf(layer->getClaimButton()));
    EXPECT_EQ(user()->getGold(), 3);
}

TEST_F(OpenGiftBoxLayerTest, WithoutAVideoTheLoadingLookWaitsForOne) {
    // Makes the platform answer false, so the dialog shows its loading look and asks the platform
    // to prepare a video.
    platform.answer = false;
    OpenGiftBoxLayer* layer = openBox(0, 3);
    EXPECT_TRUE(shown(layer->getVideoLoading()));
    EXPECT_EQ(layer->getVideoButton(), nullptr);
    EXPECT_THAT(platform.calls, testing::Contains("prepareVideoAd"));
    platform.answer = true;
    // Once the platform answers true and a video is cached, the loading look gives way to the
    // button.
    NativeBridge::onVideoAdDidCache(0);
    EXPECT_TRUE(shown(layer->getVideoButton()));
    EXPECT_FALSE(shown(layer->getVideoLoading()));
}

TEST_F(OpenGiftBoxLayerTest, BusyWhileTheBoxOpensAndAStoredCountAboveTheRowIsRepaired) {
    user()->setVideoCountOfGiftBox(9);
    OpenGiftBoxLayer* layer = OpenGiftBoxLayer::create(0, 2);
    layer->show(screen, 9);
    // A stored count of 9 is pulled back to 4, the last box of the row, which gives 80 percent on
    // the bar.
    EXPECT_EQ(user()->getVideoCountOfGiftBox(), 4);
    EXPECT_EQ(layer->getShownVideoCount(), 4);
    EXPECT_FLOAT_EQ(layer->getProgressBar()->getPercentage(), 80.0f);
    runFor(0.6);
    // Busy ends somewhere between 0.6 and 0.7 s after showing.
    EXPECT_TRUE(layer->isBusy());
    runFor(0.1);
    EXPECT_FALSE(layer->isBusy());
}

class OpenGiftBoxLayerPictureTest : public OpenGiftBoxLayerTest {
protected:
    void SetUp() override {
        drawing = true;
        OpenGiftBoxLayerTest::SetUp();
        // Each step advances the clock by a fixed 1/30 s, so the pictured frames fall at the same
        // times on every run.
        director->setClock([] { return kPictureStep; });
    }
    // Rounds up so at least the requested time passes; for example, 0.5 s becomes 15 steps.
    void runPictureFor(double seconds) { step(static_cast<int>(std::ceil(seconds / kPictureStep))); }

    static constexpr float kPictureStep = 1.0f / 30.0f;
};

TEST_F(OpenGiftBoxLayerPictureTest, Screenshots) {
    user()->setVideoCountOfGiftBox(2);
    OpenGiftBoxLayer* layer = OpenGiftBoxLayer::create(1, 3);
    layer->show(screen, 9);
    runPictureFor(1.8);
    screenshot("open_gift_box");
    tap(centreOf(layer->getVideoButton()));
    NativeBridge::onVideoAdCompleted(0);
    NativeBridge::onVideoAdDidDismiss(0);
    runPictureFor(0.9);
    screenshot("open_gift_box_video_watched");
}

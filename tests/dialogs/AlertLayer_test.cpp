/*
 * Tests AlertLayer, a dialog whose buttons report to an AlertLayerDelegate. The fixture opens the
 * layer for a retained QVGameData and records its delegate calls with AlertRecorder. It drives the
 * layer by stepping frames and tapping through the event dispatcher. RecordingPlatform's answer
 * decides whether a video counts as loaded, and NativeBridge callbacks play out each stage of the
 * video. Tree-walking helpers find sprite frames and labels below a node so the look of the
 * buttons and the score plate can be checked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AlertDialogFixture.h"
#include "dialogs/alert/AlertLayer.h"
#include "game/model/QVGameData.h"
#include "game/records/QVGameUser.h"
#include "quoveras/buttons/MenuItemNormalSprite.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "services/bridge/NativeBridge.h"
#include "services/bridge/RewardedVideo.h"
#include "services/bridge_fakes.h"
#include "services/localization/QVLanguage.h"

USING_NS_CC;
using quoveras::QVLabelSpriteFrame;

namespace {

// Records each delegate call by name, in order, together with the world position the gold play-on
// reports.
class AlertRecorder : public AlertLayerDelegate {
public:
    void alertLayerGameOverAction() override { calls.push_back("game over"); }
    void alertLayerPlayOnWithGoldAction(Vec2 worldPosition) override {
        calls.push_back("gold");
        from = worldPosition;
    }
    void alertLayerPlayOnWithVideoAction() override { calls.push_back("video"); }
    void alertLayerGotoNextGameAction() override { calls.push_back("next"); }

    std::vector<std::string> calls;
    Vec2 from;
};

// Every node below root, depth first.
void collect(Node* root, std::vector<Node*>* out) {
    for (Node* child : root->getChildren()) {
        out->push_back(child);
        collect(child, out);
    }
}

bool showsFrame(Node* root, const std::string& frameName) {
    // A frame name missing from the cache returns false at once, before any sprite is compared.
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) return false;
    std::vector<Node*> nodes;
    collect(root, &nodes);
    for (Node* node : nodes) {
        auto* sprite = dynamic_cast<Sprite*>(node);
        if (sprite && sprite->getSpriteFrame() == frame) return true;
    }
    return false;
}

std::vector<QVLabelSpriteFrame*> labelsBelow(Node* root) {
    std::vector<Node*> nodes;
    collect(root, &nodes);
    std::vector<QVLabelSpriteFrame*> labels;
    for (Node* node : nodes)
        if (auto* label = dynamic_cast<QVLabelSpriteFrame*>(node)) labels.push_back(label);
    return labels;
}

} // namespace

class AlertLayerTest : public AlertDialogTest {
protected:
    void SetUp() override {
        AlertDialogTest::SetUp();
        game = QVGameData::create();
        // The retain keeps the game alive across stepped frames until TearDown releases it.
        game->retain();
        // Reset so the first play-on of each test reads as free, which the first test relies on.
        player()->setDidPlayOnGame(false);
    }
    void TearDown() override {
        game->release();
        AlertDialogTest::TearDown();
    }

    static QVGameUser* player() { return DataSource::getInstance()->getGameUser(); }

    AlertLayer* open(bool videoLoaded) {
        // The answer is set before create so the new layer sees whether a video is loaded when it
        // builds its buttons.
        platform.answer = videoLoaded;
        alert = AlertLayer::create(game);
        alert->setAnchorPoint(Vec2::ZERO);
        alert->setPosition(Vec2::ZERO);
        alert->setDelegate(&recorder);
        // Added at z 300 with kTag so closed() can look the layer up by tag.
        screen->addChild(alert, 300, AlertLayer::kTag);
        return alert;
    }
    AlertLayer* openSettled(bool videoLoaded) {
        open(videoLoaded);
        // 0.41 s is past the entrance: the entrance test shows the layer still showing at 0.3 s
        // and settled by about 0.41 s.
        runFor(0.41);
        return alert;
    }
    bool closed() const { return screen->getChildByTag(AlertLayer::kTag) == nullptr; }
    float fromTop(const Node* node) const {
        // Distance from the top of the content down to the node's y, in design units.
        return alert->getContent()->getContentSize().height - node->getPositionY();
    }

    RecordingPlatform platform;
    FakeRecords records;
    AlertRecorder recorder;
    QVGameData* game = nullptr;
    AlertLayer* alert = nullptr;
};

TEST_F(AlertLayerTest, FirstPlayOnOfAStageReadsFreeAndLaterOnesShowThePrice) {
    openSettled(false);
    Node* image = alert->getPlayOnButton()->getNormalImage();
    EXPECT_TRUE(showsFrame(image, "AlertLayer/freeBg.png"));
    EXPECT_TRUE(showsFrame(image, "AlertLayer/continue_En.png"));
    EXPECT_FALSE(showsFrame(image, "AlertLayer/goldContinue_En.png"));
    // dismiss(false) removes the layer at once, so the next open starts from a fresh layer.
    alert->dismiss(false);

    // With a play-on already made in the stage and two counted, the button shows the gold art, the
    // price and the bonus score instead of the free art.
    player()->setDidPlayOnGame(true);
    game->setPlayOnNum(2);
    openSettled(false);
    image = alert->getPlayOnButton()->getNormalImage();
    EXPECT_FALSE(showsFrame(image, "AlertLayer/freeBg.png"));
    EXPECT_TRUE(showsFrame(image, "AlertLayer/goldContinue_En.png"));
    std::vector<std::string> texts;
    for (QVLabelSpriteFrame* label : labelsBelow(image))
        texts.push_back(label->getString());
    EXPECT_THAT(texts, ::testing::Contains(std::to_string(game->getPlayOnPrice())));
    EXPECT_THAT(texts, ::testing::Contains(std::string("A") + QVLabelSpriteFrame::formatWithCommas(
                                                                  game->getPlayOnBonusScore())));
}

TEST_F(AlertLayerTest, ScorePlateShowsTheScoreAgainstTheTargetInRed) {
    game->addScore(1234);
    openSettled(false);
    std::vector<QVLabelSpriteFrame*> labels = labelsBelow(alert->getScorePlate());
    ASSERT_EQ(labels.size(), 2u);
    // 1234 appears with thousands separators and an x after it. The target label comes second, in
    // red (239, 34, 48).
    EXPECT_EQ(labels[0]->getString(), "1,234x");
    EXPECT_EQ(labels[1]->getString(), QVLabelSpriteFrame::formatWithCommas(game->getCurrentTargetScore()));
    EXPECT_EQ(labels[1]->getColor(), Color3B(239, 34, 48));
    const float first = labels[0]->getContentSize().width;
    const float second = labels[1]->getContentSize().width;
    // The target begins where the score ends, and the midpoint of their combined width lies on the
    // plate's centre.
    EXPECT_NEAR(labels[1]->getPositionX(), labels[0]->getPositionX() + first, 0.01f);
    EXPECT_NEAR(labels[0]->getPositionX() + (first + second) / 2,
                alert->getScorePlate()->getContentSize().width / 2, 0.01f)
        << "the pair is centred on the plate";
}

TEST_F(AlertLayerTest, WithoutAVideoTheButtonsStandLowerAndNoVideoOfferIsMade) {
    struct Case {
        bool loaded;
        float playOn, score;
    };
    // Expected heights are in frame pixels divided by the 1.6 art scale. Without a video the
    // play-on button sits 298 / 1.6 = 186.25 below the content top and the plate 93.75; with a
    // video they sit 138.125 and 70.625.
    for (const Case& c : {Case{false, 298, 150}, Case{true, 221, 113}}) {
        openSettled(c.loaded);
        EXPECT_EQ(alert->isVideoOffered(), c.loaded);
        EXPECT_EQ(alert->getVideoButton() != nullptr, c.loaded);
        EXPECT_EQ(alert->getVideoLoading(), nullptr);
        EXPECT_NEAR(fromTop(alert->getPlayOnButton()), c.playOn / 1.6f, 0.01f);
        EXPECT_NEAR(fromTop(alert->getScorePlate()), c.score / 1.6f, 0.01f);
        alert->dismiss(false);
    }
    // Once the stage has used its video play-on, no video is offered even when one is loaded.
    game->setDidUseVideoPlayOn(true);
    openSettled(true);
    EXPECT_FALSE(alert->isVideoOffered()) << "once per stage";
}

TEST_F(AlertLayerTest, EntranceFadesTheMaskInWithTheButtonsAndADismissWaiting) {
    open(false);
    // One step in, the layer is showing. A dismiss now is ignored, and taps are not taken until
    // the entrance ends.
    step();
    EXPECT_TRUE(alert->isShowing());
    alert->dismiss(true);
    EXPECT_FALSE(alert->isDismissing());
    runFor(0.3);
    tap(centreOf(alert->getPlayOnButton()));
    tap(centreOf(alert->getCloseButton()));
    EXPECT_TRUE(recorder.calls.empty()) << "the buttons wait for the entrance";
    // After a step, 0.3 s and 0.11 s, the entrance is over: the mask is at kMaskOpacity, the
    // content at scale 1, and the play-on tap reaches the delegate.
    runFor(0.11);
    EXPECT_FALSE(alert->isShowing());
    EXPECT_EQ(alert->getMask()->getOpacity(), AlertLayer::kMaskOpacity);
    EXPECT_FLOAT_EQ(alert->getContent()->getScale(), 1.0f);
    tap(centreOf(alert->getPlayOnButton()));
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"gold"}));
}

TEST_F(AlertLayerTest, CloseGivesUpOnceAndUnloadsTheSheet) {
    openSettled(false);
    const Vec2 close = centreOf(alert->getCloseButton());
    tap(close);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"game over"}));
    EXPECT_TRUE(alert->isDismissing());
    // The second tap at the same place is dropped because the menu is disabled while closing.
    tap(close);
    EXPECT_EQ(recorder.calls.size(), 1u) << "the menu is off while closing";
    runFor(0.31);
    EXPECT_TRUE(closed());
    // Closing also drops the layer's frames from the sprite frame cache, checked here through the
    // Close frame.
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("AlertLayer/Close.png"), nullptr);
}

TEST_F(AlertLayerTest, ButtonsDoNothingWithoutADelegate) {
    openSettled(false);
    // With no delegate, neither button starts a dismiss, so the layer stays open.
    alert->setDelegate(nullptr);
    tap(centreOf(alert->getCloseButton()));
    tap(centreOf(alert->getPlayOnButton()));
    EXPECT_FALSE(alert->isDismissing());
    EXPECT_FALSE(closed());
}

TEST_F(AlertLayerTest, PlayOnReportsTheButtonsWorldPositionAndStays) {
    openSettled(false);
    const Vec2 centre = centreOf(alert->getPlayOnButton());
    tap(centre);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"gold"}));
    // The reported position is within half a point of the button's centre, and a gold play-on
    // leaves the dialog open.
    EXPECT_NEAR(recorder.from.x, centre.x, 0.5f);
    EXPECT_NEAR(recorder.from.y, centre.y, 0.5f);
    EXPECT_FALSE(alert->isDismissing());
}

TEST_F(AlertLayerTest, WatchedVideoGrantsThePlayOnTheMomentItEnds) {
    openSettled(true);
    // Clears the calls made while opening, so only those caused by the tap are checked.
    platform.takeCalls();
    tap(centreOf(alert->getVideoButton()));
    EXPECT_THAT(platform.takeCalls(), ::testing::Contains("showVideoAd"));
    EXPECT_EQ(alert->videoState(), RewardedVideo::State::kOnScreen);
    ASSERT_NE(alert->getVideoLoading(), nullptr);
    EXPECT_FALSE(alert->getVideoButton()->isVisible());

    // After shown, completed and dismissed, the state is earned and the game records the video
    // play-on. The delegate hears video once, and the menu is disabled by then.
    NativeBridge::onVideoAdDidShow(0);
    NativeBridge::onVideoAdCompleted(0);
    NativeBridge::onVideoAdDidDismiss(0);
    EXPECT_EQ(alert->videoState(), RewardedVideo::State::kEarned);
    EXPECT_TRUE(alert->isVideoPlayOnGranted());
    EXPECT_TRUE(game->getDidUseVideoPlayOn());
    EXPECT_FALSE(alert->getMenu()->isEnabled()) << "the dismissal after the reward is ignored";
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"video"}));
    // A second completion and 0.6 s more bring no second reward.
    NativeBridge::onVideoAdCompleted(0);
    runFor(0.6);
    EXPECT_EQ(recorder.calls.size(), 1u) << "one reward per video";
}

TEST_F(AlertLayerTest, VideoClosedEarlyBringsBackTheOfferOrItsLoadingLook) {
    for (bool anotherLoaded : {true, false}) {
        openSettled(true);
        tap(centreOf(alert->getVideoButton()));
        NativeBridge::onVideoAdDidShow(0);
        platform.answer = anotherLoaded;
        // Dismissed without a completion, the state returns to idle with the menu on again. The
        // answer set just before decides whether the button or the loading look returns after 0.51
        // s.
        NativeBridge::onVideoAdDidDismiss(0);
        EXPECT_EQ(alert->videoState(), RewardedVideo::State::kIdle);
        EXPECT_TRUE(alert->getMenu()->isEnabled());
        runFor(0.51);
        if (anotherLoaded) {
            ASSERT_NE(alert->getVideoButton(), nullptr);
            EXPECT_TRUE(alert->getVideoButton()->isVisible());
            EXPECT_EQ(alert->getVideoLoading(), nullptr);
        } else {
            ASSERT_NE(alert->getVideoLoading(), nullptr);
            EXPECT_TRUE(alert->getVideoLoading()->isVisible());
            EXPECT_FALSE(alert->getVideoButton()->isVisible());
            platform.answer = true;
            // A cache callback with a loaded video turns the loading look into the button at once,
            // with no frame stepped.
            NativeBridge::onVideoAdDidCache(0);
            EXPECT_TRUE(alert->getVideoButton()->isVisible())
                << "a cached video turns the look into the button";
        }
        EXPECT_TRUE(recorder.calls.empty());
        alert->dismiss(false);
    }
}

TEST_F(AlertLayerTest, RewardArrivingWhileClosingIsIgnored) {
    openSettled(true);
    tap(centreOf(alert->getVideoButton()));
    NativeBridge::onVideoAdDidShow(0);
    // The dismiss comes after the layer has settled, so it is honoured. A completion arriving
    // during the close grants nothing, and the delegate is never called.
    alert->dismiss(true);
    NativeBridge::onVideoAdCompleted(0);
    EXPECT_FALSE(alert->isVideoPlayOnGranted());
    EXPECT_FALSE(game->getDidUseVideoPlayOn());
    runFor(0.6);
    EXPECT_TRUE(closed());
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(AlertLayerTest, GoldBarFollowsTheGoldAndMovesClearOfTheBanner) {
    openSettled(false);
    const Vec2 resting = alert->getGoldBar()->getPosition();
    // After 37 gold is added, goldChanged() refreshes the label to the player's new total.
    player()->addGold(37);
    alert->goldChanged();
    EXPECT_EQ(alert->getGoldLabel()->getString(), std::to_string(player()->getGold()));

    platform.bannerDisplayed = true;
    // With the banner shown and an overlap reported, getBannerHeight() is positive. bannerMoved()
    // then moves the bar down by exactly that height within 0.41 s, and back to rest once the
    // banner is gone.
    NativeBridge::updateBannerOverlap(0, 80);
    const float banner = NativeBridge::getBannerHeight();
    ASSERT_GT(banner, 0.0f);
    alert->bannerMoved();
    runFor(0.41);
    EXPECT_NEAR(alert->getGoldBar()->getPositionY(), resting.y - banner, 0.01f);
    platform.bannerDisplayed = false;
    alert->bannerMoved();
    runFor(0.41);
    EXPECT_NEAR(alert->getGoldBar()->getPositionY(), resting.y, 0.01f);
}

class AlertLayerScreenshot : public AlertLayerTest {
protected:
    // Set in the constructor because the fixture's SetUp reads drawing to choose a view that draws
    // and a 1/30 s step.
    AlertLayerScreenshot() { drawing = true; }
    void TearDown() override {
        // Restores English, since the screenshot test switches to Russian and the language is
        // shared across the process.
        quoveras::setCurrentLanguageCode(quoveras::kLanguageEn);
        AlertLayerTest::TearDown();
    }
};

TEST_F(AlertLayerScreenshot, FreeAndPricedLooksWithAndWithoutVideo) {
    auto* background = Sprite::create("Game/GameBG.webp");
    // The background is scaled by the 1.6 art factor and centred on the 480 x 800 design.
    background->setScale(1.6f);
    background->setPosition(Vec2(240, 400));
    screen->addChild(background, -1);
    game->addScore(2450);
    openSettled(true);
    screenshot("AlertLayer_free_video");
    alert->dismiss(false);
    player()->setDidPlayOnGame(true);
    game->setPlayOnNum(1);
    openSettled(false);
    screenshot("AlertLayer_gold");
    alert->dismiss(false);
    // The tight case: the longest words and the widest price, raised for the video offer.
    quoveras::setCurrentLanguageCode(quoveras::kLanguageRu);
    game->setPlayOnNum(16);
    openSettled(true);
    screenshot("AlertLayer_gold_video_ru");
}

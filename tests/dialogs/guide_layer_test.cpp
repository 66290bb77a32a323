/*
 * Drives GuideLayer, the main-menu guide overlay, through each guide type on a running scene. A
 * RecordingGuide delegate writes each callback as a string, so a test compares the whole list and
 * sees a missing or doubled call. The tests show a guide, wait out the fade with runFor, then tap
 * through the view. They check the delegate, the saved user flag, the panel's place beside the
 * banner and what reaches a listener below. A guide ignores taps while it fades in.
 */
#include <string>
#include <vector>

#include "dialogs/guide/GuideLayer.h"
#include "dialogs/guide/GuideLayerDelegate.h"
#include "dialogs/widgets/RecordCellNode.h"
#include "game/layout/PhoneValue.h"
#include "game/model/QVGameData.h"
#include "guide_dialog_fixture.h"
#include "quoveras/buttons/QVMenuItemSprite.h"

USING_NS_CC;

namespace {

class RecordingGuide : public GuideLayerDelegate {
public:
    void guideLayerHistoryRecordAction() override { calls.push_back("history"); }
    void guideLayerLuckySpinAction() override { calls.push_back("lucky spin"); }
    void guideLayerGiftBoxAction() override { calls.push_back("gift box"); }
    void guideLayerMysteryBoxAction() override { calls.push_back("mystery box"); }
    std::vector<std::string> calls;
};

class GuideLayerTest : public GuideDialogTest {
protected:
    // The delegate is set before any show, so no tap can reach a guide without the recorder.
    GuideLayer* create(int guideType) {
        GuideLayer* guide = GuideLayer::create(guideType);
        guide->setDelegate(&recorder);
        return guide;
    }
    GuideLayer* showOnScene(int guideType) {
        GuideLayer* guide = create(guideType);
        guide->show(scene);
        return guide;
    }
    // The point of the panel where the hand's fingertip corner stands, in the panel's space.
    static Vec2 handPoint(GuideLayer* guide) { return guide->getHand()->getPosition(); }

    RecordingGuide recorder;
};

TEST_F(GuideLayerTest, MainMenuGuidesTakeOneTapOnTheirCopyOnceShown) {
    struct Case {
        int guideType;
        Vec2 handInArt;
        float rotation;
        std::string call;
    };
    // handInArt is measured from the panel's top-left in art units, so y is flipped against the
    // panel height: the history hand sits at phoneValue(433) across and panelHeight -
    // phoneValue(450) up.
    const Case cases[] = {{GuideLayer::kGuideHistoryRecord, Vec2(433, 450), 0, "history"},
                          {GuideLayer::kGuideLuckySpin, Vec2(283, 480), -110, "lucky spin"},
                          {GuideLayer::kGuideMysteryBox, Vec2(544, 485), -110, "mystery box"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guideType);
        recorder.calls.clear();
        GuideLayer* guide = showOnScene(c.guideType);
        EXPECT_EQ(childOf<GuideLayer>(scene), guide);
        EXPECT_EQ(guide->getLocalZOrder(), GuideLayer::kZOrder);
        const float panelHeight = guide->getPanel()->getContentSize().height;
        EXPECT_NEAR(handPoint(guide).x, phoneValue(c.handInArt.x), 0.01);
        EXPECT_NEAR(handPoint(guide).y, panelHeight - phoneValue(c.handInArt.y), 0.01);
        EXPECT_EQ(guide->getHand()->getRotation(), c.rotation);
        ASSERT_NE(guide->getGuideButton(), nullptr);

        // One frame starts the entry, and a tap during it must reach no delegate.
        step();
        tap(guide->getGuideButton());
        EXPECT_TRUE(recorder.calls.empty()) << "the copy waits for the entry";
        // The extra frame lets the fade's last step take effect before the mask is read.
        runFor(GuideLayer::kFadeTime + kStep);
        EXPECT_EQ(guide->getMask()->getOpacity(), GuideLayer::kMaskOpacity);
        tap(guide->getGuideButton());
        EXPECT_EQ(recorder.calls, std::vector<std::string>{c.call});
        guide->dismiss();
        // Two frames past the fade-out let the removal happen, so the next case starts with no
        // guide on the scene.
        runFor(GuideLayer::kFadeTime + 2 * kStep);
        EXPECT_EQ(childOf<GuideLayer>(scene), nullptr);
    }
}

TEST_F(GuideLayerTest, GiftBoxSlidesInBeforeTheWordsAndTheHandAppear) {
    GuideLayer* guide = create(GuideLayer::kGuideGiftBox);
    // The gift box guide starts with its box off screen to the left, one box width past the edge,
    // and with no words, hand or darkening yet.
    guide->showImmediately(scene);
    MenuItem* box = guide->getGiftBoxButton();
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->getPositionX(), -box->getContentSize().width, 0.01);
    EXPECT_EQ(guide->getBubble(), nullptr);
    EXPECT_EQ(guide->getHand(), nullptr);
    EXPECT_EQ(guide->getMask()->getOpacity(), 0);

    // After the slide the box rests phoneValue(8) from the left edge, but a tap still goes nowhere
    // until the fade that follows brings up the words.
    runFor(GuideLayer::kGiftBoxSlideTime + kStep);
    EXPECT_NEAR(box->getPositionX(), phoneValue(8), 0.01);
    tap(box);
    EXPECT_TRUE(recorder.calls.empty()) << "the box takes taps once the words are up";
    runFor(GuideLayer::kFadeTime + kStep);
    EXPECT_NE(guide->getBubble(), nullptr);
    EXPECT_NE(guide->getHand(), nullptr);
    EXPECT_EQ(guide->getMask()->getOpacity(), GuideLayer::kMaskOpacity);
    tap(box);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"gift box"});
}

TEST_F(GuideLayerTest, HistoryGuideShowsTheFirstRecordAndClosesWithoutFading) {
    GuideLayer* guide = create(GuideLayer::kGuideHistorySelf);
    const int emptyPanel = static_cast<int>(guide->getPanel()->getChildrenCount());
    // A null or empty list leaves the panel as it was.
    guide->showHistoryRecords(nullptr);
    guide->showHistoryRecords(__Array::create());
    EXPECT_EQ(static_cast<int>(guide->getPanel()->getChildrenCount()), emptyPanel);

    auto* first = QVGameData::create();
    first->setScore(4321);
    // Of two records only the first gets a row, and that row becomes the guide button.
    guide->showHistoryRecords(__Array::create(first, QVGameData::create(), nullptr));
    EXPECT_EQ(static_cast<int>(guide->getPanel()->getChildrenCount()), emptyPanel + 1);
    auto* row = dynamic_cast<RecordCellNode*>(guide->getGuideButton());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getRecord(), first);
    guide->show(scene);
    runFor(GuideLayer::kFadeTime + kStep);
    tap(row->getActionButton());
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"history"});

    // Another guide type takes the same call without adding a row.
    GuideLayer* other = create(GuideLayer::kGuideHistoryRecord);
    const auto before = other->getPanel()->getChildrenCount();
    other->showHistoryRecords(__Array::create(first, nullptr));
    EXPECT_EQ(other->getPanel()->getChildrenCount(), before)
        << "only the history screen's guide shows a record";

    guide->dismiss();
    step(2);
    EXPECT_EQ(childOf<GuideLayer>(scene), nullptr);
}

TEST_F(GuideLayerTest, ShowAndDismissAreIgnoredWhileAnotherRuns) {
    GuideLayer* guide = showOnScene(GuideLayer::kGuideLuckySpin);
    // Both calls land during the fade-in and change nothing: the scene still holds the one guide.
    guide->show(scene);
    guide->dismiss();
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    runFor(GuideLayer::kFadeTime + kStep);
    // The first dismiss starts the fade-out; the second, made while it runs, is ignored.
    guide->dismiss();
    guide->dismiss();
    step(2);
    EXPECT_EQ(childOf<GuideLayer>(scene), guide) << "fades for 0.2 s";
    runFor(GuideLayer::kFadeTime);
    EXPECT_EQ(childOf<GuideLayer>(scene), nullptr);
}

TEST_F(GuideLayerTest, PanelsKeepClearOfTheBanner) {
    // The banner height in design units, used below for the expected panel positions.
    const float banner = setBanner(true);
    ASSERT_GT(banner, 0);
    GuideLayer* gift = create(GuideLayer::kGuideGiftBox);
    // A panel made while the banner shows sits phoneValue(172) below the top plus the banner's
    // height.
    EXPECT_NEAR(gift->getPanel()->getPositionY(), win().height - phoneValue(172) - banner, 0.01);

    setBanner(false);
    GuideLayer* history = showOnScene(GuideLayer::kGuideHistoryRecord);
    const float top = win().height - phoneValue(790);
    EXPECT_NEAR(history->getPanel()->getPositionY(), top, 0.01);
    // When the banner appears under a shown history guide, the panel moves down by half the
    // banner's height over kBannerMoveTime.
    setBanner(true);
    runFor(GuideLayer::kBannerMoveTime + kStep);
    EXPECT_NEAR(history->getPanel()->getPositionY(), top - banner / 2, 0.01) << "half the banner's height";
}

TEST_F(GuideLayerTest, MysteryBoxTapStoresTheGuideEvenWithoutADelegate) {
    GuideLayer* guide = showOnScene(GuideLayer::kGuideMysteryBox);
    // The delegate is cleared after show; the tap must still save the mystery box flag.
    guide->setDelegate(nullptr);
    runFor(GuideLayer::kFadeTime + kStep);
    ASSERT_FALSE(user()->getDidGuideMysteryBox());
    tap(guide->getGuideButton());
    EXPECT_TRUE(user()->getDidGuideMysteryBox());
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(GuideLayerTest, TouchesOutsideTheCopyReachNothingBelow) {
    int* below = countTouchesBelow();
    showOnScene(GuideLayer::kGuideHistoryRecord);
    runFor(GuideLayer::kFadeTime + kStep);
    // The bottom-left corner and the top middle are both off the copy, and neither tap may reach
    // the listener below or the delegate.
    tap(Vec2(20, 20));
    tap(Vec2(win().width / 2, win().height - 10));
    EXPECT_EQ(*below, 0);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(GuideLayerTest, RecordsCopyLeavesALanguageFittedGapBetweenCupAndWords) {
    // Builds a fresh, unshown guide in the given language and measures from the cup's width to the
    // words' x inside the button's row.
    auto gap = [this](int language) {
        quoveras::setCurrentLanguageCode(language);
        auto* button =
            static_cast<MenuItemSprite*>(create(GuideLayer::kGuideHistoryRecord)->getGuideButton());
        Node* row = button->getNormalImage()->getChildren().at(0);
        Node* cup = row->getChildren().at(0);
        Node* words = row->getChildren().at(1);
        return words->getPositionX() - cup->getContentSize().width;
    };
    EXPECT_NEAR(gap(quoveras::kLanguageRu), phoneValue(8), 0.01);
    EXPECT_NEAR(gap(quoveras::kLanguageEn), phoneValue(36), 0.01);
    EXPECT_NEAR(gap(quoveras::kLanguageZht), phoneValue(16), 0.01);
}

TEST_F(GuideLayerTest, Screenshot) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("MainMenu/MainMenu.plist");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("MainMenu/Store/PriceNumber.plist");
    auto* record = QVGameData::create();
    record->retain(); // outlives the frames in between
    record->setScore(12345);
    struct Shot {
        int guideType;
        const char* name;
    };
    // Types 1 to 5 in order, each given the same record.
    for (const Shot& shot :
         {Shot{1, "guide_history"}, Shot{2, "guide_history_self"}, Shot{3, "guide_lucky_spin"},
          Shot{4, "guide_gift_box"}, Shot{5, "guide_mystery_box"}}) {
        GuideLayer* guide = create(shot.guideType);
        guide->showHistoryRecords(__Array::create(record, nullptr));
        // The gift box is shown at once, as in the slide test; the others fade in, and one second
        // covers either.
        shot.guideType == GuideLayer::kGuideGiftBox ? guide->showImmediately(scene) : guide->show(scene);
        runFor(1.0);
        screenshot(shot.name);
        // Removed with cleanup so only one guide is in each picture.
        guide->removeFromParentAndCleanup(true);
    }
    record->release();
}

} // namespace

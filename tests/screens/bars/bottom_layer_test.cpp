/*
 * Drives the play screen's bottom bar through taps and timed frames: button layout, pause and buy
 * reports, entering and leaving prop mode, the tutorial selection, sliding in and out, the unlock
 * checks, and the hint bar under a banner. A recording delegate turns each callback into a string,
 * so a test can compare the whole call order. A touch catcher behind the bar counts the touches
 * the bar lets through. Tests tap at world positions, then run the entry or exit time plus 0.05 s
 * so the animation has finished before they check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/widgets/PropSprite.h"
#include "screens/bars/BottomLayer.h"
#include "screens/bars/BottomLayerDelegate.h"
#include "screens/bars/bars_fixture.h"
#include "services/bridge/NativeBridge.h"
#include "services/bridge/NativeBridgeIOS.h"

USING_NS_CC;

namespace {

class RecordingBottomDelegate : public BottomLayerDelegate {
public:
    void bottomPauseAction() override { calls.push_back("pause"); }
    void bottomDidEnterPropMode() override { calls.push_back("enter"); }
    void bottomDidExitPropMode() override { calls.push_back("exit"); }
    void bottomBuyPropAction(int propType) override { calls.push_back("buy " + std::to_string(propType)); }
    void bottomCancelMagicFishAction() override { calls.push_back("cancel fish"); }
    void bottomSelectedMagicFishTouche(const Vec2& at) override { record("fish", at); }
    void bottomSelectedShuffleTouche(const Vec2& at) override { record("shuffle", at); }
    void bottomSelectedRocketsTouche(const Vec2& at) override { record("rockets", at); }
    void bottomSelectedBombsTouche(const Vec2& at) override { record("bombs", at); }
    void bottomLayerDidRemove() override { calls.push_back("removed"); }

    std::vector<std::string> calls;

private:
    // Positions are cut to whole numbers, so a touch at (240, 400) is recorded as "bombs 240,400".
    void record(const char* what, const Vec2& at) {
        calls.push_back(std::string(what) + " " + std::to_string(static_cast<int>(at.x)) + "," +
                        std::to_string(static_cast<int>(at.y)));
    }
};

// Counts the touches that reach the screen behind the bar.
class TouchCatcher : public Layer {
public:
    CREATE_FUNC(TouchCatcher);
    bool init() override {
        if (!Layer::init()) return false;
        auto* listener = EventListenerTouchOneByOne::create();
        // Claiming every touch makes each tap that gets through count exactly once.
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++touches;
            return true;
        };
        _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
        return true;
    }
    int touches = 0;
};

class BottomLayerTest : public BarsTest {
protected:
    void SetUp() override {
        BarsTest::SetUp();
        catcher = TouchCatcher::create();
        // Z order 0 puts the catcher under the bar, which is added at 8, so the bar sees touches
        // first.
        scene->addChild(catcher, 0);
    }

    BottomLayer* showBar() {
        bar = BottomLayer::create(game);
        bar->setDelegate(&recorder);
        bar->setPosition(Vec2(design.width / 2, design.height / 2));
        scene->addChild(bar, 8);
        // One frame so the bar is laid out and running before a test taps it.
        step();
        return bar;
    }
    // The node's position is converted from its parent's space to world space, where taps are
    // given.
    static Vec2 worldOf(Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
    // The bar in prop mode for a prop, its entrance finished.
    void selectByTap(int propType) {
        tap(worldOf(bar->getPropButton(propType)));
        // Waiting 0.05 s past the entry time means prop mode is fully entered.
        runFor(BottomLayer::kPropModeEnterTime + 0.05);
    }

    TouchCatcher* catcher = nullptr;
    BottomLayer* bar = nullptr;
    RecordingBottomDelegate recorder;
};

} // namespace

TEST_F(BottomLayerTest, ButtonsStandAtTheirPlacesFromTheRightEdge) {
    showBar();
    // Art pixels read at scale 1.6: x 465, 333, 201 and 69 from the right edge, y 57.
    const float expectedX[] = {480 - 290.625f, 480 - 208.125f, 480 - 125.625f, 480 - 43.125f};
    for (int prop = kFirstPropId; prop <= kLastPropId; ++prop) {
        PropSprite* button = bar->getPropButton(prop);
        ASSERT_NE(button, nullptr) << prop;
        EXPECT_NEAR(button->getPositionX(), expectedX[prop - 1], 0.01f) << prop;
        EXPECT_NEAR(button->getPositionY(), 35.625f, 0.01f) << prop;
        EXPECT_FALSE(button->isEnabled()) << "props start locked";
    }
    // The container spans the 480-unit design width.
    EXPECT_NEAR(bar->getContainer()->getContentSize().width, 480, 0.01f);
}

TEST_F(BottomLayerTest, PauseAndPropWithoutCountReportToThePlayScreen) {
    unlockWithCount(kPropRocket, 0);
    showBar();
    // (40, 35.625) is on the pause button, at the height of the prop buttons.
    tap(Vec2(40, 35.625f));
    tap(worldOf(bar->getPropButton(kPropRocket)));
    runFor(0.5);
    // A prop with no count asks the screen to buy it, with kPropRocket reported as 3. It never
    // enters prop mode, so there is no mask.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"pause", "buy 3"}));
    EXPECT_FALSE(bar->getPropButton(kPropRocket)->isPropSelected());
    EXPECT_EQ(bar->getPropModeMask(), nullptr);
}

TEST_F(BottomLayerTest, PropModeSendsTouchesOutsideTheBarToTheProp) {
    unlockWithCount(kPropBomb, 2);
    showBar();
    tap(worldOf(bar->getPropButton(kPropBomb)));
    // The second tap falls during the entry.
    tap(worldOf(bar->getPropButton(kPropBomb)));
    EXPECT_TRUE(bar->isEnteringPropMode());
    EXPECT_TRUE(bar->isButtonsDisabled());
    // A touch during the entry reaches neither the prop nor the screen behind the bar.
    tap(Vec2(240, 400));
    EXPECT_EQ(catcher->touches, 0) << "touches during the entrance are swallowed";
    runFor(BottomLayer::kPropModeEnterTime + 0.05);

    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"enter"}))
        << "a second tap while entering does nothing";
    // The mask at opacity 180 of 255 dims the board.
    EXPECT_EQ(bar->getPropModeMask()->getOpacity(), 180);
    ASSERT_NE(bar->getHintBar(), nullptr);
    const float hintHeight = bar->getHintBar()->getContentSize().height;
    // The hint bar hangs from the top of the 800-high design, below the top inset: 800 - height /
    // 2 - inset.
    EXPECT_NEAR(bar->getHintBar()->getPositionY(), 800 - hintHeight / 2 - NativeBridge::getTopInset(), 0.5f);
    PropSprite* copy = bar->getPropCopy(kPropBomb);
    ASSERT_NE(copy, nullptr);
    // The copy above the mask plays its selected animation.
    EXPECT_NE(copy->getSelectedArmature(), nullptr);

    tap(Vec2(240, 400));
    // (300, 20) is on the bar, so only the first tap is reported.
    tap(Vec2(300, 20));
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"enter", "bombs 240,400"}))
        << "a touch on the bar itself is not a prop touch";
    // Prop-mode touches are used up, and none reach the catcher.
    EXPECT_EQ(catcher->touches, 0);
}

TEST_F(BottomLayerTest, TappingTheCopyCancelsAndCleansUp) {
    unlockWithCount(kPropMagicFish, 1);
    showBar();
    // The counts are read beforehand, so the check holds whatever else uses these armatures.
    const int stars = armatureUsers(6), looks = armatureUsers(4);
    selectByTap(kPropMagicFish);
    // Selecting the fish adds one user to armatures 6 and 4; leaving prop mode must give both
    // back.
    EXPECT_EQ(armatureUsers(6), stars + 1);
    EXPECT_EQ(armatureUsers(4), looks + 1);
    tap(worldOf(bar->getPropCopy(kPropMagicFish)));
    // Tapping the copy starts the exit at once.
    EXPECT_TRUE(bar->isExitingPropMode());
    runFor(BottomLayer::kPropModeExitTime + 0.05);

    // The cancel is reported before the exit ends.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"enter", "cancel fish", "exit"}));
    EXPECT_EQ(bar->getPropModeMask(), nullptr);
    EXPECT_EQ(bar->getHintBar(), nullptr);
    EXPECT_EQ(bar->getPropCopy(kPropMagicFish), nullptr);
    EXPECT_FALSE(bar->getPropButton(kPropMagicFish)->isPropSelected());
    EXPECT_FALSE(bar->isButtonsDisabled());
    EXPECT_EQ(armatureUsers(6), stars);
    EXPECT_EQ(armatureUsers(4), looks);
    // With prop mode gone, the tap falls through to the catcher.
    tap(Vec2(240, 400));
    EXPECT_EQ(catcher->touches, 1) << "with no prop selected touches pass on";
}

TEST_F(BottomLayerTest, ExitAfterAUseKeepsButtonsDisabledAndShowsTheNewCount) {
    unlockWithCount(kPropShuffle, 2);
    showBar();
    selectByTap(kPropShuffle);
    user()->addPropCount(kPropShuffle, -1);
    // An exit with false leaves the buttons disabled until enableButtons is called.
    bar->exitPropModeForProp(kPropShuffle, false);
    runFor(BottomLayer::kPropModeExitTime + 0.05);
    EXPECT_TRUE(bar->isButtonsDisabled());
    // The button shows the new count, 2 - 1 = 1.
    EXPECT_EQ(bar->getPropButton(kPropShuffle)->getShownCount(), 1);
    bar->enableButtons();
    EXPECT_FALSE(bar->isButtonsDisabled());
}

TEST_F(BottomLayerTest, TutorialSelectionCannotCancelTheMagicFishAndShowsTheHandForOthers) {
    unlockWithCount(kPropMagicFish, 1);
    unlockWithCount(kPropRocket, 1);
    showBar();
    bar->selectPropInGuide(kPropMagicFish);
    runFor(BottomLayer::kPropModeEnterTime + 0.05);
    EXPECT_TRUE(bar->isGuideMode());
    // In the tutorial, the fish copy is disabled and no hand is shown.
    EXPECT_FALSE(bar->getPropCopy(kPropMagicFish)->isEnabled());
    EXPECT_EQ(bar->getGuideHand(), nullptr);
    tap(worldOf(bar->getPropCopy(kPropMagicFish)));
    // Tapping the disabled copy reports nothing after the enter.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"enter"}));

    bar->showReplaceCatHint();
    // In guide mode, the hint bar has no text child under kHintTextTag.
    EXPECT_EQ(bar->getHintBar()->getChildByTag(BottomLayer::kHintTextTag), nullptr);
    bar->exitPropModeForProp(kPropMagicFish, false);
    runFor(BottomLayer::kPropModeExitTime + 0.05);
    EXPECT_FALSE(bar->isGuideMode());

    bar->selectPropInGuide(kPropRocket);
    runFor(BottomLayer::kPropModeEnterTime + 0.05);
    ASSERT_NE(bar->getGuideHand(), nullptr);
    const float cell = QVGameData::getCellSize();
    // For the rocket, the hand stands at 5.5 cells plus 2 along x.
    EXPECT_NEAR(bar->getGuideHand()->getPositionX(), cell * 5.5f + 2, 0.01f);
    bar->exitPropModeForProp(kPropRocket, true);
    // Passing true removes the hand at once, before any frame runs.
    EXPECT_EQ(bar->getGuideHand(), nullptr);
}

TEST_F(BottomLayerTest, SlidesInAndOutThenLeaves) {
    showBar();
    bar->slideIn();
    step();
    // Right after slideIn, the container starts below the bottom edge.
    EXPECT_LT(bar->getContainer()->getPositionY(), 0);
    runFor(0.85);
    EXPECT_FALSE(bar->isSlidingIn());
    // After 0.85 s it rests with its centre at half its height.
    EXPECT_NEAR(bar->getContainer()->getPositionY(), bar->getContainer()->getContentSize().height / 2, 0.01f);
    EXPECT_TRUE(bar->isButtonsDisabled()) << "the board enables the buttons";

    bar->slideOut();
    runFor(0.75);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"removed"}));
    // Only the catcher is left in the scene.
    EXPECT_EQ(scene->getChildrenCount(), 1) << "the bar removed itself";
    // The bar's sheet frames are gone from the cache once the bar has left.
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("BottomLayer/pause.png"), nullptr);
}

TEST_F(BottomLayerTest, UnlockNoticeAndGuideAreDueAtTheUnlockStage) {
    showBar();
    PropData* fish = prop(kPropMagicFish);
    ASSERT_GT(fish->getUnlockLevel(), 0);
    // Each row gives: at the unlock stage or past it, notice already shown, already guided, count,
    // then the expected notice and guide. The notice is due at the unlock stage unless it was
    // already shown. The guide is due there only with a count above 0 and no earlier guide. Rows
    // at the unlock stage come first, since the stage can only move forward.
    struct Case {
        bool atUnlockStage, noticeShown, guided;
        int count;
        bool notice, guide;
    } cases[] = {
        {true, false, false, 1, true, true},    {true, true, false, 1, false, true},
        {true, false, true, 1, true, false},    {true, false, false, 0, true, false},
        {false, false, false, 1, false, false},
    };
    for (const Case& c : cases) {
        while (game->getStage() < fish->getUnlockLevel() + (c.atUnlockStage ? 0 : 1))
            game->nextStage(0);
        fish->setDidShowUnlock(c.noticeShown);
        fish->setPropDidGuide(c.guided);
        fish->setPropCount(c.count);
        EXPECT_EQ(bar->needsUnlockNotice(kPropMagicFish), c.notice);
        EXPECT_EQ(bar->needsGuide(kPropMagicFish), c.guide);
    }
    // An id outside the props never needs a notice.
    EXPECT_FALSE(bar->needsUnlockNotice(9));
}

TEST_F(BottomLayerTest, RebuiltButtonShowsTheUnlockedPropAndCountsUp) {
    showBar();
    EXPECT_FALSE(bar->getPropButton(kPropBomb)->isEnabled());
    unlockWithCount(kPropBomb, 0);
    // Rebuilding replaces the locked button with an enabled one inside the menu.
    bar->rebuildPropButton(kPropBomb);
    PropSprite* bomb = bar->getPropButton(kPropBomb);
    EXPECT_TRUE(bomb->isEnabled());
    EXPECT_EQ(bomb->getParent(), bar->getMenu());
    user()->addPropCount(kPropBomb, 2);
    // With true the shown count rises step by step, and after 0.45 s it shows 2.
    bar->refreshPropCount(kPropBomb, true);
    EXPECT_TRUE(bomb->isIncreasing());
    runFor(0.45);
    EXPECT_EQ(bomb->getShownCount(), 2);
}

namespace {

class BannerPlatform : public NativeBridgeIOS::Platform {
public:
    // Reports a banner as shown whenever the test sets displayed.
    bool isBannerDisplayed() override { return displayed; }
    bool displayed = false;
};

// Puts the silent platform and no banner back, also when a check fails.
struct BannerReset {
    ~BannerReset() {
        NativeBridgeIOS::setPlatform(nullptr);
        NativeBridge::updateBannerOverlap(0, 0);
    }
};

} // namespace

TEST_F(BottomLayerTest, HintBarMovesUnderABannerShownInPropMode) {
    BannerPlatform platform;
    NativeBridgeIOS::setPlatform(&platform);
    // Declared after the platform, so it is destroyed first and the bridge drops its pointer while
    // the platform object still exists.
    BannerReset reset;
    unlockWithCount(kPropRocket, 1);
    showBar();
    selectByTap(kPropRocket);
    const float restingY = bar->getHintBar()->getPositionY();

    platform.displayed = true;
    // A 40 overlap makes the bridge report a banner height above 0.
    NativeBridge::updateBannerOverlap(0, 40);
    const float banner = NativeBridge::getBannerHeight();
    ASSERT_GT(banner, 0);
    // The hint bar moves down by the banner height over 0.45 s.
    bar->adjustForBanner();
    runFor(0.45);
    EXPECT_NEAR(bar->getHintBar()->getPositionY(), restingY - banner, 0.5f);

    bar->exitPropModeForProp(kPropRocket, true);
    // adjustForBanner runs during the exit, yet the exit still ends with the hint bar removed.
    bar->adjustForBanner();
    runFor(BottomLayer::kPropModeExitTime + 0.05);
    EXPECT_EQ(bar->getHintBar(), nullptr) << "an exit is not interrupted";
}

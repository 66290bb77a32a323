/*
 * Checks GuideToolsLayer, the guide drawn over the play screen's prop bar. Each prop step's button
 * must sit over the bar's button for that prop, take taps only after kShowTime and report through
 * a recording delegate. open attaches the layer with the tag and z order the play screen uses, and
 * SetUp unlocks every prop first. Dismiss, once the layer has shown, removes it at once and
 * unloads the guide sheets, which the next layer loads again.
 */
#include <string>
#include <vector>

#include "dialogs/guide/GuideToolsLayer.h"
#include "game/layout/PhoneValue.h"
#include "game/records/PropData.h"
#include "guide_dialog_fixture.h"

USING_NS_CC;

namespace {

class RecordingGuideTools : public GuideToolsDelegate {
public:
    void guideToolsShowMagicFishAction() override { calls.push_back("show magic fish"); }
    void guideToolsFinishMagicFishAction() override { calls.push_back("finish magic fish"); }
    // The guide type goes into the string, so each case names the step it came from.
    void guideToolsSelectPropAction(int guideType) override {
        calls.push_back("select " + std::to_string(guideType));
    }
    std::vector<std::string> calls;
};

class GuideToolsLayerTest : public GuideDialogTest {
protected:
    void SetUp() override {
        GuideDialogTest::SetUp();
        cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "Game/BottomLayer/BottomLayer.plist");
        // Every prop from kFirstPropId to kLastPropId is unlocked, so no case meets a locked prop.
        for (int prop = kFirstPropId; prop <= kLastPropId; ++prop)
            user()->getPropData(prop)->setPropState(PropData::kUnlocked);
    }

    // Opened as the play screen opens it.
    GuideToolsLayer* open(int guideType) {
        GuideToolsLayer* layer = GuideToolsLayer::create(guideType);
        // Anchor and position at zero put the layer's space on the scene's, so button positions
        // compare directly with the window size.
        layer->setAnchorPoint(Vec2::ZERO);
        layer->setPosition(Vec2::ZERO);
        layer->setDelegate(&recorder);
        scene->addChild(layer, 11, GuideToolsLayer::kTag);
        return layer;
    }

    static bool guideSheetsLoaded() {
        // The arrow frame stands for the guide sheets being loaded.
        return SpriteFrameCache::getInstance()->getSpriteFrameByName("GuideLayer/arrow.png") != nullptr;
    }

    RecordingGuideTools recorder;
};

TEST_F(GuideToolsLayerTest, EachPropStepTakesOneTapOnItsButtonAfterTheFade) {
    struct Case {
        int guideType;
        float rightInset;
        std::string call;
    };
    // rightInset is in art units from the window's right edge, 132 apart per prop: type 5 sits at
    // win().width - phoneValue(69), and type 1 at win().width - phoneValue(465).
    const Case cases[] = {
        {1, 465, "show magic fish"}, {3, 333, "select 3"}, {4, 201, "select 4"}, {5, 69, "select 5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guideType);
        recorder.calls.clear();
        GuideToolsLayer* layer = open(c.guideType);
        MenuItem* button = layer->getButton();
        ASSERT_NE(button, nullptr);
        // over the bottom bar's button of the same prop
        EXPECT_NEAR(button->getPositionX(), win().width - phoneValue(c.rightInset), 0.01);
        EXPECT_NEAR(button->getPositionY(), phoneValue(57), 0.01);
        // The arrow sits phoneValue(64) above the button's phoneValue(57).
        EXPECT_NEAR(layer->getArrow()->getPositionY(), phoneValue(121), 0.01);
        EXPECT_NE(layer->getTipPanel(), nullptr);

        step();
        tap(button);
        EXPECT_TRUE(recorder.calls.empty()) << "taps wait for the fade";
        runFor(GuideToolsLayer::kShowTime);
        EXPECT_EQ(layer->getMask()->getOpacity(), GuideToolsLayer::kMaskOpacity);
        tap(button);
        EXPECT_EQ(recorder.calls, std::vector<std::string>{c.call});
        // Dismissed after the fade, so it leaves at once and the next case opens under a free tag.
        layer->dismiss();
    }
}

TEST_F(GuideToolsLayerTest, MagicFishSecondStepShowsOnlyACatOfColourOneWithoutDarkening) {
    GuideToolsLayer* layer = open(GuideToolsLayer::kGuideMagicFishColour);
    EXPECT_EQ(layer->getTipPanel(), nullptr);
    // The colour step has no tip panel and a mask target of 0, so the screen stays undarkened.
    EXPECT_EQ(layer->getMaskOpacityTarget(), 0);
    MenuItem* cat = layer->getButton();
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->getTag(), 1);
    // The cat button is scaled to one board cell plus phoneValue(12).
    EXPECT_NEAR(cat->getContentSize().width * cat->getScale(), QVGameData::getCellSize() + phoneValue(12),
                0.01);
    runFor(GuideToolsLayer::kShowTime + kStep);
    EXPECT_EQ(layer->getMask()->getOpacity(), 0);
    tap(cat);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"finish magic fish"});
}

TEST_F(GuideToolsLayerTest, TouchesOutsideTheButtonReachNothingBelow) {
    int* below = countTouchesBelow();
    open(GuideToolsLayer::kGuideShuffle);
    runFor(GuideToolsLayer::kShowTime + kStep);
    tap(Vec2(win().width / 2, win().height / 2));
    tap(Vec2(20, 20));
    EXPECT_EQ(*below, 0);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(GuideToolsLayerTest, DismissRemovesAtOnceAndUnloadsTheSheetsForTheNextGuide) {
    GuideToolsLayer* layer = open(GuideToolsLayer::kGuideRockets);
    layer->dismiss(); // still fading in: ignored
    EXPECT_EQ(scene->getChildByTag(GuideToolsLayer::kTag), layer);
    runFor(GuideToolsLayer::kShowTime + kStep);
    layer->dismiss();
    EXPECT_EQ(scene->getChildByTag(GuideToolsLayer::kTag), nullptr);
    // Dismissing unloads the guide sheets, and the next open loads them again.
    EXPECT_FALSE(guideSheetsLoaded());
    GuideToolsLayer* next = open(GuideToolsLayer::kGuideBombs);
    EXPECT_TRUE(guideSheetsLoaded());
    runFor(GuideToolsLayer::kShowTime + kStep);
    tap(next->getButton());
    // kGuideBombs reports itself as select 5.
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"select 5"});
}

TEST_F(GuideToolsLayerTest, AnUnknownTypeShowsTheEmptyPanelAndTheArrowAtTheOrigin) {
    // Type 9 is outside the known types, so there is no button, the panel is empty and the arrow
    // is left at the origin.
    GuideToolsLayer* layer = open(9);
    EXPECT_EQ(layer->getButton(), nullptr);
    ASSERT_NE(layer->getTipPanel(), nullptr);
    EXPECT_EQ(layer->getTipPanel()->getChildrenCount(), 2u); // panel picture and cat, no words
    EXPECT_EQ(layer->getArrow()->getPosition(), Vec2::ZERO);
}

TEST_F(GuideToolsLayerTest, Screenshot) {
    for (int type : {GuideToolsLayer::kGuideMagicFish, GuideToolsLayer::kGuideMagicFishColour}) {
        GuideToolsLayer* layer = open(type);
        runFor(GuideToolsLayer::kShowTime + kStep);
        screenshot("guide_tools_" + std::to_string(type));
        layer->dismiss();
    }
}

} // namespace

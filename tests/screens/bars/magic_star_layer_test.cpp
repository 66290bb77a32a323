/*
 * Tests the colour picker that opens over a cat on the board: where its panel and arrow sit, how
 * taps on its five colour items reach a recording delegate, and how it dismisses itself. Each test
 * goes through open, which builds a StarData for the cat, creates the layer at a screen point,
 * shows it in a host layer and advances the scene. A touch listener on the host counts the touches
 * that get through to the board under the picker. The fixture gives the player one magic fish,
 * which the picker needs before a tap does anything.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/StarData.h"
#include "screens/bars/bars_fixture.h"
#include "screens/picker/MagicStarLayer.h"
#include "screens/picker/MagicStarLayerDelegate.h"

USING_NS_CC;

namespace {

// Records each delegate call as a string, so a test can compare the whole sequence of calls at
// once.
class RecordingPickerDelegate : public MagicStarLayerDelegate {
public:
    void magicStarLayerDidDismiss() override {
        // Appends " in parent" when the picker still has a parent at the moment of the call, which
        // shows whether the delegate hears of the dismissal before the layer leaves the scene.
        calls.push_back(std::string("dismissed") + (picker && picker->getParent() ? " in parent" : ""));
    }
    void magicStarLayerDidSelectColor(const Vec2& cell, int color) override {
        calls.push_back("color " + std::to_string(color) + " at " + std::to_string(static_cast<int>(cell.x)) +
                        "," + std::to_string(static_cast<int>(cell.y)));
    }
    void magicStarLayerBuyAction() override { calls.push_back("buy"); }

    MagicStarLayer* picker = nullptr;
    std::vector<std::string> calls;
};

class MagicStarLayerTest : public BarsTest {
protected:
    void SetUp() override {
        BarsTest::SetUp();
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Game/BottomLayer/BottomLayer.plist");
        host = Layer::create();
        scene->addChild(host);
        auto* listener = EventListenerTouchOneByOne::create();
        // Returning true claims the touch, so boardTouches counts each touch that the picker lets
        // through to the host.
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++boardTouches;
            return true;
        };
        host->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, host);
        unlockWithCount(kPropMagicFish, 1);
    }

    // Builds the cat from colour, column and row, shows the picker in the host, then advances 0.45
    // s so that checks see the layer as it stands after that time.
    MagicStarLayer* open(int color, int column, int row, const Vec2& at) {
        StarData* star = StarData::create();
        star->setStarValue(color);
        star->setPosX(column);
        star->setPosY(row);
        picker = MagicStarLayer::create(star, at);
        picker->setDelegate(&recorder);
        picker->setDelegate(nullptr);
        // Lets the recorder report whether the picker is still attached when it is dismissed.
        recorder.picker = picker;
        picker->showInNode(host);
        runFor(0.45);
        return picker;
    }
    Node* colorItem(int color) const {
        // Colours are numbered from 1, so colour 3 is the item at index 2.
        return static_cast<Node*>(picker->getColorItems()->getObjectAtIndex(color - 1));
    }
    void tapColor(int color) {
        // The item's position is in its parent's space, so it is converted to world space before
        // tapping.
        tap(colorItem(color)->getParent()->convertToWorldSpace(colorItem(color)->getPosition()));
    }
    int forbidMarks() const {
        // Anything on the panel beyond its three fixed children is counted as a forbid mark.
        return static_cast<int>(picker->getPanel()->getChildrenCount()) - panelChildren;
    }

    Layer* host = nullptr;
    MagicStarLayer* picker = nullptr;
    RecordingPickerDelegate recorder;
    int boardTouches = 0;
    // Background, menu and arrow.
    const int panelChildren = 3;
};

} // namespace

TEST_F(MagicStarLayerTest, PanelGoesBelowCatsOfTheTopRowsAndAboveTheOthers) {
    const float cell = QVGameData::getCellSize();
    // Rows 7 and above put the panel below the cat, with the arrow turned 180 degrees; rows 6 and
    // below put it above. With cell size c and panel height h, row 9 opens at y 200 + 40 × 9 = 560
    // and expects the panel at 560 − h/2 − c − 7.5.
    struct Case {
        int row;
        bool below;
    } cases[] = {{9, true}, {7, true}, {6, false}, {0, false}};
    for (const Case& c : cases) {
        const Vec2 at(100, 200 + 40 * c.row);
        open(2, 3, c.row, at);
        Node* panel = picker->getPanel();
        const float half = panel->getContentSize().height / 2;
        EXPECT_NEAR(panel->getPositionY(), c.below ? at.y - half - cell - 7.5f : at.y + half + cell, 0.01f)
            << c.row;
        EXPECT_FLOAT_EQ(picker->getArrow()->getRotation(), c.below ? 180.0f : 0.0f) << c.row;
        EXPECT_NEAR(picker->getArrow()->getPositionY(), c.below ? 2 * half - 10.625f : 15.0f, 0.01f) << c.row;
        EXPECT_FLOAT_EQ(picker->getArrow()->getPositionX(), 100);
        EXPECT_EQ(picker->getLocalZOrder(), MagicStarLayer::kZOrder);
        // Each case removes the picker, so the next open starts with an empty host.
        picker->removeFromParent();
    }
}

TEST_F(MagicStarLayerTest, OwnColourIsForbiddenAndAnotherIsReportedOnce) {
    open(3, 4, 2, Vec2(200, 300));
    // Tapping the cat's own colour shows a short forbid mark and tells the delegate nothing.
    tapColor(3);
    EXPECT_EQ(forbidMarks(), 1);
    EXPECT_TRUE(recorder.calls.empty());
    runFor(0.3);
    EXPECT_EQ(forbidMarks(), 0) << "the mark shows for about 0.25 s";

    // The first valid choice disables the menu, so the tap on colour 1 that follows is not
    // reported.
    tapColor(5);
    tapColor(1);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"color 5 at 4,2"})) << "one choice only";
    EXPECT_NE(colorItem(5)->getChildByTag(MagicStarLayer::kSelectedFrameTag), nullptr);
    EXPECT_FALSE(picker->getMenu()->isEnabled());
}

TEST_F(MagicStarLayerTest, WithoutAMagicFishATapDoesNothing) {
    prop(kPropMagicFish)->setPropCount(0);
    open(3, 4, 2, Vec2(200, 300));
    tapColor(3);
    tapColor(1);
    EXPECT_EQ(forbidMarks(), 0);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_TRUE(picker->getMenu()->isEnabled());
}

TEST_F(MagicStarLayerTest, SwallowsTouchesMeantForTheBoard) {
    open(1, 0, 0, Vec2(30, 100));
    // Both taps land away from the point where the picker opened, yet the host sees neither of
    // them and the picker stays shown.
    tap(Vec2(400, 50));
    tap(Vec2(240, 700));
    EXPECT_EQ(boardTouches, 0);
    EXPECT_EQ(picker->getParent(), host);
}

TEST_F(MagicStarLayerTest, TutorialDimsAllButTheFirstColour) {
    open(4, 5, 3, Vec2(240, 300));
    // Leaves colour 1 white and dims colours 2 to 5 to grey 120.
    picker->highlightFirstColor();
    EXPECT_EQ(colorItem(1)->getColor(), Color3B::WHITE);
    for (int color = 2; color <= 5; ++color)
        EXPECT_EQ(colorItem(color)->getColor(), Color3B(120, 120, 120)) << color;
    picker->setColorsDimmed(false);
    EXPECT_EQ(colorItem(5)->getColor(), Color3B::WHITE);
    // After disableColors, even the highlighted colour takes no tap.
    picker->disableColors();
    tapColor(1);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(MagicStarLayerTest, DismissTellsTheDelegateFirstAndDropsTheBackground) {
    open(2, 1, 1, Vec2(60, 120));
    TextureCache* textures = Director::getInstance()->getTextureCache();
    const std::string background =
        FileUtils::getInstance()->fullPathForFilename(MagicStarLayer::kBackgroundFile);
    EXPECT_NE(textures->getTextureForKey(background), nullptr);
    // The second dismiss adds no second delegate call.
    picker->dismiss();
    picker->dismiss();
    runFor(0.35);
    // After 0.35 s the delegate has been told exactly once, while the picker was still in the
    // host. By then the host is empty and the background texture is gone from the cache.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"dismissed in parent"}));
    EXPECT_EQ(host->getChildrenCount(), 0);
    EXPECT_EQ(textures->getTextureForKey(background), nullptr);
}

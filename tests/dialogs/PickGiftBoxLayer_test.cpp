/*
 * Checks the three-box picker. It covers the weighted draw and the ranges each box holds for new
 * and old records, and that only one tap per offer counts, only after the fade-in. It also covers
 * that touches beside the boxes stop at the layer, and the fade in and out. Picks reach
 * RecordingPicker as a box index and a gold amount. The layer stays on screen after a pick, so the
 * tests remove it themselves.
 */
#include <gmock/gmock.h>

#include <map>
#include <utility>
#include <vector>

#include "AlertDialogFixture.h"
#include "cocostudio/CocoStudio.h"
#include "dialogs/gifts/GiftBoxSprite.h"
#include "dialogs/gifts/PickGiftBoxLayer.h"
#include "game/model/Random.h"
#include "game/records/QVGameUser.h"
#include "quoveras/coding/QVCoder.h"

USING_NS_CC;

namespace {

class RecordingPicker : public PickGiftBoxLayerDelegate {
public:
    void pickGiftBoxLayerDidPickBox(int boxIndex, int amount) override {
        // Keeps picks in order, so the nth accepted tap can be matched to the nth entry.
        picks.emplace_back(boxIndex, amount);
    }
    std::vector<std::pair<int, int>> picks;
};

} // namespace

class PickGiftBoxLayerTest : public AlertDialogTest {
protected:
    // The layer leaves the box armature loaded for the dialog that follows it; each test starts afresh.
    void TearDown() override {
        cocostudio::ArmatureDataManager::getInstance()->removeArmatureFileInfo(
            "Game/Particle/OpenGiftBox/OpenGiftBox.ExportJson");
        AlertDialogTest::TearDown();
    }

    PickGiftBoxLayer* showPicker() {
        PickGiftBoxLayer* layer = PickGiftBoxLayer::create();
        EXPECT_NE(layer, nullptr);
        layer->setDelegate(&picker);
        layer->show(screen, 8);
        return layer;
    }
    GiftBoxSprite* box(PickGiftBoxLayer* layer, int i) {
        return static_cast<GiftBoxSprite*>(layer->getBoxes()->getObjectAtIndex(i));
    }
    // A record read from a save of an older version carries no OldUser key and counts as old.
    static void makeOldUser() {
        DataSource::getInstance()->getGameUser()->decode(quoveras::QVCoder::create(__Dictionary::create()));
    }
    std::vector<std::pair<int, int>> rangesAfterDraw(PickGiftBoxLayer* layer) {
        // Draws first, so the ranges read afterwards belong to the current shares.
        layer->drawBox();
        std::vector<std::pair<int, int>> ranges;
        for (int i = 0; i < PickGiftBoxLayer::kBoxCount; ++i)
            ranges.emplace_back(box(layer, i)->getRangeStart(), box(layer, i)->getRangeEnd());
        return ranges;
    }

    RecordingPicker picker;
};

TEST_F(PickGiftBoxLayerTest, TappingABoxReportsItsPositionAndTheGoldOfTheDrawnBox) {
    // Fixed seed so the drawn gold repeats from run to run.
    seedRandom(7);
    for (int i = 0; i < PickGiftBoxLayer::kBoxCount; ++i) {
        PickGiftBoxLayer* layer = showPicker();
        runFor(0.4);
        tap(centreOf(box(layer, i)));
        ASSERT_EQ(picker.picks.size(), static_cast<size_t>(i + 1));
        EXPECT_EQ(picker.picks[i].first, i);
        // A drawn box pays 2, 3 or 4 gold, the same golds as i + 2 checked further down.
        EXPECT_THAT(picker.picks[i].second, testing::AnyOf(2, 3, 4));
        EXPECT_EQ(layer->getParent(), screen) << "the pick alone closes nothing";
        layer->removeFromParent();
    }
}

TEST_F(PickGiftBoxLayerTest, OneOfferIsOnePickMadeOnceFadedIn) {
    PickGiftBoxLayer* layer = showPicker();
    runFor(0.1);
    tap(centreOf(box(layer, 0)));
    runFor(0.15);
    tap(centreOf(box(layer, 1)));
    // Taps at 0.1 s and 0.25 s fall inside the fade-in and are dropped.
    EXPECT_TRUE(picker.picks.empty()) << "the boxes wait for the fade-in";
    runFor(0.06);
    ASSERT_FALSE(layer->isShowing());
    tap(centreOf(box(layer, 2)));
    // Box 2 is the first accepted pick. The tap on box 0 right after it and the later tap on box 1
    // count for nothing.
    tap(centreOf(box(layer, 0)));
    runFor(1.0);
    tap(centreOf(box(layer, 1)));
    ASSERT_EQ(picker.picks.size(), 1u);
    EXPECT_EQ(picker.picks[0].first, 2);
}

TEST_F(PickGiftBoxLayerTest, SharesOfTheDrawFollowTheRecordsAge) {
    PickGiftBoxLayer* layer = showPicker();
    // A new record splits 1 to 100 into ranges 40, 35 and 25 wide.
    EXPECT_EQ(rangesAfterDraw(layer), (std::vector<std::pair<int, int>>{{1, 40}, {41, 75}, {76, 100}}));
    // Once the record counts as old, each box redoes its reward and the split becomes 30, 40 and
    // 30.
    makeOldUser();
    for (int i = 0; i < PickGiftBoxLayer::kBoxCount; ++i)
        box(layer, i)->setupReward();
    EXPECT_EQ(rangesAfterDraw(layer), (std::vector<std::pair<int, int>>{{1, 30}, {31, 70}, {71, 100}}));
    for (int i = 0; i < PickGiftBoxLayer::kBoxCount; ++i)
        EXPECT_EQ(box(layer, i)->getGold(), i + 2);
}

TEST_F(PickGiftBoxLayerTest, EveryBoxCanBeDrawnAndNoDrawMisses) {
    seedRandom(11);
    PickGiftBoxLayer* layer = showPicker();
    std::map<int, int> drawn;
    for (int i = 0; i < 3000; ++i)
        ++drawn[layer->drawBox()];
    // A result of -1 counts as a miss, and none may appear in 3000 draws.
    EXPECT_EQ(drawn.count(-1), 0u);
    ASSERT_EQ(drawn.size(), 3u);
    // 40, 35 and 24 chances in 99.
    EXPECT_NEAR(drawn[0] / 3000.0, 40 / 99.0, 0.04);
    EXPECT_NEAR(drawn[1] / 3000.0, 35 / 99.0, 0.04);
    EXPECT_NEAR(drawn[2] / 3000.0, 24 / 99.0, 0.04);
}

TEST_F(PickGiftBoxLayerTest, TouchesBesideTheBoxesEndAtTheLayer) {
    PickGiftBoxLayer* layer = showPicker();
    int below = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    // The comma expression counts the touch and then returns true, so this listener would claim
    // any touch that reached it.
    listener->onTouchBegan = [&below](Touch*, Event*) { return ++below, true; };
    // Attached to the screen under the layer. A count of 0 shows that the layer took both taps.
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, screen);
    runFor(0.4);
    tap(Vec2(20, 20));
    tap(Vec2(240, 700));
    EXPECT_EQ(below, 0);
    EXPECT_TRUE(picker.picks.empty());
    EXPECT_EQ(layer->getParent(), screen);
}

TEST_F(PickGiftBoxLayerTest, FadesInAndOutAndIgnoresRequestsDuringAFade) {
    PickGiftBoxLayer* layer = showPicker();
    // A second show and a dismiss made during the fade-in are ignored, so the layer stays showing
    // and not dismissing.
    layer->show(screen, 8);
    layer->dismiss();
    EXPECT_TRUE(layer->isShowing());
    EXPECT_FALSE(layer->isDismissing());
    runFor(0.32);
    EXPECT_FALSE(layer->isShowing());
    EXPECT_EQ(layer->getMask()->getOpacity(), PickGiftBoxLayer::kMaskOpacity);
    // Retained because the finished dismiss removes the layer while the test still reads it.
    layer->retain();
    layer->dismiss();
    // The repeated dismiss adds nothing, and the fade-out ends between 0.1 and 0.25 s.
    layer->dismiss();
    runFor(0.1);
    EXPECT_TRUE(layer->isDismissing());
    EXPECT_EQ(layer->getParent(), screen);
    runFor(0.15);
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_FALSE(layer->isDismissing());
    layer->release();
}

class PickGiftBoxLayerPictureTest : public PickGiftBoxLayerTest {
protected:
    void SetUp() override {
        drawing = true;
        PickGiftBoxLayerTest::SetUp();
        // Drawing every frame is slow; coarse steps are enough for a picture.
        director->setClock([] { return kPictureStep; });
    }
    void runPictureFor(double seconds) { step(static_cast<int>(std::ceil(seconds / kPictureStep))); }

    static constexpr float kPictureStep = 1.0f / 30.0f;
};

TEST_F(PickGiftBoxLayerPictureTest, Screenshot) {
    showPicker();
    runPictureFor(0.5);
    screenshot("pick_gift_box");
}

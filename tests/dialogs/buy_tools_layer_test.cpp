/*
 * Tests the buy-tools dialog that sells one prop in packs of 1, 3 and 9 for gold. The dialog is
 * built for a prop type, is given a RecordingBuyer as its delegate and is shown on the fixture's
 * scene. The delegate's calls come back as strings: "get gold" when gold runs short, or "bought"
 * followed by the prop type. The tests check the cells' contents and prices, the purchase at
 * exactly the price and at one less, ignored input during the entry, closing with its sheet
 * unloading, the gold button following the banner and the Portuguese badge offset.
 */
#include <string>
#include <vector>

#include "dialogs/buy/BuyToolCellNode.h"
#include "dialogs/buy/BuyToolsLayer.h"
#include "game/layout/PhoneValue.h"
#include "game/records/PropData.h"
#include "guide_dialog_fixture.h"
#include "quoveras/buttons/MenuItemNormalSprite.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"

USING_NS_CC;

namespace {

// Turns each delegate callback into a string, so a test can compare the whole sequence of calls at
// once.
class RecordingBuyer : public BuyToolsLayerDelegate {
public:
    void buyToolsLayerGetGoldAction() override { calls.push_back("get gold"); }
    void buyToolsLayerDidBuyProp(int propType) override {
        calls.push_back("bought " + std::to_string(propType));
    }
    std::vector<std::string> calls;
};

class BuyToolsLayerTest : public GuideDialogTest {
protected:
    // Entering from the top takes 0.45 s.
    static constexpr double kEntry = 0.5;

    void SetUp() override {
        GuideDialogTest::SetUp();
        // The bottom layer's sheet is added after the base SetUp, before any test builds a dialog.
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Game/BottomLayer/BottomLayer.plist");
    }

    // open does not run the entry. Tests that tap run kEntry first, and the entry test
    // deliberately does not.
    BuyToolsLayer* open(int propType) {
        BuyToolsLayer* dialog = BuyToolsLayer::create(propType);
        dialog->setDelegate(&recorder);
        dialog->setTag(BuyToolsLayer::kTag);
        dialog->show(scene, BuyToolsLayer::kZOrder);
        return dialog;
    }
    static BuyToolCellNode* cell(BuyToolsLayer* dialog, int index) {
        return static_cast<BuyToolCellNode*>(dialog->getCells()->getObjectAtIndex(index));
    }
    // Adds the difference between the target and the current gold. From 40, setGold(1234) adds
    // 1194.
    static void setGold(int gold) { user()->addGold(gold - user()->getGold()); }

    RecordingBuyer recorder;
};

TEST_F(BuyToolsLayerTest, ThreeOffersOfOneThreeAndNinePiecesAtTheConfiguredPrices) {
    BuyToolsLayer* dialog = open(kPropRocket);
    PropData* prop = user()->getPropData(kPropRocket);
    ASSERT_EQ(dialog->getCells()->count(), 3u);
    const int counts[] = {1, 3, 9};
    const int prices[] = {prop->getPrice(), prop->getPrice3(), prop->getPrice9()};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cell(dialog, i)->getIndex(), i);
        EXPECT_EQ(cell(dialog, i)->getCount(), counts[i]);
        EXPECT_EQ(cell(dialog, i)->getPrice(), prices[i]);
        EXPECT_GT(prices[i], 0);
        EXPECT_EQ(cell(dialog, i)->getPriceLabel()->getString(), std::to_string(prices[i]));
        EXPECT_EQ(cell(dialog, i)->getCountLabel()->getString(),
                  std::string("X").append(std::to_string(counts[i])));
        EXPECT_EQ(cell(dialog, i)->getButton()->getTag(), i);
        // Badges appear only on cells 1 and 2, the 3-piece and 9-piece packs.
        EXPECT_EQ(cell(dialog, i)->getBadge() != nullptr, i > 0) << "only the packs carry a discount";
    }
    // Each pack must cost less than buying its pieces one at a time.
    EXPECT_LT(prices[1], 3 * prices[0]);
    EXPECT_LT(prices[2], 9 * prices[0]);
}

TEST_F(BuyToolsLayerTest, GoldEqualToThePriceBuysAndOneLessAsksForGold) {
    BuyToolsLayer* dialog = open(kPropBomb);
    runFor(kEntry);
    BuyToolCellNode* nine = cell(dialog, 2);
    const int before = user()->getPropCount(kPropBomb);

    // Boundary check: at one gold short, only gold is asked for and nothing changes. At exactly
    // the price, the buy spends all the gold and adds nine bombs.
    setGold(nine->getPrice() - 1);
    tap(nine->getButton());
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"get gold"});
    EXPECT_EQ(user()->getGold(), nine->getPrice() - 1);
    EXPECT_EQ(user()->getPropCount(kPropBomb), before);

    recorder.calls.clear();
    setGold(nine->getPrice());
    tap(nine->getButton());
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"bought 4"});
    EXPECT_EQ(user()->getGold(), 0);
    EXPECT_EQ(user()->getPropCount(kPropBomb), before + 9);
    EXPECT_EQ(dialog->getGoldLabel()->getString(), "0") << "the new amount shows before the dialog leaves";
}

TEST_F(BuyToolsLayerTest, TapsDuringTheEntryAreIgnored) {
    BuyToolsLayer* dialog = open(kPropShuffle);
    setGold(1000);
    // Two frames leave the entry running. Both the tap and a direct buyAction are ignored, and no
    // gold is spent.
    step(2);
    tap(cell(dialog, 0)->getButton());
    dialog->buyAction(cell(dialog, 0)->getButton());
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(user()->getGold(), 1000);
}

TEST_F(BuyToolsLayerTest, GoldButtonAsksForGoldAndTheCloseButtonDismissesAndUnloads) {
    // The pointer counts touches that reach the scene below. The tap at (10, 10) on empty space
    // must not reach it.
    int* below = countTouchesBelow();
    BuyToolsLayer* dialog = open(kPropMagicFish);
    runFor(kEntry);
    tap(dialog->getGoldButton());
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"get gold"});
    tap(Vec2(10, 10));
    EXPECT_EQ(*below, 0);

    // The close button sits near the content's top-right corner, offset by phoneValue(34) and
    // phoneValue(32).
    const Size size = dialog->getContentSizeValue();
    tap(dialog->getContent()->convertToWorldSpace(
        Vec2(size.width - phoneValue(34), size.height - phoneValue(32))));
    runFor(kEntry);
    EXPECT_EQ(scene->getChildByTag(BuyToolsLayer::kTag), nullptr);
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("BuyToolsLayer/offBG.png"), nullptr);
}

TEST_F(BuyToolsLayerTest, AnUnknownPropShowsNoOffers) {
    // 7 matches no prop, so no cells are built, though the gold button still is.
    BuyToolsLayer* dialog = open(7);
    EXPECT_EQ(dialog->getCells()->count(), 0u);
    EXPECT_NE(dialog->getGoldButton(), nullptr);
}

// Where it lies over the play screen's gold is checked on the play screen.
TEST_F(BuyToolsLayerTest, GoldButtonFollowsTheBanner) {
    BuyToolsLayer* dialog = open(kPropShuffle);
    const float top = dialog->getGoldButton()->getPositionY();
    // setBanner returns the banner's height. The gold button moves down by that much within
    // kBannerMoveTime plus one step.
    const float banner = setBanner(true);
    ASSERT_GT(banner, 0);
    dialog->bannerMoved();
    runFor(BuyToolsLayer::kBannerMoveTime + kStep);
    EXPECT_NEAR(dialog->getGoldButton()->getPositionY(), top - banner, 0.01);
}

TEST_F(BuyToolsLayerTest, PortugueseDiscountTextSitsHigher) {
    // Measures the badge text's height above the badge's centre in a dialog that is built but
    // never shown. Portuguese sits 4 points higher than English.
    auto lift = [](int language) {
        quoveras::setCurrentLanguageCode(language);
        BuyToolsLayer* dialog = BuyToolsLayer::create(kPropRocket);
        Sprite* badge = cell(dialog, 1)->getBadge();
        return cell(dialog, 1)->getBadgeText()->getPositionY() - badge->getContentSize().height / 2;
    };
    EXPECT_FLOAT_EQ(lift(quoveras::kLanguagePt) - lift(quoveras::kLanguageEn), 4);
}

TEST_F(BuyToolsLayerTest, Screenshot) {
    setGold(1234);
    open(kPropMagicFish);
    runFor(kEntry + 0.5);
    screenshot("buy_tools");
}

} // namespace

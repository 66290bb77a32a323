/*
 * Checks LanguageLayer, the picker of seven language rows in two columns with a tick on the
 * language in use. open sets the language before building the layer, shows it and waits out its
 * entry; rows are found as the menu's children tagged by index. Tapping a row switches the
 * language at once and posts the change notice. Closing posts the dismiss notice only when the
 * language differs from the one the layer opened with. NotificationLog records the two notice
 * names in order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cocos2d.h"
#include "dialogs/history_screen_fixture.h"
#include "dialogs/language/LanguageCell.h"
#include "dialogs/language/LanguageLayer.h"
#include "game/events/GameNotifications.h"
#include "services/bridge_fakes.h"
#include "services/localization/QVLanguage.h"
#include "services/localization/QVLanguageFitSprite.h"

USING_NS_CC;
using namespace quoveras;

namespace {

class LanguageLayerTest : public HistoryScreensTest {
protected:
    void SetUp() override {
        HistoryScreensTest::SetUp();
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("MainMenu/SettingLayer.plist");
    }
    LanguageLayer* open(int language) {
        // The language is set before create, so the rows and the tick are built for it.
        setCurrentLanguageCode(language);
        LanguageLayer* layer = LanguageLayer::create();
        layer->setTag(LanguageLayer::kTag);
        layer->show(scene, 5);
        // 0.6 s lets the entry finish before any tap.
        runFor(0.6f);
        return layer;
    }
    static LanguageCell* row(LanguageLayer* layer, int index) {
        return static_cast<LanguageCell*>(layer->getMenu()->getChildByTag(index));
    }
    // The rows carrying the tick.
    static std::vector<int> ticked(LanguageLayer* layer) {
        std::vector<int> rows;
        for (int i = 0; i < LanguageLayer::kRowCount; ++i)
            if (row(layer, i)->hasCheckMark()) rows.push_back(i);
        return rows;
    }
    bool isOpen() const { return scene->getChildByTag(LanguageLayer::kTag) != nullptr; }

    // Only these two names are recorded, in the order they arrive.
    NotificationLog notifications{kNotificationLanguageLayerDidDismiss,
                                  QVLanguageFitSprite::kLanguageDidChangedNotification};
};

} // namespace

TEST_F(LanguageLayerTest, RowsOfTheLanguagesWithTheTickOnTheOneInUse) {
    LanguageLayer* layer = open(kLanguageEn);
    const int codes[] = {kLanguageEn, kLanguageZh, kLanguageRu, kLanguageVi,
                         kLanguageId, kLanguagePt, kLanguageTh};
    for (int i = 0; i < LanguageLayer::kRowCount; ++i)
        EXPECT_EQ(row(layer, i)->getLanguageCode(), codes[i]);
    EXPECT_EQ(ticked(layer), std::vector<int>{0});
    // Two columns: English and Chinese side by side, Thai alone below.
    EXPECT_FLOAT_EQ(row(layer, 0)->getPositionY(), row(layer, 1)->getPositionY());
    EXPECT_LT(row(layer, 0)->getPositionX(), row(layer, 1)->getPositionX());
    EXPECT_FLOAT_EQ(row(layer, 6)->getPositionX(), row(layer, 0)->getPositionX());
    screenshot("language_layer");
}

TEST_F(LanguageLayerTest, ChoosingALanguageSwitchesAtOnceAndClosingTellsTheScreen) {
    LanguageLayer* layer = open(kLanguageEn);
    // Row 2 holds Russian, per the order of the codes checked in the first test.
    tap(row(layer, 2));
    EXPECT_EQ(getCurrentLanguageCode(), kLanguageRu);
    EXPECT_EQ(ticked(layer), std::vector<int>{2});
    EXPECT_EQ(notifications.received,
              std::vector<std::string>{QVLanguageFitSprite::kLanguageDidChangedNotification});
    layer->close();
    // The second close is ignored, so only one dismiss notice follows the change notice.
    layer->close();
    runFor(0.6f);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(notifications.received.back(), kNotificationLanguageLayerDidDismiss);
    EXPECT_EQ(notifications.received.size(), 2u);
}

TEST_F(LanguageLayerTest, SameLanguageOrChangingBackPostsNoDismissNotice) {
    LanguageLayer* layer = open(kLanguageEn);
    // Tapping the language already in use posts nothing.
    tap(row(layer, 0));
    EXPECT_TRUE(notifications.received.empty());
    tap(row(layer, 3));
    tap(row(layer, 0));
    EXPECT_EQ(getCurrentLanguageCode(), kLanguageEn);
    layer->close();
    runFor(0.6f);
    // There are two change notices and no dismiss notice, because the language at close is the one
    // the layer opened with.
    EXPECT_EQ(notifications.received.size(), 2u);
    EXPECT_EQ(notifications.received.back(), QVLanguageFitSprite::kLanguageDidChangedNotification);
}

TEST_F(LanguageLayerTest, ChineseRowFollowsTheScriptAndGermanHasNoTick) {
    EXPECT_EQ(row(open(kLanguageZht), 1)->getLanguageCode(), kLanguageZht);
    LanguageLayer* traditional = static_cast<LanguageLayer*>(scene->getChildByTag(LanguageLayer::kTag));
    EXPECT_EQ(ticked(traditional), std::vector<int>{1});
    // Closed before the next open, since both layers are found by the same tag.
    traditional->dismiss(false);

    LanguageLayer* layer = open(kLanguageDe);
    // German has no row, so row 1 shows simplified Chinese and nothing is ticked until a row is
    // chosen.
    EXPECT_EQ(row(layer, 1)->getLanguageCode(), kLanguageZh);
    EXPECT_TRUE(ticked(layer).empty());
    tap(row(layer, 5));
    EXPECT_EQ(getCurrentLanguageCode(), kLanguagePt);
    EXPECT_EQ(ticked(layer), std::vector<int>{5});
}

TEST(LanguageLayerRows, EveryCodeHasARow) {
    // Pairs of code and row: codes 2 and 3 share row 1, and codes 0, 8 and 42 also give row 0.
    const std::vector<std::pair<int, int>> rows = {{1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 3}, {6, 6},
                                                   {7, 5}, {8, 0}, {9, 4}, {0, 0}, {42, 0}};
    for (auto [code, row] : rows)
        EXPECT_EQ(LanguageLayer::cellTagForLanguage(code), row) << code;
}

/*
 * Tests the main menu layer on a scene the fixture runs frame by frame. MenuPlatform records
 * rate-page opens and answers the region check with a value a test sets. veteranPlayer marks the
 * gift and every tutorial as done, so arrival shows no dialog unless a test clears a flag.
 * gameInProgress and addHistoryGame set a saved game or a history entry before openMenu replaces
 * the running scene and returns the new menu. Tests then drive buttons, notifications, platform
 * answers, the back key and banner events, and check enabled states, dialogs found by tag, label
 * text and positions, and the save file. TearDown restores English for later tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "dialogs/guide/GuideLayer.h"
#include "dialogs/language/LanguageLayer.h"
#include "dialogs/mystery/MysteryBoxLayer.h"
#include "dialogs/newuser/NewUserLayer.h"
#include "dialogs/settings/SettingLayer.h"
#include "dialogs/store_spin_fixture.h"
#include "dialogs/yesno/QVAlertLayer.h"
#include "game/events/GameNotifications.h"
#include "game/model/QVGameData.h"
#include "game/records/DataSource.h"
#include "game/records/QVAppInfo.h"
#include "quoveras/buttons/MenuItemNormalSprite.h"
#include "quoveras/buttons/QVMenuItemSprite.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "screens/history/HistoryRecordLayer.h"
#include "screens/mainmenu/MainMenuLayer.h"
#include "screens/play/GameLayer.h"
#include "services/localization/QVLanguageFitSprite.h"

USING_NS_CC;

namespace {

// The platform with the rate page and the region a test chooses.
class MenuPlatform : public RecordingPlatform {
public:
    // Logged like the base platform's other calls, so tests count "openRateUrl" among the taken
    // calls.
    void openRateUrl() override { calls.push_back("openRateUrl"); }
    bool isEuropeanUnionRegion() override { return europeanUnion; }
    // Off by default; only the privacy test switches it on.
    bool europeanUnion = false;
};

// The first digit label found below node, depth first.
quoveras::QVLabelSpriteFrame* findDigits(Node* node) {
    // Each child is checked before its own children, so a label directly under node wins over one
    // deeper in an earlier child; no label gives nullptr.
    for (Node* child : node->getChildren()) {
        if (auto* label = dynamic_cast<quoveras::QVLabelSpriteFrame*>(child)) return label;
        if (auto* found = findDigits(child)) return found;
    }
    return nullptr;
}

class MainMenuLayerTest : public StoreSpinScreenTest {
protected:
    // The language a test chose would stay for the program's later tests, which read English.
    void TearDown() override {
        quoveras::setCurrentLanguageCode(quoveras::kLanguageEn);
        StoreSpinScreenTest::TearDown();
    }

    // The records of a player who has claimed the welcome gift and seen every tutorial.
    void veteranPlayer() {
        user()->setDidRewardsGoldOfNewUser(true);
        user()->setDidGuideRoulette(true);
        user()->setDidGuideMysteryBox(true);
        user()->setDidGuideHistoryRecord(true);
    }

    QVGameData* gameInProgress(int stage) {
        QVGameData* game = QVGameData::create();
        // A board is generated at the record's starting stage before the loop advances it.
        game->generateBoard(1, game->getStage(), 0);
        // A target at or below the current stage makes no nextStage call.
        while (game->getStage() < stage)
            game->nextStage(1);
        // The fixed score of 1200 applies to every game this helper makes.
        game->setScore(1200);
        user()->setCurrentGame(game);
        return game;
    }

    void addHistoryGame() {
        gameInProgress(1);
        // Saved to the history and then cleared as the current game, so only the history holds it.
        user()->saveCurrentGameToHistory();
        user()->setCurrentGame(nullptr);
    }

    // Replaces the running scene by the menu; it has arrived after two frames.
    MainMenuLayer* openMenu(bool showInterstitial = false) {
        Scene* menuScene = MainMenuLayer::scene(showInterstitial);
        director->replaceScene(menuScene);
        step(2);
        // Assumes the menu layer is the scene's first child; the cast is unchecked.
        return static_cast<MainMenuLayer*>(menuScene->getChildren().at(0));
    }

    // Looks only at direct children of the running scene, not deeper nodes.
    static bool runningSceneHas(const std::function<bool(Node*)>& test) {
        for (Node* child : Director::getInstance()->getRunningScene()->getChildren())
            if (test(child)) return true;
        return false;
    }

    MenuPlatform menuPlatform;
};

TEST_F(MainMenuLayerTest, ButtonsFollowTheSavedGameAndTheHistory) {
    veteranPlayer();
    MainMenuLayer* menu = openMenu();
    EXPECT_FALSE(menu->getContinueItem()->isEnabled());
    EXPECT_FALSE(menu->getHistoryItem()->isEnabled());
    EXPECT_FALSE(menu->getMenu()->isEnabled()) << "disabled while entering";
    // The menu stays disabled until its entrance finishes, here within 2.1 seconds.
    runFor(2.1);
    EXPECT_TRUE(menu->getMenu()->isEnabled());
    EXPECT_EQ(menu->getNewGameItem()->getOpacity(), 255);

    // With an empty history the call is expected not to start leaving the menu.
    menu->gotoHistoryRecords();
    EXPECT_FALSE(menu->getIsLeaving()) << "an empty history is never entered";

    addHistoryGame();
    gameInProgress(3);
    menu = openMenu();
    EXPECT_TRUE(menu->getContinueItem()->isEnabled());
    EXPECT_TRUE(menu->getHistoryItem()->isEnabled());
    // The best-score label shows the stored high score as plain digits.
    EXPECT_EQ(std::string(menu->getHighScoreLabel()->getString()), std::to_string(user()->getHighScore()));
}

TEST_F(MainMenuLayerTest, MysteryBoxButtonShowsTheLevelThatOpensTheNextBox) {
    veteranPlayer();
    MainMenuLayer* menu = openMenu();
    ASSERT_NE(menu->getMysteryBoxLockItem(), nullptr) << "a new player's box is locked";
    EXPECT_EQ(menu->getMysteryBoxOpenItem(), nullptr);
    // The locked button is expected to show 5 before any game, and 10 after the box at stage 6 is
    // taken.
    EXPECT_EQ(findDigits(menu->getMysteryBoxLockItem())->getString(), "5");

    gameInProgress(6);
    menu = openMenu();
    ASSERT_NE(menu->getMysteryBoxOpenItem(), nullptr) << "stage 6 makes a box available";
    EXPECT_TRUE(menu->getMysteryBoxOpenItem()->isVisible());
    EXPECT_FALSE(user()->getDidGainMysteryBox());
    EXPECT_EQ(user()->getLevelForMysteryBox(), 6);

    // The box is taken: the dialog's closing notice turns the button back to its locked look.
    user()->setDidGainMysteryBox(true);
    // Posted as the box dialog does on closing; the menu rereads the box state and swaps the
    // buttons.
    __NotificationCenter::getInstance()->postNotification("NotificationCheckMysteryBox");
    ASSERT_NE(menu->getMysteryBoxLockItem(), nullptr);
    EXPECT_TRUE(menu->getMysteryBoxLockItem()->isVisible());
    EXPECT_FALSE(menu->getMysteryBoxOpenItem()->isVisible());
    EXPECT_EQ(menu->getMysteryBoxLockItem()->getOpacity(), 255);
    EXPECT_EQ(findDigits(menu->getMysteryBoxLockItem())->getString(), "10");
}

TEST_F(MainMenuLayerTest, TheGoldOfTheMysteryBoxShowsOnTheMenuWhenTheBoxCloses) {
    veteranPlayer();
    user()->addGold(50);
    gameInProgress(6);
    MainMenuLayer* menu = openMenu();
    runFor(2.1);
    tap(menu->getMysteryBoxOpenItem());
    auto* box = dynamic_cast<MysteryBoxLayer*>(menu->getChildByTag(MysteryBoxLayer::kTag));
    ASSERT_NE(box, nullptr);
    runFor(1.0);
    tap(box->getOpenButton());
    // Gold is read right after opening, since the test expects it paid then and unchanged by the
    // claim.
    const int gold = user()->getGold();
    EXPECT_GT(gold, 50) << "opening pays at once";
    runFor(2.6);
    tap(box->getClaimButton());
    // Steps up to 600 frames, stopping as soon as the box dialog has left the menu.
    for (int i = 0; i < 10 * 60 && menu->getChildByTag(MysteryBoxLayer::kTag); ++i)
        step();
    ASSERT_EQ(menu->getChildByTag(MysteryBoxLayer::kTag), nullptr);
    EXPECT_EQ(menu->getGoldLabel()->getString(), std::to_string(gold));
    EXPECT_EQ(user()->getGold(), gold);
}

TEST_F(MainMenuLayerTest, ArrivalOffersTheGiftOrOneTutorialAndNoInterstitialWithThem) {
    struct Case {
        const char* name;
        bool giftGiven;
        bool withHistory;
        bool rouletteGuided;
        int guideType; // 0: none
        bool gift;
    };
    // The gift comes first and stops any tutorial; otherwise the history tutorial when there is a
    // history, the lucky-spin one when the roulette is not guided, and the mystery-box one last.
    const Case cases[] = {
        {"first launch", false, true, false, 0, true},
        {"history tutorial", true, true, false, GuideLayer::kGuideHistoryRecord, false},
        {"lucky-spin tutorial", true, false, false, GuideLayer::kGuideLuckySpin, false},
        {"mystery-box tutorial", true, false, true, GuideLayer::kGuideMysteryBox, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user()->setDidRewardsGoldOfNewUser(c.giftGiven);
        // Each case starts from an empty history so the previous case's game does not carry over.
        user()->setHistoryRecords(__Array::create());
        if (c.withHistory) addHistoryGame();
        user()->setDidGuideHistoryRecord(false);
        user()->setDidGuideRoulette(c.rouletteGuided);
        user()->setDidGuideMysteryBox(false);
        user()->setDidGainMysteryBox(false);
        menuPlatform.takeCalls();
        MainMenuLayer* menu = openMenu(true);
        EXPECT_EQ(menu->getChildByTag(NewUserLayer::kTag) != nullptr, c.gift);
        runFor(2.1);
        auto* guide = dynamic_cast<GuideLayer*>(menu->getChildByTag(GuideLayer::kTag));
        EXPECT_EQ(guide ? guide->getGuideType() : 0, c.guideType);
        // An interstitial was asked for through openMenu(true) but none is shown while a gift or
        // tutorial is due.
        EXPECT_EQ(countCalls(menuPlatform.takeCalls(), "showInterstitialAd"), 0);
        EXPECT_FALSE(menu->getShowInterstitialOnEnter());
        EXPECT_TRUE(menu->getMenu()->isEnabled());
        if (c.guideType == GuideLayer::kGuideMysteryBox) {
            EXPECT_FALSE(menu->getMysteryBoxOpenItem()->isVisible()) << "the guide shows its own box";
        }
        // A further tutorial, and for the gift case a second gift, must not add a dialog; the
        // count of guide and gift tags stays 1.
        menu->showGuide(GuideLayer::kGuideLuckySpin);
        if (c.gift) menu->showNewUserLayer();
        int dialogs = 0;
        for (Node* child : menu->getChildren())
            dialogs += child->getTag() == GuideLayer::kTag || child->getTag() == NewUserLayer::kTag;
        EXPECT_EQ(dialogs, 1) << "no second gift or tutorial";
    }
    veteranPlayer();
    // With nothing else due on arrival, the requested interstitial is shown once.
    openMenu(true);
    EXPECT_EQ(countCalls(menuPlatform.takeCalls(), "showInterstitialAd"), 1) << "asked for, nothing else due";
}

TEST_F(MainMenuLayerTest, PrivacyAcceptanceIsRecordedOnlyOutsideTheUnion) {
    veteranPlayer();
    // In the region the acceptance is not recorded; outside it the menu records it and clears the
    // first-launch flag.
    menuPlatform.europeanUnion = true;
    openMenu();
    EXPECT_FALSE(user()->getDidPrivacyPolicyAccept());
    menuPlatform.europeanUnion = false;
    openMenu();
    EXPECT_TRUE(user()->getDidPrivacyPolicyAccept());
    EXPECT_FALSE(DataSource::getInstance()->getAppInfo()->isFirstLaunch());
}

TEST_F(MainMenuLayerTest, NewGameStartsAtOnceOrAsksFirstWithAGameInProgress) {
    veteranPlayer();
    MainMenuLayer* menu = openMenu();
    runFor(2.1);
    tap(menu->getNewGameItem());
    // The first tap disables the menu, so a second tap has no effect.
    EXPECT_FALSE(menu->getMenu()->isEnabled()) << "a second press does nothing";
    // A second call to the exit animation returns 0 seconds, as the exit has already run.
    EXPECT_FLOAT_EQ(menu->playExitAnimation(), 0.0f) << "the exit runs once";
    runFor(0.6);
    EXPECT_TRUE(runningSceneHas([](Node* node) { return dynamic_cast<GameLayer*>(node) != nullptr; }));
    ASSERT_NE(user()->getCurrentGame(), nullptr);
    EXPECT_EQ(user()->getCurrentGame()->getStage(), 1);

    QVGameData* abandoned = gameInProgress(4);
    menu = openMenu();
    runFor(2.1);
    tap(menu->getNewGameItem());
    auto* question = dynamic_cast<QVAlertLayer*>(menu->getChildByTag(MainMenuLayer::kTagNewGameQuestion));
    ASSERT_NE(question, nullptr);
    runFor(0.5);
    // Answering yes abandons the saved stage-4 game, which goes into the history, and starts a new
    // one.
    tap(question->getYesItem());
    runFor(0.1);
    EXPECT_TRUE(runningSceneHas([](Node* node) { return dynamic_cast<GameLayer*>(node) != nullptr; }));
    EXPECT_NE(user()->getCurrentGame(), abandoned);
    ASSERT_GT(user()->getHistoryRecordArray()->count(), 0u);
}

TEST_F(MainMenuLayerTest, ContinueWithoutASavedGameDoesNothing) {
    veteranPlayer();
    MainMenuLayer* menu = openMenu();
    runFor(2.1);
    // No saved game exists, so the menu neither leaves nor changes scene.
    menu->onContinue(nullptr);
    runFor(0.6);
    EXPECT_FALSE(menu->getIsLeaving());
    EXPECT_EQ(menu->getScene(), director->getRunningScene());
}

TEST_F(MainMenuLayerTest, BackKeyClosesTheTopDialogElseSaves) {
    veteranPlayer();
    MainMenuLayer* menu = openMenu();
    runFor(2.1);
    const std::string saveFile = DataSource::getFilePath();
    struct Case {
        const char* name;
        std::function<void()> open;
        int tag;
    };
    const Case cases[] = {{"settings", [menu] { menu->onSetting(nullptr); }, SettingLayer::kTag},
                          {"languages", [menu] { menu->settingLayerLanguageAction(); }, LanguageLayer::kTag}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        runFor(0.6);
        ASSERT_NE(menu->getChildByTag(c.tag), nullptr);
        // No earlier save is still on its way to the disk.
        DataSource::finishWrites();
        std::filesystem::remove(saveFile);
        // The back key only closes the top dialog here; the save file is expected to stay absent.
        pressBack();
        runFor(1.0);
        EXPECT_EQ(menu->getChildByTag(c.tag), nullptr) << "the key reached the dialog";
        EXPECT_FALSE(std::filesystem::exists(saveFile)) << "and stopped there";
    }
    // With no dialog left, the back key writes the save.
    pressBack();
    EXPECT_TRUE(std::filesystem::exists(saveFile));
}

TEST_F(MainMenuLayerTest, LanguageChoiceOpensOnce) {
    veteranPlayer();
    MainMenuLayer* menu = openMenu();
    menu->settingLayerLanguageAction();
    // The second request finds the language dialog open and adds none.
    menu->settingLayerLanguageAction();
    int open = 0;
    for (Node* child : menu->getChildren())
        open += dynamic_cast<LanguageLayer*>(child) != nullptr;
    EXPECT_EQ(open, 1);
    EXPECT_NE(dynamic_cast<LanguageLayer*>(menu->getChildByTag(LanguageLayer::kTag)), nullptr);
}

TEST_F(MainMenuLayerTest, HistoryGuideLeadsToTheHistoryOfRecords) {
    veteranPlayer();
    addHistoryGame();
    user()->setDidGuideHistoryRecord(false);
    MainMenuLayer* menu = openMenu();
    runFor(1.1);
    ASSERT_NE(menu->getChildByTag(GuideLayer::kTag), nullptr);
    // The guide's action leaves the menu for the history screen, which is on the running scene 0.6
    // seconds later.
    menu->guideLayerHistoryRecordAction();
    EXPECT_TRUE(menu->getIsLeaving());
    runFor(0.6);
    EXPECT_TRUE(
        runningSceneHas([](Node* node) { return dynamic_cast<HistoryRecordLayer*>(node) != nullptr; }));
}

TEST_F(MainMenuLayerTest, RateButtonOfTheSettingsOpensTheStorePageEveryTime) {
    veteranPlayer();
    MainMenuLayer* menu = openMenu();
    menuPlatform.takeCalls();
    for (int press = 0; press < 2; ++press) {
        // Each press opens the rate page once and marks the app rated; no rate-us dialog is left
        // on the menu.
        menu->settingLayerRateUsAction();
        EXPECT_EQ(countCalls(menuPlatform.takeCalls(), "openRateUrl"), 1);
        EXPECT_TRUE(DataSource::getInstance()->getAppInfo()->isRated());
    }
    EXPECT_EQ(menu->getChildByTag(MainMenuLayer::kTagRateUs), nullptr);
}

TEST_F(MainMenuLayerTest, AfterALanguageChangeTheDigitsStandRightOfTheNewTitle) {
    veteranPlayer();
    MainMenuLayer* menu = openMenu();
    quoveras::setCurrentLanguageCode(quoveras::kLanguageRu);
    // The change notice and the language dialog's dismissal are both posted, as after a real
    // choice in the dialog.
    __NotificationCenter::getInstance()->postNotification(
        QVLanguageFitSprite::kLanguageDidChangedNotification);
    __NotificationCenter::getInstance()->postNotification(kNotificationLanguageLayerDidDismiss);
    QVLanguageFitSprite* title = menu->getHighScoreTitle();
    // The digits stand 4 / kArtScale to the right of the title's right edge.
    EXPECT_NEAR(menu->getHighScoreLabel()->getPositionX(),
                title->getPositionX() + title->getContentSize().width + 4 / kArtScale, 0.01);
    ASSERT_NE(menu->getMysteryBoxLockItem(), nullptr);
    EXPECT_TRUE(menu->getMysteryBoxLockItem()->isVisible());
}

TEST_F(MainMenuLayerTest, GiftCoinsFlyToTheGoldBarAndTheLabelChangesWhenTheyHaveLanded) {
    // No veteranPlayer here, so this first visit shows the welcome gift.
    MainMenuLayer* menu = openMenu();
    ASSERT_NE(menu->getChildByTag(NewUserLayer::kTag), nullptr);
    const std::string before = menu->getGoldLabel()->getString();
    // The gift's gold is already in the user's total, while the label still shows the old amount.
    ASSERT_NE(before, std::to_string(user()->getGold())) << "the gift was credited when it was built";
    NotificationLog announced({kNotificationDidGetMagicFish});
    menu->newUserLayerDidClaimGold(Vec2(240, 400));
    runFor(0.5);
    // Half a second in, the coins are still flying; the label and the notification wait until they
    // land.
    EXPECT_EQ(menu->getGoldLabel()->getString(), before);
    EXPECT_TRUE(announced.received.empty());
    runFor(3.0);
    EXPECT_EQ(menu->getGoldLabel()->getString(), std::to_string(user()->getGold()));
    EXPECT_EQ(announced.received.size(), 1u) << "announced as every reward is, once it has landed";
    auto* open = dynamic_cast<NewUserLayer*>(menu->getChildByTag(NewUserLayer::kTag));
    EXPECT_TRUE(!open || open->isDismissing()) << "the listener closes the gift";
}

TEST_F(MainMenuLayerTest, LuckySpinRedPointOnlyWithAVideoAndRecheckedAfterOne) {
    veteranPlayer();
    // The red point reflects the platform's answer, checked about once a second in this test.
    menuPlatform.answer = false;
    MainMenuLayer* menu = openMenu();
    runFor(3.1);
    EXPECT_EQ(menu->getLuckySpinRedPoint(), nullptr);
    menuPlatform.answer = true;
    runFor(1.1);
    ASSERT_NE(menu->getLuckySpinRedPoint(), nullptr);
    EXPECT_TRUE(menu->getLuckySpinRedPoint()->isVisible());
    menuPlatform.answer = false;
    runFor(1.1);
    // After a yes the answer is not asked again until a video is dismissed, so the point stays
    // visible.
    EXPECT_TRUE(menu->getLuckySpinRedPoint()->isVisible()) << "examined once until a video is dismissed";
    NativeBridge::onVideoAdDidDismiss(0);
    runFor(1.1);
    EXPECT_FALSE(menu->getLuckySpinRedPoint()->isVisible());
}

TEST_F(MainMenuLayerTest, ABannerMovesTheTopAndTheMainButtonsDown) {
    veteranPlayer();
    MainMenuLayer* menu = openMenu();
    runFor(2.1);
    const float buttonY = menu->getNewGameItem()->getPositionY();
    const float goldY = menu->getGoldItem()->getPositionY();
    menuPlatform.bannerDisplayed = true;
    NativeBridge::updateBannerOverlap(0, 100);
    // The height the bridge reports after the overlap update is what both moves are measured
    // against.
    const float banner = NativeBridge::getBannerHeight();
    ASSERT_GT(banner, 0.0f);
    NativeBridge::postWillShowBannerAd();
    runFor(0.55);
    // The main buttons move down half the banner height and the gold item the full height.
    EXPECT_NEAR(menu->getNewGameItem()->getPositionY(), buttonY - banner / 2, 0.01);
    EXPECT_NEAR(menu->getGoldItem()->getPositionY(), goldY - banner, 0.01);
}

// The sprite of frameName among node's children.
Node* childShowing(Node* node, const char* frameName) {
    // Frames are compared by pointer; an uncached frame name gives nullptr and no child matches.
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    for (Node* child : node->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (frame && sprite && sprite->getSpriteFrame() == frame) return child;
    }
    return nullptr;
}

TEST_F(MainMenuLayerTest, AnyGoldAndBestScoreKeepToTheirPlatesClearOfTheirNeighbours) {
    veteranPlayer();
    // Cases at this value check that the labels still fit, drawn smaller.
    constexpr int kMost = 1000000000; // the most gold and score a save holds
    struct Case {
        int language;
        int gold;
        int score;
        bool fullSize;
    };
    const Case cases[] = {{quoveras::kLanguageEn, 1280, 123450, true},
                          {quoveras::kLanguageRu, 1280, 15725, true},
                          {quoveras::kLanguageEn, kMost, kMost, false},
                          {quoveras::kLanguageRu, kMost, kMost, false}};
    const float windowWidth = Director::getInstance()->getWinSize().width;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + " " + std::to_string(c.score));
        quoveras::setCurrentLanguageCode(c.language);
        // Adds the difference, which can be negative, so the user holds exactly c.gold.
        user()->addGold(c.gold - user()->getGold());
        user()->setHighScore(c.score);
        MainMenuLayer* menu = openMenu();

        quoveras::QVLabelSpriteFrame* gold = menu->getGoldLabel();
        EXPECT_EQ(gold->getString(), std::to_string(c.gold));
        Node* plate = gold->getParent();
        Node* plus = childShowing(plate, "CommonResource/goldAdd.png");
        ASSERT_NE(plus, nullptr);
        // The gold digits must start right of the plus sign and end inside the plate, and the gold
        // item must stay inside the window.
        EXPECT_GT(gold->getBoundingBox().getMinX(), plus->getBoundingBox().getMaxX());
        EXPECT_LT(gold->getBoundingBox().getMaxX(), plate->getContentSize().width);
        EXPECT_LE(menu->getGoldItem()->getBoundingBox().getMaxX(), windowWidth);

        quoveras::QVLabelSpriteFrame* best = menu->getHighScoreLabel();
        EXPECT_GT(best->getBoundingBox().getMinX(), menu->getHighScoreTitle()->getBoundingBox().getMaxX());
        EXPECT_LT(best->getBoundingBox().getMaxX(), best->getParent()->getContentSize().width);
        // Only the normal-size cases keep the gold at scale 1 and the best score at scale 2.
        EXPECT_EQ(gold->getScale() == 1.0f && best->getScale() == 2.0f, c.fullSize);
    }
}

class MainMenuLayerPictureTest : public MainMenuLayerTest {
protected:
    // Sets drawFrames in the constructor, which runs before the fixture's SetUp.
    MainMenuLayerPictureTest() { drawFrames = true; }
};

TEST_F(MainMenuLayerPictureTest, ArrivedMenu) {
    veteranPlayer();
    addHistoryGame();
    user()->setHighScore(123450);
    MainMenuLayer* menu = openMenu();
    runFor(2.5);
    EXPECT_TRUE(menu->getMenu()->isEnabled());
    screenshot("main_menu");
    gameInProgress(6);
    // The second picture shows the menu in Thai with a stage-6 game in progress; the third shows
    // it in Russian with the most gold and score.
    quoveras::setCurrentLanguageCode(quoveras::kLanguageTh);
    openMenu();
    runFor(2.5);
    screenshot("main_menu_th");
    quoveras::setCurrentLanguageCode(quoveras::kLanguageRu);
    user()->addGold(1000000000 - user()->getGold());
    user()->setHighScore(1000000000);
    openMenu();
    runFor(2.5);
    screenshot("main_menu_ru_most");
}

} // namespace

#pragma once

#include <array>
#include <functional>
#include <vector>

#include "cocos2d.h"
#include "dialogs/base/DialogHost.h"
#include "dialogs/guide/GuideLayerDelegate.h"
#include "dialogs/newuser/NewUserLayer.h"
#include "dialogs/settings/SettingLayer.h"
#include "dialogs/yesno/QVAlertLayer.h"
#include "services/layers/QVAdLayer.h"

class MenuItemNormalSprite;
class QVLanguageFitSprite;
namespace quoveras {
class QVLabelSpriteFrame;
}

// The hub between the splash, the play screen and the history of records: a night scene with the
// high score, the gold bar and the buttons of the game's screens and dialogs. It fades its parts in
// when it arrives, then offers the new-player gift or one tutorial, and answers its dialogs.
class MainMenuLayer : public quoveras::QVAdLayer,
                      public QVAlertLayerDelegate,
                      public GuideLayerDelegate,
                      public SettingLayerDelegate,
                      public NewUserLayerDelgate {
public:
    // The tags on this screen of the rate-us dialog and the yes/no question; every other dialog names
    // its own (kTag).
    static constexpr int kTagRateUs = 102;
    static constexpr int kTagNewGameQuestion = 103;

    static constexpr float kExitFadeTime = 0.5f;
    static constexpr float kBannerMoveTime = 0.5f;

    static cocos2d::Scene* scene(bool showInterstitialOnEnter);
    static MainMenuLayer* create(bool showInterstitialOnEnter);
    // The history-record tutorial is due: not shown yet and the history holds a game.
    static bool needsHistoryRecordGuide();

    MainMenuLayer();
    ~MainMenuLayer() override;

    virtual bool init(bool showInterstitialOnEnter);
    void alertLayerClickedButton(QVAlertLayer* alert, int buttonTag) override;
    void settingLayerRateUsAction() override;
    void settingLayerLanguageAction() override;
    void newUserLayerDidClaimGold(cocos2d::Vec2 worldPoint) override;
    void guideLayerHistoryRecordAction() override;
    void guideLayerLuckySpinAction() override;
    void guideLayerMysteryBoxAction() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;
    void bannerAdWillShow() override;
    void bannerAdWillDismiss() override;

    void unloadResources();
    void gotoGame();
    void gotoHistoryRecords();
    void startNewGame();
    // The fade-out's length; 0 (and nothing done) once the screen is leaving.
    float playExitAnimation();
    void playEnterAnimation();
    void onEnterAnimationFinished();
    void checkMysteryBox(bool animated);
    void refreshGold();
    // Slot 1, 2 or 3: one cloud per slot crosses the sky, and a new one follows it.
    void floatCloud(int slot);
    void updateLuckySpinRedPoint();
    void layoutForBanner();
    void showGuide(int guideType);
    void showNewUserLayer();
    void showRateUsLayer();
    void onGoldFlyFinished();

    // Button callbacks.
    void onNewGame(cocos2d::Ref* sender);
    void onContinue(cocos2d::Ref* sender);
    void onHistory(cocos2d::Ref* sender);
    void onStore(cocos2d::Ref* sender);
    void onSetting(cocos2d::Ref* sender);
    void onLuckySpin(cocos2d::Ref* sender);
    void onMysteryBox(cocos2d::Ref* sender);
    void onMysteryBoxLock(cocos2d::Ref* sender);

    cocos2d::Menu* getMenu() const { return _menu; }
    MenuItemNormalSprite* getNewGameItem() const { return _newGameItem; }
    MenuItemNormalSprite* getContinueItem() const { return _continueItem; }
    MenuItemNormalSprite* getHistoryItem() const { return _historyItem; }
    MenuItemNormalSprite* getGoldItem() const { return _goldItem; }
    MenuItemNormalSprite* getStoreItem() const { return _storeItem; }
    MenuItemNormalSprite* getSettingItem() const { return _settingItem; }
    MenuItemNormalSprite* getLuckySpinItem() const { return _luckySpinItem; }
    MenuItemNormalSprite* getMysteryBoxOpenItem() const { return _mysteryBoxOpenItem; }
    MenuItemNormalSprite* getMysteryBoxLockItem() const { return _mysteryBoxLockItem; }
    quoveras::QVLabelSpriteFrame* getHighScoreLabel() const { return _highScoreLabel; }
    QVLanguageFitSprite* getHighScoreTitle() const { return _highScoreTitle; }
    quoveras::QVLabelSpriteFrame* getGoldLabel() const { return _goldLabel; }
    cocos2d::Sprite* getHighScoreBoard() const { return _highScoreBoard; }
    cocos2d::Sprite* getLogo() const { return _logo; }
    cocos2d::Sprite* getMoon() const { return _moon; }
    cocos2d::Sprite* getHouse() const { return _house; }
    cocos2d::Sprite* getLuckySpinRedPoint() const { return _luckySpinRedPoint; }
    cocos2d::Sprite* getCloud(int slot) const { return _clouds[slot - 1]; }
    bool getShowInterstitialOnEnter() const { return _showInterstitialOnEnter; }
    bool getGuidesEnabled() const { return _guidesEnabled; }
    bool getIsEntering() const { return _isEntering; }
    bool getIsLeaving() const { return _isLeaving; }

private:
    using quoveras::QVAdLayer::init;

    // Layout values, in design units, for the running device and the banner now shown.
    static float bannerHeight();
    cocos2d::Vec2 highScoreBoardPosition() const;
    cocos2d::Vec2 goldItemPosition() const;
    cocos2d::Vec2 logoPosition() const;
    float moonY() const;
    float mainButtonY(float classes6, float class7, float class8) const;

    // What fades in after the scenery has arrived, and out again when the screen leaves.
    std::vector<cocos2d::Node*> fadingElements() const;
    void addScenery();
    void addHighScoreBoard();
    void placeHighScoreDigits();
    void addButtons();
    void addGoldItem();
    void addMainButtons();
    void addSmallButtons();
    void addLuckySpinItem();
    void addStoreItem();
    MenuItemNormalSprite* addMenuItem(cocos2d::Node* normal, cocos2d::Node* disabled,
                                      cocos2d::SEL_MenuHandler selector, const cocos2d::Vec2& position,
                                      int z);
    void showMysteryBoxOpenLook(bool animated);
    void showMysteryBoxLockLook(int level, bool animated);
    MenuItemNormalSprite* createMysteryBoxOpenItem();
    MenuItemNormalSprite* createMysteryBoxLockItem(int level);
    bool hasSavedGameInProgress() const;
    void leaveWith(const std::function<void()>& next);
    void openLuckySpin();
    void openMysteryBox();
    void tick(float dt);

    void onGoldChanged(cocos2d::Ref* sender);
    void onRatedUs(cocos2d::Ref* sender);
    void onLanguageLayerDidDismiss(cocos2d::Ref* sender);
    void onVideoAdsDidDismiss(cocos2d::Ref* sender);
    void onCheckMysteryBox(cocos2d::Ref* sender);

    cocos2d::Sprite* _highScoreBoard = nullptr;
    QVLanguageFitSprite* _highScoreTitle = nullptr;
    cocos2d::Sprite* _logo = nullptr;
    DialogHost _dialogs;
    cocos2d::Menu* _menu = nullptr;
    MenuItemNormalSprite* _newGameItem = nullptr;
    MenuItemNormalSprite* _continueItem = nullptr;
    quoveras::QVLabelSpriteFrame* _highScoreLabel = nullptr;
    MenuItemNormalSprite* _historyItem = nullptr;
    MenuItemNormalSprite* _goldItem = nullptr;
    MenuItemNormalSprite* _storeItem = nullptr;
    MenuItemNormalSprite* _mysteryBoxOpenItem = nullptr;
    MenuItemNormalSprite* _mysteryBoxLockItem = nullptr;
    MenuItemNormalSprite* _settingItem = nullptr;
    MenuItemNormalSprite* _luckySpinItem = nullptr;
    quoveras::QVLabelSpriteFrame* _goldLabel = nullptr;
    // How wide the gold digits may be on the bar.
    float _goldDigitsRoom = 0;
    cocos2d::Sprite* _star1 = nullptr;
    cocos2d::Sprite* _star2 = nullptr;
    cocos2d::Sprite* _star3 = nullptr;
    cocos2d::Sprite* _moon = nullptr;
    cocos2d::Sprite* _house = nullptr;
    cocos2d::Sprite* _mainLight = nullptr;
    std::array<cocos2d::Sprite*, 3> _clouds{};
    cocos2d::Sprite* _luckySpinRedPoint = nullptr;
    bool _showInterstitialOnEnter = true;
    bool _guidesEnabled = true;
    bool _isEntering = true;
    bool _isLeaving = false;
    bool _luckySpinRedPointChecked = false;
    bool _resourcesUnloaded = false;
};

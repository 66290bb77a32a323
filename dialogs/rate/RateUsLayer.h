#pragma once

#include <array>

#include "cocos2d.h"
#include "dialogs/base/CCLayerAlertBase.h"

class QVMenuItemSprite;

// The steps of the rating dialog: stars chosen (1 to 5, 0 for none yet), the store invitation, the
// feedback form and the thanks.
enum RateUsStep {
    kRateUsNoStar = 0,
    kRateUsFiveStars = 5,
    kRateUsStoreStep = 6,
    kRateUsFeedbackStep = 7,
    kRateUsThanksStep = 8,
};

// The in-game rating dialog. Five stars lead to an invitation to rate the game on the store; fewer
// lead to a feedback form of six tick boxes and a thank-you page. Either way the player counts as
// having rated and "NotificationDidRateUs" is posted; closing early records nothing.
class RateUsLayer : public CCLayerAlertBase {
public:
    static constexpr int kFeedbackItemCount = 6;
    // The play screen's source.
    static constexpr const char* kSourceGame = "Game";

    static RateUsLayer* create(cocos2d::__String* source);

    virtual bool initWithSource(cocos2d::__String* source);
    virtual cocos2d::__Dictionary* getStarItems() const { return _starItems; }
    virtual void setStarItems(cocos2d::__Dictionary* items);
    virtual cocos2d::__Dictionary* getFeedbackCheckItems() const { return _feedbackCheckItems; }
    virtual void setFeedbackCheckItems(cocos2d::__Dictionary* items);
    virtual cocos2d::__Dictionary* getFeedbackTextItems() const { return _feedbackTextItems; }
    virtual void setFeedbackTextItems(cocos2d::__Dictionary* items);
    virtual cocos2d::__String* getSource() const { return _source; }
    virtual void setSource(cocos2d::__String* source);

    cocos2d::Sprite* createBackground() override;
    int getMenuTouchPriority() override { return -286; }
    int getLayerTouchPriority() override { return -285; }
    void removeSelf() override;
    // Answered on the play screen; elsewhere the key closes it at once.
    BackKeyAnswer answerBackKey() override;
    // The dialog's own button menus follow the base's menu.
    void disableMenu() override;
    void enableMenu() override;

    int getStep() const { return _step; }
    bool isFeedbackChecked(int item) const { return _feedbackChecks.at(item - 1) != 0; }
    QVMenuItemSprite* getCloseButton() const { return _closeButton; }
    QVMenuItemSprite* getMainButton() const { return _mainButton; }
    cocos2d::Sprite* getTitleSprite() const { return _titleSprite; }

private:
    void loadResources();
    void unloadResources();
    void buildStarStep();
    void buildStars();
    void buildStoreStep();
    void buildFeedbackStep();
    void buildThanksStep();
    void clearStep();
    void setMenusEnabled(bool enabled);

    void starAction(cocos2d::Ref* sender);
    void mainButtonAction(cocos2d::Ref* sender);
    void closeButtonAction(cocos2d::Ref* sender);
    void feedbackItemAction(cocos2d::Ref* sender);
    void rateOnStore();
    void markRated();

    // A step's button: its picture centred on a pad, with a darker pad while pressed.
    void dressButton(QVMenuItemSprite* button, const char* frame, const cocos2d::Size& pad,
                     const cocos2d::Color4B& padColour);
    cocos2d::Sprite* addContentImage(const char* frame, const cocos2d::Vec2& anchor, const cocos2d::Vec2& at);

    std::array<cocos2d::RefPtr<cocos2d::Sprite>, 3> _hintImages;
    cocos2d::RefPtr<cocos2d::Sprite> _titleSprite;
    cocos2d::RefPtr<QVMenuItemSprite> _closeButton;
    cocos2d::RefPtr<QVMenuItemSprite> _mainButton;
    int _step = kRateUsNoStar;
    std::array<int, kFeedbackItemCount> _feedbackChecks{};
    cocos2d::RefPtr<cocos2d::ClippingNode> _clipNode;
    cocos2d::RefPtr<cocos2d::__Dictionary> _starItems;
    cocos2d::RefPtr<cocos2d::__Dictionary> _feedbackCheckItems;
    cocos2d::RefPtr<cocos2d::__Dictionary> _feedbackTextItems;
    cocos2d::RefPtr<cocos2d::__String> _source;
    cocos2d::Menu* _buttonMenu = nullptr;
    cocos2d::Menu* _feedbackMenu = nullptr;
};

#pragma once

#include "dialogs/base/CCLayerAlertBase.h"

// The language choice opened from the settings: seven rows, two by two. Picking a row switches the
// language at once (every language-fitted image follows); closing after a change posts
// "NotificationLanguageLayerDidDismiss" so the screen beneath can re-lay out.
class LanguageLayer : public CCLayerAlertBase {
public:
    static constexpr int kTag = 209;
    static constexpr int kRowCount = 7;

    static LanguageLayer* create();
    // The row showing a language code; German, which has no row, and unknown codes give row 0.
    static int cellTagForLanguage(int code);

    bool init() override;
    cocos2d::Sprite* createBackground() override;
    int getMenuTouchPriority() override { return -260; }
    int getLayerTouchPriority() override { return -259; }
    void removeSelf() override;

    // The close button's and the back key's action.
    void close();
    BackKeyAnswer answerBackKey() override;
    void onSelectLanguage(cocos2d::Ref* sender);

    int getLanguageAtOpen() const { return _languageAtOpen; }

private:
    void addTitle();
    void addCloseButton();
    void addRows();
    void onClose(cocos2d::Ref* sender);

    int _languageAtOpen = 0;
};

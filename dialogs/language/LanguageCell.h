#pragma once

#include "quoveras/buttons/QVMenuItemSprite.h"

// One row of the language choice: the language's flag and name, with a tick on the language in
// use. Languages the settings switch off are greyed and cannot be picked.
class LanguageCell : public QVMenuItemSprite {
public:
    static LanguageCell* create(cocos2d::Ref* target, cocos2d::SEL_MenuHandler selector, int languageCode);

    virtual bool init(cocos2d::Ref* target, cocos2d::SEL_MenuHandler selector, int languageCode);
    virtual int getLanguageCode() const { return _languageCode; }
    virtual void setLanguageCode(int code) { _languageCode = code; }

    // Puts the tick on this row when its language is the one in use, and takes it off otherwise.
    void updateCheckMark();
    bool hasCheckMark() const { return _checkMark != nullptr; }
    bool isLanguageEnabled() const { return _isLanguageEnabled; }

private:
    using QVMenuItemSprite::init;
    cocos2d::Node* createLook(float scale) const;

    int _languageCode = 0;
    cocos2d::Sprite* _checkMark = nullptr;
    bool _isLanguageEnabled = true;
};

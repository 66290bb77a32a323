#pragma once

#include "cocos2d.h"

// A sprite of an image drawn in the current language that follows every change of language
// ("kLanguageDidChangedNotification").
class QVLanguageFitSprite : public cocos2d::Sprite {
public:
    static constexpr const char* kLanguageDidChangedNotification = "kLanguageDidChangedNotification";

    // Null when no frame fits the base name.
    static QVLanguageFitSprite* create(const char* baseName);
    ~QVLanguageFitSprite() override;

    virtual bool initWithBaseName(const char* baseName);
    void onLanguageDidChange(cocos2d::Ref* sender);

private:
    cocos2d::__String* _baseName = nullptr;
};

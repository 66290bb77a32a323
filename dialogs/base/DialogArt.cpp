#include "dialogs/base/DialogArt.h"

#include "quoveras/resolution/QVResolutionHelper.h"
#include "services/localization/QVLanguageFitString.h"

USING_NS_CC;

float dialogArtScale() {
    constexpr float kPhoneArtScale = 1.6f;
    const int deviceClass = quoveras::QVResolutionHelper::getInstance()->getResolutionKind();
    return deviceClass >= 6 && deviceClass <= 8 ? kPhoneArtScale : 1.0f;
}

Sprite* createLanguageSprite(const char* baseName) {
    return createFrameSprite(quoveras::QVLanguageFitString::create(baseName)->getFileName());
}

Sprite* createFrameSprite(const char* frameName) {
    if (Sprite* sprite = Sprite::createWithSpriteFrameName(frameName)) return sprite;
    CCLOGERROR("dialog: no sprite frame %s", frameName);
    return Sprite::create();
}

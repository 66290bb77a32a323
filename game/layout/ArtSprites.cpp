#include "game/layout/ArtSprites.h"

#include "services/localization/QVLanguageFitString.h"

USING_NS_CC;

Sprite* frameSprite(const char* frameName) {
    if (Sprite* sprite = Sprite::createWithSpriteFrameName(frameName)) return sprite;
    return Sprite::create();
}

Sprite* languageSprite(const char* baseName) {
    return frameSprite(quoveras::QVLanguageFitString::create(baseName)->getFileName());
}

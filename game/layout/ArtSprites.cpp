/*
 * Makes sprites from loaded sprite frames, using an empty sprite when the frame is missing, and
 * scales nodes down so they fit a width.
 */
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

void fitToWidth(Node* node, float maxWidth, float fullScale) {
    const float width = node->getContentSize().width * fullScale;
    // Width 300 against maxWidth 200 at fullScale 1 gives scale 2/3. A zero width keeps fullScale
    // instead of dividing by it.
    node->setScale(width > maxWidth && width > 0 ? fullScale * maxWidth / width : fullScale);
}

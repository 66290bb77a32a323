#include "game/layout/MenuParts.h"

#include "quoveras/resolution/QVResNumber.h"
#include "quoveras/resolution/QVResolutionHelper.h"
#include "services/localization/QVLanguage.h"

USING_NS_CC;

namespace MenuParts {

bool isChinese() {
    const int code = quoveras::getCurrentLanguageCode();
    return code == quoveras::kLanguageZh || code == quoveras::kLanguageZht;
}

void tintTree(Node* node, const Color3B& colour) {
    node->setColor(colour);
    for (Node* child : node->getChildren())
        tintTree(child, colour);
}

Node* paddedFrame(const char* frameName, float pad, float scale) {
    Sprite* image = frameSprite(frameName);
    auto* node = Node::create();
    node->setCascadeOpacityEnabled(true);
    const Size size = image->getContentSize();
    node->setContentSize(Size(size.width + pad, size.height + pad));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    image->setPosition(Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    node->addChild(image);
    node->setScale(scale);
    return node;
}

float classValue(float phones, float tallPhones) {
    auto* value = quoveras::QVResNumber::create();
    value->setFloat(phones, 6);
    value->setFloat(phones, 7);
    value->setFloat(tallPhones, 8);
    return value->getFloat();
}

float phoneArtScale() {
    const int deviceClass = quoveras::QVResolutionHelper::getInstance()->getResolutionKind();
    return deviceClass >= 6 && deviceClass <= 8 ? 1.6f : 1.0f;
}

void unloadSheet(const char* plist, const char* texture) {
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plist);
    Director::getInstance()->getTextureCache()->removeTextureForKey(texture);
}

} // namespace MenuParts

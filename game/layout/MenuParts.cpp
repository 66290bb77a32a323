/*
 * Small building blocks for menu screens. Each stands alone: they share no state and need no order
 * of calls.
 */
#include "game/layout/MenuParts.h"

#include "services/localization/QVLanguage.h"

USING_NS_CC;

namespace MenuParts {

// Both Chinese language codes count, so callers pick the Chinese art for either script.
bool isChinese() {
    const int code = quoveras::getCurrentLanguageCode();
    return code == quoveras::kLanguageZh || code == quoveras::kLanguageZht;
}

// Recurses through every descendant, so each nested sprite or label of a composite button takes
// the same colour.
void tintTree(Node* node, const Color3B& colour) {
    node->setColor(colour);
    for (Node* child : node->getChildren())
        tintTree(child, colour);
}

// A 100x40 frame with pad 20 gives a 120x60 node with the image at its centre. The centre anchor
// makes the scale act about the middle.
Node* paddedFrame(const char* frameName, float pad, float scale) {
    Sprite* image = frameSprite(frameName);
    auto* node = Node::create();
    // Cascading opacity lets a fade on the returned node reach the image inside it.
    node->setCascadeOpacityEnabled(true);
    const Size size = image->getContentSize();
    node->setContentSize(Size(size.width + pad, size.height + pad));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    image->setPosition(Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    node->addChild(image);
    node->setScale(scale);
    return node;
}

// Removes the sheet's frames first, then the texture by the key it was cached under.
void unloadSheet(const char* plist, const char* texture) {
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plist);
    Director::getInstance()->getTextureCache()->removeTextureForKey(texture);
}

} // namespace MenuParts

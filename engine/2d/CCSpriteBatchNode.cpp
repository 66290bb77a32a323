/*
 * Sets up a node that holds one retained texture and a blend function for its sprite children.
 * Each factory allocates with nothrow new, initializes and autoreleases, and deletes the object
 * when initialization fails. Initialization passes the texture to setTexture, which picks the
 * blend from the texture's premultiplied-alpha flag.
 */
#include "2d/CCSpriteBatchNode.h"

#include "base/CCDirector.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"

NS_CC_BEGIN

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, ssize_t capacity) {
    auto* batch = new (std::nothrow) SpriteBatchNode();
    if (batch && batch->initWithTexture(texture, capacity)) {
        batch->autorelease();
        return batch;
    }
    delete batch;
    return nullptr;
}

SpriteBatchNode* SpriteBatchNode::create(const std::string& fileImage, ssize_t capacity) {
    auto* batch = new (std::nothrow) SpriteBatchNode();
    if (batch && batch->initWithFile(fileImage, capacity)) {
        batch->autorelease();
        return batch;
    }
    delete batch;
    return nullptr;
}

SpriteBatchNode::~SpriteBatchNode() {
    CC_SAFE_RELEASE(_texture);
}

bool SpriteBatchNode::init() {
    return initWithTexture(nullptr);
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, ssize_t) {
    if (!Node::init()) return false;
    setTexture(texture);
    return true;
}

bool SpriteBatchNode::initWithFile(const std::string& fileImage, ssize_t capacity) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    // With no texture cache, or an image the cache cannot load, initialization still succeeds and
    // leaves the node without a texture.
    return initWithTexture(cache ? cache->addImage(fileImage) : nullptr, capacity);
}

void SpriteBatchNode::setTexture(Texture2D* texture) {
    if (texture != _texture) {
        CC_SAFE_RETAIN(texture);
        CC_SAFE_RELEASE(_texture);
        _texture = texture;
    }
    // The blend is recomputed on every call, even for the same texture, so a null texture gives
    // the non-premultiplied blend.
    const bool premultiplied = _texture && _texture->hasPremultipliedAlpha();
    setBlendFunc(premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

void SpriteBatchNode::setBlendFunc(const BlendFunc& blendFunc) {
    // An unchanged blend returns early, so no visual change is marked needlessly.
    if (blendFunc == _blendFunc) return;
    _blendFunc = blendFunc;
    markVisualChange();
}

NS_CC_END

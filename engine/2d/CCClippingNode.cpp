/*
 * Clips a node's children to a window rectangle derived from its stencil. visit computes the
 * stencil's world transform and merges the window bounding boxes of the stencil and its visible
 * descendants into one rectangle. It then draws the children between pushClipRect and popClipRect.
 * The stencil is retained and kept in step with the node's enter and exit calls, but it is never
 * drawn.
 */
#include "2d/CCClippingNode.h"

#include "renderer/CCRenderer.h"

NS_CC_BEGIN

namespace {

// The window bounding box of a node's content and its visible descendants'; false when empty.
bool stencilBounds(const Node* node, const Mat4& world, const Renderer& renderer, Rect* bounds, bool found) {
    const Size& size = node->getContentSize();
    if (size.width > 0.0f && size.height > 0.0f) {
        const Rect box = renderer.windowBoundingBox(Rect(Vec2::ZERO, size), world);
        *bounds = found ? bounds->unionWithRect(box) : box;
        found = true;
    }
    for (const Node* child : node->getChildren()) {
        // Invisible children and everything under them are skipped; each level adds its own
        // node-to-parent transform.
        if (child->isVisible())
            found = stencilBounds(child, world * child->getNodeToParentTransform(), renderer, bounds, found);
    }
    return found;
}

} // namespace

ClippingNode* ClippingNode::create() {
    return create(nullptr);
}

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new (std::nothrow) ClippingNode();
    if (node && node->init(stencil)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

ClippingNode::~ClippingNode() {
    CC_SAFE_RELEASE(_stencil);
}

bool ClippingNode::init() {
    return init(nullptr);
}

bool ClippingNode::init(Node* stencil) {
    setStencil(stencil);
    return Node::init();
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil) return;
    // The old stencil leaves the stage before it is released, and the new one is retained before
    // the old one is released.
    if (_stencil && _running) _stencil->onExit();
    CC_SAFE_RETAIN(stencil);
    CC_SAFE_RELEASE(_stencil);
    _stencil = stencil;
    if (_stencil && _running) {
        _stencil->onEnter();
        if (_isTransitionFinished) _stencil->onEnterTransitionDidFinish();
    }
    markVisualChange();
}

void ClippingNode::setInverted(bool inverted) {
    if (inverted == _inverted) return;
    if (inverted)
        CCLOGERROR("ClippingNode: inverted clipping is not supported; children are drawn unclipped");
    _inverted = inverted;
    markVisualChange();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil) _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (_stencil) _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    // Exit calls go to the stencil before the node, the reverse of the order used on enter.
    if (_stencil) _stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (_stencil) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible || !hasContent()) return;
    if (_inverted || !renderer) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    if (!_stencil || !_stencil->isVisible()) return;
    // The stencil is placed relative to this node, so its world transform adds this node's
    // transform on top of the parent's.
    const Mat4 stencilWorld =
        parentTransform * getNodeToParentTransform() * _stencil->getNodeToParentTransform();
    Rect clip;
    // A stencil with no content of positive size anywhere in its visible tree draws nothing.
    if (!stencilBounds(_stencil, stencilWorld, *renderer, &clip, false)) return;
    renderer->pushClipRect(clip);
    Node::visit(renderer, parentTransform, parentFlags);
    renderer->popClipRect();
}

NS_CC_END

/*
 * Implements the scene-graph node: a tree of retained children sorted by z-order, a cached local
 * transform, colour and opacity that can cascade down the tree, enter/exit/cleanup life-cycle
 * callbacks, drawing, and scheduling and actions delegated to services taken from the director.
 * Adding a child sets its parent and arrival stamp and, if this node is running, calls onEnter on
 * it. Each frame visit folds the parent's dirty flags into this node, rebuilds the matrices that
 * need it, sorts children only when marked dirty, and draws negative-z children, then itself, then
 * the rest. The _running flag decides whether new timers and actions start paused; onEnter resumes
 * them and onExit pauses them. The dirty flags link the setters to getNodeToParentTransform and
 * processParentFlags.
 */
#include "2d/CCNode.h"

#include <algorithm>
#include <cmath>

#include "2d/CCActionManager.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCTouch.h"
#include "renderer/CCRenderer.h"

NS_CC_BEGIN

Node* Node::create() {
    // Uses nothrow new, so an allocation failure and a failed init both end in nullptr; on success
    // the node is autoreleased and the caller must retain it to keep it.
    auto* node = new (std::nothrow) Node();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

// The initialisers read _director, so it must be declared before the other three members; each
// service is retained here and released in the destructor.
Node::Node()
    : _director(Director::getInstance()), _scheduler(_director->getScheduler()),
      _actionManager(_director->getActionManager()), _eventDispatcher(_director->getEventDispatcher()) {
    _scheduler->retain();
    _actionManager->retain();
    _eventDispatcher->retain();
}

// Children get their back pointer cleared so none points at this node after it is freed; timers,
// actions and listeners are removed even if cleanup was never called.
Node::~Node() {
    CC_SAFE_RELEASE_NULL(_userObject);
    for (Node* child : _children)
        child->_parent = nullptr;
    stopAllActions();
    // A node dropped without cleanup must not leave timers pointing at freed memory.
    _scheduler->unscheduleAllForTarget(this);
    _eventDispatcher->removeEventListenersForTarget(this);
    CC_SAFE_RELEASE_NULL(_actionManager);
    CC_SAFE_RELEASE_NULL(_scheduler);
    CC_SAFE_RELEASE_NULL(_eventDispatcher);
    delete _additionalTransform;
}

// ---- tree ----

void Node::addChild(Node* child) {
    // Keeps the child's current local z-order and name.
    addChild(child, child->_localZOrder, child->_name);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child->_name);
}

// The tag overload sets only the tag, and the name overload sets only the name; setTag picks which
// one the helper applies.
void Node::addChild(Node* child, int localZOrder, int tag) {
    addChildHelper(child, localZOrder, tag, "", true);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    addChildHelper(child, localZOrder, INVALID_TAG, name, false);
}

// The assertions vanish in release builds, so the early return is what turns a null or
// already-parented child into a no-op there.
void Node::addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag) {
    CCASSERT(child != nullptr && child != this, "invalid child");
    CCASSERT(child->_parent == nullptr, "child already added; it cannot be added again");
    if (child == nullptr || child->_parent != nullptr) return;

    _children.pushBack(child);
    _reorderChildDirty = true;
    child->_localZOrder = localZOrder;
    if (setTag) {
        child->setTag(tag);
    } else {
        child->setName(name);
    }
    child->setParent(this);
    // Gives the child a fresh stamp so that among equal z-orders it sorts after the children that
    // are already present.
    child->updateOrderOfArrival();
    markVisualChange();

    // A child added to a node that is not running is entered later, by this node's own onEnter.
    if (_running) {
        child->onEnter();
        // A child added from onEnter must not see onEnterTransitionDidFinish twice.
        if (_isTransitionFinished) child->onEnterTransitionDidFinish();
    }
    // Recomputes this node's displayed colour and opacity and pushes them down, so the new child
    // picks up the parent's tint at once.
    if (_cascadeColorEnabled) updateCascadeColor();
    if (_cascadeOpacityEnabled) updateCascadeOpacity();
}

void Node::updateOrderOfArrival() {
    // A single counter shared by every node; for example, if A and then B get stamps 5 and 6 at
    // the same z-order, A is drawn first.
    _orderOfArrival = s_globalOrderOfArrival++;
}

// Linear scan that returns the first match in the current child order, which changes after each
// sort.
Node* Node::getChildByTag(int tag) const {
    CCASSERT(tag != INVALID_TAG, "invalid tag");
    for (Node* child : _children) {
        if (child->_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    CCASSERT(!name.empty(), "invalid name");
    for (Node* child : _children) {
        if (child->_name == name) return child;
    }
    return nullptr;
}

// The model-view matrix depends on the parent, so a change of parent forces it to be rebuilt.
void Node::setParent(Node* parent) {
    _parent = parent;
    _transformDirty = _transformUpdated = true;
}

// Walks to the root; a node whose root is not a Scene, such as a detached subtree, gets nullptr.
Scene* Node::getScene() const {
    const Node* root = this;
    while (root->_parent)
        root = root->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

// Does nothing for a node without a parent.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    // getIndex gives -1 for a node that is not a child, so removing a stranger is ignored.
    ssize_t index = _children.getIndex(child);
    if (index >= 0) detachChild(child, index, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    CCASSERT(tag != INVALID_TAG, "invalid tag");
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::detachChild(Node* child, ssize_t index, bool cleanup) {
    // Keep the child alive through its own exit even if the callbacks drop other references.
    child->retain();
    // onExit first, then cleanup, as the engine does.
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Cleanup also runs for a node that was never running, so its actions and timers stop either
    // way.
    if (cleanup) child->cleanup();
    child->setParent(nullptr);
    // The exit callbacks may have reordered or shrunk the list, so the stored index is checked
    // before it is trusted, with a search as the fallback.
    if (index < _children.size() && _children.at(index) == child) {
        _children.erase(index);
    } else {
        _children.eraseObject(child);
    }
    markVisualChange();
    child->release();
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    if (_children.empty()) return;
    // The callbacks below may change the list; walk a copy and keep whatever they added.
    Vector<Node*> leaving(_children);
    for (Node* child : leaving) {
        // An earlier sibling's exit callback may already have removed this child; it is skipped so
        // it does not exit twice.
        if (child->_parent != this) continue;
        if (_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->setParent(nullptr);
    }
    // The list is rebuilt from its current contents and keeps only the children still parented
    // here, which are those added during the callbacks.
    Vector<Node*> kept;
    for (Node* child : _children) {
        if (child->_parent == this) kept.pushBack(child);
    }
    _children = std::move(kept);
    markVisualChange();
}

// The list is not sorted here; the dirty flag defers the sort to the next visit. The new arrival
// stamp puts the moved child last among equal z-orders.
void Node::reorderChild(Node* child, int localZOrder) {
    CCASSERT(child != nullptr, "child must be non-nil");
    _reorderChildDirty = true;
    child->updateOrderOfArrival();
    child->_localZOrder = localZOrder;
    markVisualChange();
}

void Node::sortAllChildren() {
    if (!_reorderChildDirty) return;
    // The order is by local z-order and then by arrival; for example, (z 0, stamp 7), (z -1, stamp
    // 9) and (z 0, stamp 3) sort as -1/9, 0/3, 0/7.
    std::sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        return a->_localZOrder < b->_localZOrder ||
               (a->_localZOrder == b->_localZOrder && a->_orderOfArrival < b->_orderOfArrival);
    });
    _reorderChildDirty = false;
}

// ---- geometry ----

void Node::markTransformDirty() {
    // _transformDirty makes the local matrix rebuild lazily, and _transformUpdated makes the next
    // visit recompute the model-view matrix and pass the change to the children.
    _transformDirty = _transformUpdated = true;
    markVisualChange();
}

void Node::setPosition(const Vec2& position) {
    setPosition(position.x, position.y);
}

void Node::setPosition(float x, float y) {
    // Setting an unchanged value returns early so the cached matrices stay valid.
    if (_position.x == x && _position.y == y) return;
    _position.set(x, y);
    markTransformDirty();
}

// Both pointers must be non-null.
void Node::getPosition(float* x, float* y) const {
    *x = _position.x;
    *y = _position.y;
}

void Node::setPositionX(float x) {
    setPosition(x, _position.y);
}

void Node::setPositionY(float y) {
    setPosition(_position.x, y);
}

void Node::setAnchorPoint(const Vec2& anchorPoint) {
    if (anchorPoint == _anchorPoint) return;
    _anchorPoint = anchorPoint;
    // The anchor is stored in points as well; for a 100x50 node, anchor (0.5, 0.5) gives (50, 25).
    _anchorPointInPoints.set(_contentSize.width * anchorPoint.x, _contentSize.height * anchorPoint.y);
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignore == _ignoreAnchorPointForPosition) return;
    // When this is true, the transform adds the anchor offset back, so the position places the
    // bottom-left corner rather than the anchor.
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& contentSize) {
    if (contentSize == _contentSize) return;
    _contentSize = contentSize;
    // The anchor fraction is kept and its value in points is rescaled with the new size.
    _anchorPointInPoints.set(_contentSize.width * _anchorPoint.x, _contentSize.height * _anchorPoint.y);
    // processParentFlags reads this flag on the next visit and then clears it.
    _contentSizeDirty = true;
    markTransformDirty();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    if (_scaleX == scaleX && _scaleY == scaleY) return;
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

float Node::getScale() const {
    // The assertion exists only in debug builds; in release the x scale is returned even when the
    // two scales differ.
    CCASSERT(_scaleX == _scaleY, "scaleX differs from scaleY; use getScaleX or getScaleY");
    return _scaleX;
}

void Node::setScaleX(float scaleX) {
    setScale(scaleX, _scaleY);
}

void Node::setScaleY(float scaleY) {
    setScale(_scaleX, scaleY);
}

void Node::setRotation(float rotation) {
    if (_rotationX == rotation && _rotationY == rotation) return;
    // Sets both rotation axes together; the skew setters below change one of them at a time.
    _rotationX = _rotationY = rotation;
    markTransformDirty();
}

void Node::setRotationSkewX(float rotationX) {
    if (_rotationX == rotationX) return;
    _rotationX = rotationX;
    markTransformDirty();
}

void Node::setRotationSkewY(float rotationY) {
    if (_rotationY == rotationY) return;
    _rotationY = rotationY;
    markTransformDirty();
}

void Node::setSkewX(float skewX) {
    if (_skewX == skewX) return;
    _skewX = skewX;
    markTransformDirty();
}

void Node::setSkewY(float skewY) {
    if (_skewY == skewY) return;
    _skewY = skewY;
    markTransformDirty();
}

void Node::setVisible(bool visible) {
    if (visible == _visible) return;
    _visible = visible;
    // A hidden subtree is not visited and misses its ancestors' changes: recompute on showing.
    if (visible) _transformDirty = _transformUpdated = true;
    markVisualChange();
}

void Node::setLocalZOrder(int localZOrder) {
    if (localZOrder == _localZOrder) return;
    _localZOrder = localZOrder;
    // The parent also records the new value, gives a new arrival stamp and marks its children for
    // sorting.
    if (_parent) _parent->reorderChild(this, localZOrder);
    markVisualChange();
}

void Node::setGlobalZOrder(float globalZOrder) {
    if (globalZOrder == _globalZOrder) return;
    _globalZOrder = globalZOrder;
    markVisualChange();
}

void Node::setUserObject(Ref* userObject) {
    // The new object is retained before the old one is released, so setting the same object again
    // does not free it.
    CC_SAFE_RETAIN(userObject);
    CC_SAFE_RELEASE(_userObject);
    _userObject = userObject;
}

// ---- colour and opacity ----

void Node::setOpacity(GLubyte opacity) {
    // The displayed value is set first and is then recomputed against the parent when the parent
    // cascades.
    _displayedOpacity = _realOpacity = opacity;
    updateCascadeOpacity();
}

void Node::updateDisplayedOpacity(GLubyte parentOpacity) {
    // Scales this node's own opacity by the parent's and truncates; for example, 200 under a
    // parent at 128 gives 200*128/255 = 100.39, so 100.
    _displayedOpacity = static_cast<GLubyte>(_realOpacity * parentOpacity / 255.0);
    updateColor();
    markVisualChange();
    if (_cascadeOpacityEnabled) {
        for (Node* child : _children)
            child->updateDisplayedOpacity(_displayedOpacity);
    }
}

void Node::updateCascadeOpacity() {
    GLubyte parentOpacity = 255;
    // A parent that does not cascade passes no opacity, which is treated as fully opaque.
    if (_parent && _parent->isCascadeOpacityEnabled()) parentOpacity = _parent->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void Node::disableCascadeOpacity() {
    _displayedOpacity = _realOpacity;
    updateColor();
    markVisualChange();
    // Passing 255 makes each child's displayed opacity equal to its own, and this spreads further
    // only through children that cascade.
    for (Node* child : _children)
        child->updateDisplayedOpacity(255);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacityEnabled == enabled) return;
    _cascadeOpacityEnabled = enabled;
    if (enabled) {
        updateCascadeOpacity();
    } else {
        disableCascadeOpacity();
    }
}

void Node::setColor(const Color3B& color) {
    _displayedColor = _realColor = color;
    updateCascadeColor();
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel blends the same way as opacity; a white parent leaves the colour unchanged.
    auto blend = [](GLubyte own, GLubyte parent) { return static_cast<GLubyte>(own * parent / 255.0); };
    _displayedColor = Color3B(blend(_realColor.r, parentColor.r), blend(_realColor.g, parentColor.g),
                              blend(_realColor.b, parentColor.b));
    updateColor();
    markVisualChange();
    if (_cascadeColorEnabled) {
        for (Node* child : _children)
            child->updateDisplayedColor(_displayedColor);
    }
}

void Node::updateCascadeColor() {
    Color3B parentColor = Color3B::WHITE;
    if (_parent && _parent->isCascadeColorEnabled()) parentColor = _parent->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void Node::disableCascadeColor() {
    _displayedColor = _realColor;
    updateColor();
    markVisualChange();
    for (Node* child : _children)
        child->updateDisplayedColor(Color3B::WHITE);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColorEnabled == enabled) return;
    _cascadeColorEnabled = enabled;
    if (enabled) {
        updateCascadeColor();
    } else {
        disableCascadeColor();
    }
}

// ---- transforms ----

const Mat4& Node::getNodeToParentTransform() const {
    // The matrix is cached until a setter marks it dirty, so repeated calls in one frame cost
    // nothing.
    if (!_transformDirty) return _transform;

    float x = _position.x;
    float y = _position.y;
    if (_ignoreAnchorPointForPosition) {
        x += _anchorPointInPoints.x;
        y += _anchorPointInPoints.y;
    }
    // Positive angles turn clockwise. The x axis follows the y rotation and the y axis the x
    // rotation, so unequal values shear the node.
    float radiansX = -CC_DEGREES_TO_RADIANS(_rotationX);
    float radiansY = -CC_DEGREES_TO_RADIANS(_rotationY);
    // For example, a rotation of 90 at scale 1 gives a=0, b=-1, c=1, d=0, so the x axis points
    // down, which is a clockwise turn.
    float a = std::cos(radiansY) * _scaleX;
    float b = std::sin(radiansY) * _scaleX;
    float c = -std::sin(radiansX) * _scaleY;
    float d = std::cos(radiansX) * _scaleY;
    // The skews shear the axes; from identity, skewX of 45 gives c=1, so a point at (0, h) maps to
    // (h, h).
    if (_skewX != 0.0f || _skewY != 0.0f) {
        float tanX = std::tan(CC_DEGREES_TO_RADIANS(_skewX));
        float tanY = std::tan(CC_DEGREES_TO_RADIANS(_skewY));
        float skewedA = a + c * tanY, skewedB = b + d * tanY;
        float skewedC = a * tanX + c, skewedD = b * tanX + d;
        a = skewedA, b = skewedB, c = skewedC, d = skewedD;
    }
    // The anchor point is the pivot: it lands on the position.
    x -= a * _anchorPointInPoints.x + c * _anchorPointInPoints.y;
    y -= b * _anchorPointInPoints.x + d * _anchorPointInPoints.y;

    _transform.setIdentity();
    // The first column holds m[0] and m[1], the second holds m[4] and m[5], and the translation is
    // in m[12] and m[13].
    _transform.m[0] = a;
    _transform.m[1] = b;
    _transform.m[4] = c;
    _transform.m[5] = d;
    _transform.m[12] = x;
    _transform.m[13] = y;
    // Multiplying on the right applies the additional transform in node space, before the node's
    // own transform.
    if (_additionalTransform) _transform.multiply(*_additionalTransform);
    _transformDirty = false;
    return _transform;
}

Mat4 Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().getInversed();
}

// Each ancestor's matrix is multiplied on the left up to the root; the result is not cached, so
// the cost grows with depth.
Mat4 Node::getNodeToWorldTransform() const {
    Mat4 t = getNodeToParentTransform();
    for (const Node* p = _parent; p != nullptr; p = p->_parent)
        t = p->getNodeToParentTransform() * t;
    return t;
}

Mat4 Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().getInversed();
}

// Copies the given matrix into a heap Mat4 owned by this node, which the destructor deletes; null
// drops it.
void Node::setAdditionalTransform(const Mat4* additionalTransform) {
    if (additionalTransform) {
        if (!_additionalTransform) _additionalTransform = new Mat4();
        *_additionalTransform = *additionalTransform;
    } else {
        delete _additionalTransform;
        _additionalTransform = nullptr;
    }
    markTransformDirty();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().transformPoint(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().transformPoint(nodePoint);
}

// The AR variants measure from the anchor point instead of the bottom-left corner.
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

Vec2 Node::convertTouchToNodeSpace(Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(Touch* touch) const {
    return convertToNodeSpaceAR(touch->getLocation());
}

// Returns the axis-aligned box in parent space around the four transformed corners; for example, a
// 10x10 node turned by 45 degrees gives a box about 14.14 wide.
Rect Node::getBoundingBox() const {
    const Mat4& t = getNodeToParentTransform();
    const Vec2 corners[4] = {t.transformPoint(Vec2(0, 0)), t.transformPoint(Vec2(_contentSize.width, 0)),
                             t.transformPoint(Vec2(0, _contentSize.height)),
                             t.transformPoint(Vec2(_contentSize.width, _contentSize.height))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// ---- life cycle ----

void Node::onEnter() {
    // Children enter before _running is set, so a child added meanwhile is not entered by
    // addChild; the index loop reaches it and enters it once.
    _isTransitionFinished = false;
    // By index: a child's onEnter may add children here.
    for (ssize_t i = 0; i < _children.size(); ++i)
        _children.at(i)->onEnter();
    resume();
    _running = true;
}

void Node::onEnterTransitionDidFinish() {
    _isTransitionFinished = true;
    for (ssize_t i = 0; i < _children.size(); ++i)
        _children.at(i)->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    for (ssize_t i = 0; i < _children.size(); ++i)
        _children.at(i)->onExitTransitionDidStart();
}

void Node::onExit() {
    // The node pauses itself before its children and is marked not running before they exit.
    pause();
    _running = false;
    for (ssize_t i = 0; i < _children.size(); ++i)
        _children.at(i)->onExit();
}

// Stops actions and timers through the whole subtree but removes no children and no listeners.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (ssize_t i = 0; i < _children.size(); ++i)
        _children.at(i)->cleanup();
}

// ---- drawing ----

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags) {
    // Inherited flags mean that a moved parent makes every descendant rebuild its model-view
    // matrix.
    uint32_t flags = parentFlags;
    if (_transformUpdated) flags |= FLAGS_TRANSFORM_DIRTY;
    if (_contentSizeDirty) flags |= FLAGS_CONTENT_SIZE_DIRTY;
    if (flags & FLAGS_DIRTY_MASK)
        Mat4::multiply(parentTransform, getNodeToParentTransform(), &_modelViewTransform);
    // Both flags are cleared each visit, so a change is passed down only once.
    _transformUpdated = false;
    _contentSizeDirty = false;
    return flags;
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // A hidden node skips its whole subtree and leaves its flags set, which is why setVisible
    // marks the transform on showing.
    if (!_visible) return;
    uint32_t flags = processParentFlags(parentTransform, parentFlags);
    if (_children.empty()) {
        drawSelf(renderer, flags);
        return;
    }
    sortAllChildren();
    ssize_t i = 0;
    for (; i < _children.size(); ++i) {
        Node* child = _children.at(i);
        // After sorting, children with negative z are drawn behind this node and the rest in
        // front; for z-orders -2, -1, 0 and 3, the node is drawn between -1 and 0.
        if (child->_localZOrder >= 0) break;
        visitChild(child, renderer, flags);
    }
    drawSelf(renderer, flags);
    for (; i < _children.size(); ++i)
        visitChild(_children.at(i), renderer, flags);
}

void Node::visitChild(Node* child, Renderer* renderer, uint32_t flags) {
    // A null renderer visits every child.
    if (renderer && renderer->leavesOut(child)) return;
    child->visit(renderer, _modelViewTransform, flags);
}

void Node::drawSelf(Renderer* renderer, uint32_t flags) {
    if (renderer && !renderer->drawsNode(this)) return;
    draw(renderer, _modelViewTransform, flags);
}

// The base node draws nothing.
void Node::draw(Renderer*, const Mat4&, uint32_t) {}

// ---- scheduling ----

void Node::setScheduler(Scheduler* scheduler) {
    if (scheduler == _scheduler) return;
    // Callbacks stay with the old scheduler's registrations, so they are removed there rather than
    // moved to the new one.
    unscheduleAllCallbacks();
    CC_SAFE_RETAIN(scheduler);
    CC_SAFE_RELEASE(_scheduler);
    _scheduler = scheduler;
}

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // Passing !_running makes an update scheduled before onEnter start paused; resume in onEnter
    // starts it.
    _scheduler->scheduleUpdate(this, priority, !_running);
}

void Node::unscheduleUpdate() {
    _scheduler->unscheduleUpdate(this);
}

void Node::schedule(SEL_SCHEDULE selector) {
    schedule(selector, 0.0f, CC_REPEAT_FOREVER, 0.0f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval) {
    schedule(selector, interval, CC_REPEAT_FOREVER, 0.0f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    _scheduler->schedule(selector, this, interval, repeat, delay, !_running);
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) {
    schedule(selector, 0.0f, 0, delay);
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    // A std::function cannot be compared, so the key is what identifies it to unschedule and
    // isScheduled.
    _scheduler->schedule(callback, this, 0.0f, !_running, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    _scheduler->schedule(callback, this, interval, !_running, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                    float delay, const std::string& key) {
    _scheduler->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    _scheduler->schedule(callback, this, 0.0f, 0, delay, !_running, key);
}

void Node::unschedule(SEL_SCHEDULE selector) {
    // A null selector is ignored.
    if (selector) _scheduler->unschedule(selector, this);
}

void Node::unschedule(const std::string& key) {
    _scheduler->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    _scheduler->unscheduleAllForTarget(this);
}

bool Node::isScheduled(SEL_SCHEDULE selector) const {
    return _scheduler->isScheduled(selector, this);
}

bool Node::isScheduled(const std::string& key) const {
    return _scheduler->isScheduled(key, this);
}

// ---- actions ----

void Node::setActionManager(ActionManager* actionManager) {
    if (actionManager == _actionManager) return;
    // The old manager's actions are stopped, not moved to the new manager.
    stopAllActions();
    CC_SAFE_RETAIN(actionManager);
    CC_SAFE_RELEASE(_actionManager);
    _actionManager = actionManager;
}

Action* Node::runAction(Action* action) {
    CCASSERT(action != nullptr, "argument must be non-nil");
    // Follows the same rule as the timers: an action run before onEnter waits paused until the
    // node enters.
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() {
    _actionManager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    _actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    _actionManager->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    _actionManager->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) {
    return _actionManager->getActionByTag(tag, this);
}

ssize_t Node::getNumberOfRunningActions() const {
    return _actionManager->getNumberOfRunningActionsInTarget(this);
}

// Affects only this node; onEnter and onExit carry pause and resume through the children.
void Node::pause() {
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
    _eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::resume() {
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
    _eventDispatcher->resumeEventListenersForTarget(this);
}

NS_CC_END

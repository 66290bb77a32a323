#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/CCRef.h"
#include "base/CCScheduler.h"
#include "base/CCVector.h"
#include "base/ccTypes.h"
#include "math/CCGeometry.h"
#include "math/Mat4.h"

NS_CC_BEGIN

class Action;
class ActionManager;
class Director;
class EventDispatcher;
class Renderer;
class Scene;
class Touch;

// Base of everything in the scene graph.
//
// Drawing: visit() walks the tree in drawing order (children with a negative local z-order, then the
// node's own draw(), then the other children; siblings by local z-order, then order of arrival) and
// hands each draw() the node-to-world transform, which maps the node's own points (0,0 to its
// content size) to world points in design units, y up. The Renderer is provided by the drawing
// layer (renderer/); it may leave out nodes it finds covered.
//
// Change tracking: every visible change (transform, size, visibility, colour, opacity, z-order,
// adding or removing children) bumps one process-wide revision. A frame whose revision equals the
// last drawn one would draw the same picture, so the renderer may skip it. Subclasses whose own
// state changes the picture (a texture, a text) call markVisualChange().
class Node : public Ref {
public:
    static const int INVALID_TAG = -1;

    // Flags handed down by visit(): the transform or the content size changed since the last frame.
    enum {
        FLAGS_TRANSFORM_DIRTY = (1 << 0),
        FLAGS_CONTENT_SIZE_DIRTY = (1 << 1),
        FLAGS_RENDER_AS_3D = (1 << 3),
        FLAGS_DIRTY_MASK = (FLAGS_TRANSFORM_DIRTY | FLAGS_CONTENT_SIZE_DIRTY),
    };

    static Node* create();
    virtual bool init() { return true; }

    static std::uint64_t getVisualRevision() { return s_visualRevision; }
    static void markVisualChange() { ++s_visualRevision; }

    // Tree. The z-order decides drawing and touch order; the tag or the name identifies the child.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    template <typename T> T getChildByTag(int tag) const { return static_cast<T>(getChildByTag(tag)); }
    template <typename T> T getChildByName(const std::string& name) const {
        return static_cast<T>(getChildByName(name));
    }
    virtual Vector<Node*>& getChildren() { return _children; }
    virtual const Vector<Node*>& getChildren() const { return _children; }
    virtual ssize_t getChildrenCount() const { return _children.size(); }
    virtual void setParent(Node* parent);
    virtual Node* getParent() { return _parent; }
    virtual const Node* getParent() const { return _parent; }
    // The scene at the root of this node's tree, or null.
    virtual Scene* getScene() const;

    // cleanup stops the removed node's actions and schedules (and its children's).
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // A new z-order also moves the child behind its new equals (it arrives again).
    virtual void reorderChild(Node* child, int localZOrder);
    virtual void sortAllChildren();

    // Geometry.
    virtual void setPosition(const Vec2& position);
    virtual void setPosition(float x, float y);
    virtual const Vec2& getPosition() const { return _position; }
    virtual void getPosition(float* x, float* y) const;
    virtual void setPositionX(float x);
    virtual float getPositionX() const { return _position.x; }
    virtual void setPositionY(float y);
    virtual float getPositionY() const { return _position.y; }
    // In fractions of the content size: (0,0) bottom left, (1,1) top right.
    virtual void setAnchorPoint(const Vec2& anchorPoint);
    virtual const Vec2& getAnchorPoint() const { return _anchorPoint; }
    virtual const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }
    // When set, the position places the bottom-left corner whatever the anchor (layers, scenes).
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    void ignoreAnchorPointForPosition(bool ignore) { setIgnoreAnchorPointForPosition(ignore); }
    virtual void setContentSize(const Size& contentSize);
    virtual const Size& getContentSize() const { return _contentSize; }
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual float getScale() const;
    virtual void setScaleX(float scaleX);
    virtual float getScaleX() const { return _scaleX; }
    virtual void setScaleY(float scaleY);
    virtual float getScaleY() const { return _scaleY; }
    // Degrees, clockwise.
    virtual void setRotation(float rotation);
    virtual float getRotation() const { return _rotationX; }
    // Separate rotations of the x and the y axis; equal values are a plain rotation.
    virtual void setRotationSkewX(float rotationX);
    virtual float getRotationSkewX() const { return _rotationX; }
    virtual void setRotationSkewY(float rotationY);
    virtual float getRotationSkewY() const { return _rotationY; }
    // Degrees.
    virtual void setSkewX(float skewX);
    virtual float getSkewX() const { return _skewX; }
    virtual void setSkewY(float skewY);
    virtual float getSkewY() const { return _skewY; }
    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return _visible; }
    virtual void setLocalZOrder(int localZOrder);
    virtual int getLocalZOrder() const { return _localZOrder; }
    // Stored for the renderer and the touch order: a higher global z draws above and is touched first.
    virtual void setGlobalZOrder(float globalZOrder);
    virtual float getGlobalZOrder() const { return _globalZOrder; }
    unsigned int getOrderOfArrival() const { return _orderOfArrival; }

    // Identity and user data. The user object is retained.
    virtual void setTag(int tag) { _tag = tag; }
    virtual int getTag() const { return _tag; }
    virtual void setName(const std::string& name) { _name = name; }
    virtual const std::string& getName() const { return _name; }
    virtual void setUserData(void* userData) { _userData = userData; }
    virtual void* getUserData() { return _userData; }
    virtual void setUserObject(Ref* userObject);
    virtual Ref* getUserObject() { return _userObject; }

    // Colour and opacity. The displayed values are the node's own times its parent's displayed ones
    // when the parent cascades; Node does not cascade unless told to.
    virtual void setOpacity(GLubyte opacity);
    virtual GLubyte getOpacity() const { return _realOpacity; }
    virtual GLubyte getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void updateDisplayedOpacity(GLubyte parentOpacity);
    virtual bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    virtual void setColor(const Color3B& color);
    virtual const Color3B& getColor() const { return _realColor; }
    virtual const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void setCascadeColorEnabled(bool enabled);
    virtual void setOpacityModifyRGB(bool) {}
    virtual bool isOpacityModifyRGB() const { return false; }

    // Transforms and conversions between this node's space and the world (the scene's space).
    virtual const Mat4& getNodeToParentTransform() const;
    virtual Mat4 getParentToNodeTransform() const;
    virtual Mat4 getNodeToWorldTransform() const;
    virtual Mat4 getWorldToNodeTransform() const;
    // Applied after the node's own transform; the 3D camera actions use it. Null clears it.
    virtual void setAdditionalTransform(const Mat4* additionalTransform);
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The AR forms measure node points from the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(Touch* touch) const;
    // The content rectangle in the parent's space.
    virtual Rect getBoundingBox() const;

    // Life cycle. onEnter runs when the node joins a running scene (children first, then the node
    // resumes its actions, schedules and listeners); onExit pauses them all when it leaves.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops every action and schedule of the node and its children.
    virtual void cleanup();
    virtual bool isRunning() const { return _running; }

    // Drawing.
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);

    // Scheduling through the Director's scheduler. Selectors fire on this node; a node that is
    // not running keeps them paused until it enters.
    virtual void setScheduler(Scheduler* scheduler);
    virtual Scheduler* getScheduler() { return _scheduler; }
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                  float delay, const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(SEL_SCHEDULE selector);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    void unscheduleAllSelectors() { unscheduleAllCallbacks(); }
    bool isScheduled(SEL_SCHEDULE selector) const;
    bool isScheduled(const std::string& key) const;
    // Called every frame after scheduleUpdate.
    virtual void update(float delta) {}

    // Actions, through the Director's action manager.
    virtual void setActionManager(ActionManager* actionManager);
    virtual ActionManager* getActionManager() { return _actionManager; }
    virtual Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag);
    ssize_t getNumberOfRunningActions() const;

    // Holds or resumes this node's actions, schedules and event listeners.
    virtual void pause();
    virtual void resume();

    virtual EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

    Node();
    ~Node() override;

protected:
    // Hook for subclasses that cache colours in their vertices.
    virtual void updateColor() {}
    void updateCascadeOpacity();
    void disableCascadeOpacity();
    void updateCascadeColor();
    void disableCascadeColor();

    void markTransformDirty();
    uint32_t processParentFlags(const Mat4& parentTransform, uint32_t parentFlags);

    Vec2 _position;
    Vec2 _anchorPoint;
    Vec2 _anchorPointInPoints;
    Size _contentSize;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _rotationX = 0.0f;
    float _rotationY = 0.0f;
    float _skewX = 0.0f;
    float _skewY = 0.0f;

    mutable Mat4 _transform;
    Mat4 _modelViewTransform;
    Mat4* _additionalTransform = nullptr;
    mutable bool _transformDirty = true;
    bool _transformUpdated = true;
    bool _contentSizeDirty = true;

    int _localZOrder = 0;
    unsigned int _orderOfArrival = 0;
    float _globalZOrder = 0.0f;
    bool _reorderChildDirty = false;
    Vector<Node*> _children;
    Node* _parent = nullptr;

    int _tag = INVALID_TAG;
    std::string _name;
    void* _userData = nullptr;
    Ref* _userObject = nullptr;

    bool _visible = true;
    bool _ignoreAnchorPointForPosition = false;
    bool _running = false;
    bool _isTransitionFinished = false;

    GLubyte _displayedOpacity = 255;
    GLubyte _realOpacity = 255;
    Color3B _displayedColor = Color3B::WHITE;
    Color3B _realColor = Color3B::WHITE;
    bool _cascadeColorEnabled = false;
    bool _cascadeOpacityEnabled = false;

    Director* _director = nullptr;
    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;

private:
    void visitChild(Node* child, Renderer* renderer, uint32_t flags);
    // Draws the node itself, unless the renderer finds it covered.
    void drawSelf(Renderer* renderer, uint32_t flags);
    void addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag);
    void detachChild(Node* child, ssize_t index, bool cleanup);
    void updateOrderOfArrival();

    static inline std::uint64_t s_visualRevision = 0;
    static inline unsigned int s_globalOrderOfArrival = 0;

    CC_DISALLOW_COPY_AND_ASSIGN(Node);
};

NS_CC_END

#pragma once

#include <cstdint>
#include <vector>

#include "base/ccTypes.h"
#include "math/Mat4.h"
#include "renderer/FrameDamage.h"
#include "renderer/QuadTrimmer.h"

NS_CC_BEGIN

class GLView;
class Node;
class SDLRenderDevice;
class Texture2D;

// What a blend function becomes: the straight-alpha modes every SDL renderer supports. Textures are
// straight alpha, so the premultiplied and the plain alpha functions both blend normally.
enum class BlendMode : uint8_t { NONE, BLEND, ADD, MOD };
BlendMode blendModeFor(const BlendFunc& blendFunc);

// A point in window pixels (y down) with its colour and texture coordinates; laid out as SDL_Vertex.
struct WindowVertex {
    float x = 0.0f;
    float y = 0.0f;
    Color4B color;
    float u = 0.0f;
    float v = 0.0f;
};

// The smallest rectangle holding the points.
Rect boundsOf(const WindowVertex* vertices, size_t count);

struct RenderCommand {
    enum class Kind : uint8_t { TRIANGLES, COPY, CLIP };

    Kind kind = Kind::TRIANGLES;
    BlendMode blend = BlendMode::BLEND;
    // Null draws the colour alone.
    Texture2D* texture = nullptr;
    // TRIANGLES: ranges of the frame's vertices and indices; indices count from firstVertex.
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    // COPY: texture pixels (source) onto window pixels (destination), mirrored as flagged, then
    // turned a quarter anticlockwise when turned (a frame stored turned), and tinted by color.
    // CLIP: destination is the clip rectangle when clipped, else nothing clips.
    Rect source;
    Rect destination;
    bool flipX = false;
    bool flipY = false;
    bool turned = false;
    bool clipped = false;
    Color4B color;
    // COPY: the node whose drawing it is.
    const Node* node = nullptr;
};

// Collects one frame of drawing from the scene graph and hands it to a device.
//
// Nodes give quads or triangles in their own space with the transform that draw() received (node
// points to design units, y up). The renderer maps them to window pixels through the view's
// letterbox; a transform that leaves the z = 0 plane (the 3D camera actions) goes through the
// Director's projection with a perspective divide. Runs of primitives with the same texture and
// blend become one TRIANGLES command; with the copy fast path on, an upright rectangle of one colour
// whose texture is upright or a quarter turned (a turned sprite frame) becomes a COPY command instead (SDL's
// software renderer copies several times faster than it draws geometry). Primitives outside the frame or the
// clip rectangle are dropped; nothing is drawn outside the view's design area (the bars of a letterbox).
//
// It draws less where the picture stays the same to the pixel: a quad whose picture is opaque there
// is drawn without blending; a primitive that a later opaque quad covers entirely is left out; a
// large quad whose picture is mostly transparent is drawn clipped to where its picture shows.
//
// It draws only what changed: the frame's drawings are compared with those of the frame drawn
// before (FrameDamage), and the device draws again only the rectangles where they differ, into the
// picture it keeps; a frame that changes nothing is not drawn at all. What a later opaque drawing
// covers is left out before the comparison, so it never counts as a change.
//
// A visit may also leave out the nodes drawn before the node whose drawing covered the whole frame
// last time (Node::visit asks leavesOut and drawsNode); should that node no longer cover it,
// endVisit says so and the frame is visited again, whole.
//
// Without a device (the null backend) endFrame draws nothing: the commands stay readable until the
// next beginFrame.
class Renderer {
public:
    Renderer() = default;

    void setDevice(SDLRenderDevice* device) { _device = device; }
    SDLRenderDevice* getDevice() const { return _device; }
    void setCopyFastPath(bool enabled) { _copyFastPath = enabled; }
    bool isCopyFastPath() const { return _copyFastPath; }

    void beginFrame(const GLView& view, bool leaveOutCovered = false);
    // Drops what is covered and notes which node covered the whole frame; false when a node left
    // out may show after all, and the frame must be visited again.
    bool endVisit();
    // Finds what changed and has the device draw it.
    void endFrame();
    // While a visit leaves out what is covered: a node drawn before the covering node and not
    // holding it is not visited.
    bool leavesOut(const Node* node) const;
    // Called as a node draws itself: whether it draws, or is covered.
    bool drawsNode(const Node* node);
    // Nodes left out kept the transforms of an older frame: the visit computes them all again.
    bool needsFreshTransforms() const { return _leftOut || _leftOutBefore; }
    // The next frame is drawn whole (a new device, a new frame size, a picture lost).
    void redrawWhole() { _damage.forget(); }
    // The running scene was replaced: the device lets go of what the replaced one alone showed, as
    // it does when a new node comes to cover the whole frame.
    void sceneReplaced();
    // The last frame changed pixels (and was drawn, with a device).
    bool changedPixels() const { return !_damage.getRects().empty(); }

    void drawQuad(const V3F_C4B_T2F_Quad& quad, Texture2D* texture, const BlendFunc& blendFunc,
                  const Mat4& transform);
    void drawQuads(const V3F_C4B_T2F_Quad* quads, size_t count, Texture2D* texture,
                   const BlendFunc& blendFunc, const Mat4& transform);
    // Indices out of range drop the whole call.
    void drawTriangles(const V3F_C4B_T2F* vertices, size_t vertexCount, const unsigned short* indices,
                       size_t indexCount, Texture2D* texture, const BlendFunc& blendFunc,
                       const Mat4& transform);

    // Clipping in window pixels; a pushed rectangle is cut to the one in force.
    void pushClipRect(const Rect& windowRect);
    void popClipRect();
    // The rectangle in force, or null.
    const Rect* getClipRect() const { return _clipStack.empty() ? nullptr : &_clipStack.back(); }

    // A point of a node's space in window pixels; false when it lies behind the eye.
    bool toWindow(const Mat4& transform, const Vec3& point, Vec2* window) const;
    // The bounding box in window pixels of a rectangle of a node's space.
    Rect windowBoundingBox(const Rect& nodeRect, const Mat4& transform) const;

    const std::vector<RenderCommand>& getCommands() const { return _commands; }
    const std::vector<WindowVertex>& getVertices() const { return _vertices; }
    const std::vector<int>& getIndices() const { return _indices; }
    const std::vector<FrameItem>& getItems() const { return _items; }
    const FrameDamage& getDamage() const { return _damage; }
    // Triangle batches and copies of the frame.
    size_t getDrawCallCount() const;
    const Size& getFrameSize() const { return _frameSize; }
    // Opaque drawing covers every pixel of the frame: the device need not clear it first.
    bool isFrameCovered() const { return _frameCovered; }

private:
    // Design units to window pixels: x' = originX + x * scaleX, y' = originY - y * scaleY.
    struct Mapping {
        float originX = 0.0f;
        float originY = 0.0f;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        Size design;
        Mat4 projection;
    };

    // A primitive of a TRIANGLES command, for the pass that drops what is covered.
    struct Primitive {
        const Node* node = nullptr;
        uint32_t command = 0;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        // Window pixels it may touch, and those it surely paints opaquely (empty: none).
        PixelRect bounds;
        PixelRect cover;
        bool hidden = false;
    };

    bool mapCorners(const V3F_C4B_T2F* in, size_t count, const Mat4& transform, WindowVertex* out) const;
    Rect drawableArea() const;
    // The pixels an upright opaque rectangle of triangles surely paints.
    PixelRect coveredBy(const Rect& bounds) const;
    bool isVisible(const WindowVertex* vertices, size_t count) const;
    BlendMode blendFor(const WindowVertex (&corners)[4], Texture2D* texture, BlendMode blend) const;
    bool tryCopy(const WindowVertex (&corners)[4], Texture2D* texture, BlendMode blend);
    bool tryTrimmed(const WindowVertex (&corners)[4], Texture2D* texture, BlendMode blend);
    void appendTriangles(const WindowVertex* vertices, size_t vertexCount, const int* indices,
                         size_t indexCount, Texture2D* texture, BlendMode blend, const PixelRect& cover);
    void emitClip();
    // Tells the device when a new node has covered the whole frame for a few frames.
    void noteCover();
    PixelRect framePixels() const;
    void dropHidden();
    bool dropHiddenTriangles(size_t commandIndex, size_t& primitive, const PixelRect& area,
                             std::vector<PixelRect>& covers);
    void collectItems();
    uint64_t signatureOf(const RenderCommand& command, const PixelRect& clip) const;
    uint64_t signatureOf(const RenderCommand& command, const Primitive& primitive,
                         const PixelRect& clip) const;

    SDLRenderDevice* _device = nullptr;
    bool _copyFastPath = true;
    Mapping _mapping;
    Size _frameSize;
    std::vector<RenderCommand> _commands;
    std::vector<WindowVertex> _vertices;
    std::vector<int> _indices;
    std::vector<Rect> _clipStack;
    // The clips below this depth keep drawing inside the design area; they are not popped.
    size_t _baseClipDepth = 0;
    std::vector<Primitive> _primitives;
    std::vector<FrameItem> _items;
    FrameDamage _damage;
    bool _frameCovered = false;
    bool _visitEnded = false;
    // The node whose drawing covered the whole frame last, and it with its ancestors.
    const Node* _coverNode = nullptr;
    std::vector<const Node*> _coverPath;
    // The node covering the whole frame lately, for how many frames, and the last one told.
    const Node* _newCover = nullptr;
    int _newCoverFrames = 0;
    const Node* _settledCover = nullptr;
    const Node* _drawingNode = nullptr;
    bool _leavingOut = false;
    bool _leftOut = false;
    bool _leftOutBefore = false;
    QuadTrimmer _trimmer;
    // Scratch space of drawTriangles, kept between calls.
    std::vector<WindowVertex> _mappedVertices;
    std::vector<int> _wideIndices;
};

NS_CC_END

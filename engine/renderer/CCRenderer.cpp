/*
 * Collects a frame's drawing as commands in window pixels and decides which of them reach the
 * device. Each draw call maps its vertices through mapCorners, skips what misses the drawable
 * area, then becomes a COPY of an upright rectangle, clipped parts of a trimmed quad, or indices
 * appended to a TRIANGLES batch; clip changes become CLIP commands. A frame runs beginFrame, the
 * draws, endVisit (endFrame runs it if needed) and endFrame. endVisit walks the commands back to
 * front to drop drawings hidden under later opaque ones and to find the node covering the whole
 * frame, and endFrame digests the survivors into items for _damage before the device draws.
 */
#include "renderer/CCRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "2d/CCNode.h"
#include "base/CCDirector.h"
#include "platform/CCGLView.h"
#include "renderer/CCTexture2D.h"
#include "renderer/SDLRenderDevice.h"

NS_CC_BEGIN

namespace {

// Tolerance of near, used for window coordinates and for texture coordinates alike.
constexpr float kEpsilon = 1e-3f;
// Projected points this close to the eye plane or behind it are not drawn.
constexpr float kMinW = 1e-6f;

bool near(float a, float b) {
    return std::fabs(a - b) < kEpsilon;
}

// Looser than near, so a texel edge such as 31.996 still counts as 32.
bool isWhole(float value) {
    return std::fabs(value - std::round(value)) < 1e-2f;
}

// True when x and y map without perspective and give no depth, with w fixed at 1; mapCorners then
// maps design units straight to window pixels and skips the projection.
bool isFlat(const Mat4& t) {
    return t.m[2] == 0.0f && t.m[6] == 0.0f && t.m[14] == 0.0f && t.m[3] == 0.0f && t.m[7] == 0.0f &&
           t.m[15] == 1.0f;
}

// An empty overlap keeps a zero width or height instead of going negative: (0,0,10,10) and
// (20,0,5,5) give (20,0,0,5).
Rect intersection(const Rect& a, const Rect& b) {
    const float minX = std::max(a.getMinX(), b.getMinX()), maxX = std::min(a.getMaxX(), b.getMaxX());
    const float minY = std::max(a.getMinY(), b.getMinY()), maxY = std::min(a.getMaxY(), b.getMaxY());
    return {minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY)};
}

// Two unclipped states match whatever rectangle they carry.
bool sameClip(const RenderCommand& a, bool clipped, const Rect& rect) {
    return a.clipped == clipped && (!clipped || a.destination == rect);
}

// The corners of an upright rectangle, indexed 0 top left, 1 top right, 2 bottom left, 3 bottom
// right; false when the quad is turned or skewed.
bool uprightCorners(const WindowVertex (&c)[4], const Rect& bounds, const WindowVertex* (&corner)[4]) {
    for (const WindowVertex*& slot : corner)
        slot = nullptr;
    // Each corner must lie on exactly one vertical and one horizontal edge of the bounds; left ==
    // right rejects a corner on neither edge, as in a turned quad, or on both, as in a zero-width
    // quad.
    for (const WindowVertex& v : c) {
        const bool left = near(v.x, bounds.getMinX()), right = near(v.x, bounds.getMaxX());
        const bool top = near(v.y, bounds.getMinY()), bottom = near(v.y, bounds.getMaxY());
        if (left == right || top == bottom) return false;
        const int index = (right ? 1 : 0) | (bottom ? 2 : 0);
        // Bit 0 marks right and bit 1 bottom; a slot filled twice means two corners coincide.
        if (corner[index]) return false;
        corner[index] = &v;
    }
    return true;
}

// Opaque drawing under a clip covers only the clipped part.
constexpr size_t kMaxCovers = 32;

static_assert(sizeof(WindowVertex) == 20, "a vertex is digested as its bytes: no padding");

// A 64-bit digest of bytes; two different drawings sharing one is not to be expected in practice.
class Digest {
public:
    // Whole 8-byte words are mixed in order, then the last 0 to 7 bytes zero-padded with their
    // count in the top byte, so two bytes and the same two followed by a zero byte give different
    // digests; even an empty add mixes once.
    void add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (; size >= sizeof(uint64_t); bytes += sizeof(uint64_t), size -= sizeof(uint64_t)) {
            uint64_t word = 0;
            std::memcpy(&word, bytes, sizeof word);
            mix(word);
        }
        uint64_t tail = 0;
        std::memcpy(&tail, bytes, size);
        mix(tail ^ (static_cast<uint64_t>(size) << 56));
    }
    // Digests the object's raw bytes, so only types without padding belong here.
    template <typename T> void add(const T& value) { add(&value, sizeof value); }
    // Rectangles are digested field by field in a fixed order.
    void add(const PixelRect& r) {
        const int edges[4] = {r.x0, r.y0, r.x1, r.y1};
        add(edges, sizeof edges);
    }
    void add(const Rect& r) {
        const float values[4] = {r.origin.x, r.origin.y, r.size.width, r.size.height};
        add(values, sizeof values);
    }
    uint64_t value() const { return _state; }

private:
    // The finaliser of splitmix64 over the state and the word.
    void mix(uint64_t word) {
        uint64_t z = (_state ^ word) + 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        _state = z ^ (z >> 31);
    }

    uint64_t _state = 0x243F6A8885A308D3ull;
};

// The pixels a copy may change and those it surely paints: exactly its rectangle, but for a frame
// stored turned, which is drawn turned about its centre.
PixelRect copyBounds(const RenderCommand& command) {
    return command.turned ? PixelRect::around(command.destination) : PixelRect::rounded(command.destination);
}

// Around for the bounds but inside for the cover, so a turned copy never claims pixels it may
// leave unpainted.
PixelRect copyCover(const RenderCommand& command) {
    return command.turned ? PixelRect::inside(command.destination) : PixelRect::rounded(command.destination);
}

// A drawing counts as hidden only when one single cover holds all of it; two covers that together
// span it do not.
bool anyContains(const std::vector<PixelRect>& covers, const PixelRect& bounds) {
    return std::any_of(covers.begin(), covers.end(), [&](const PixelRect& c) { return c.contains(bounds); });
}

// Keeps an opaque drawing's cover; the first found over the whole frame (walking back from the
// last drawing) names the node that covers the frame.
void addCover(std::vector<PixelRect>& covers, const PixelRect& cover, const PixelRect& frame,
              const Node* node, const Node*& coverNode, bool& frameCovered) {
    if (cover.isEmpty()) return;
    if (!frameCovered && cover.contains(frame)) {
        frameCovered = true;
        coverNode = node;
    }
    // Past kMaxCovers further covers are not kept, though the frame test above still sees them.
    if (covers.size() < kMaxCovers) covers.push_back(cover);
}

} // namespace

// Needs at least one vertex: the first seeds all four extremes.
Rect boundsOf(const WindowVertex* vertices, size_t count) {
    float minX = vertices[0].x, maxX = vertices[0].x, minY = vertices[0].y, maxY = vertices[0].y;
    for (size_t i = 1; i < count; ++i) {
        minX = std::min(minX, vertices[i].x);
        maxX = std::max(maxX, vertices[i].x);
        minY = std::min(minY, vertices[i].y);
        maxY = std::max(maxY, vertices[i].y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// The order decides overlaps: (ONE, ZERO) is NONE, any ONE destination such as (SRC_ALPHA, ONE) is
// ADD, and (ONE, ONE_MINUS_SRC_ALPHA) falls through to BLEND.
BlendMode blendModeFor(const BlendFunc& blendFunc) {
    if (blendFunc.src == GL_ONE && blendFunc.dst == GL_ZERO) return BlendMode::NONE;
    if (blendFunc.dst == GL_ONE) return BlendMode::ADD;
    if (blendFunc.src == GL_DST_COLOR || (blendFunc.src == GL_ZERO && blendFunc.dst == GL_SRC_COLOR))
        return BlendMode::MOD;
    return BlendMode::BLEND;
}

void Renderer::beginFrame(const GLView& view, bool leaveOutCovered) {
    _leftOutBefore = _leftOut;
    // _coverNode still holds the previous frame's finding here, since dropHidden recomputes it
    // only at endVisit; leaving out needs such a node.
    _leavingOut = _leftOut = leaveOutCovered && _coverNode;
    _drawingNode = nullptr;
    _visitEnded = false;
    _frameSize = view.getFrameSize();
    const Size& design = view.getDesignResolutionSize();
    const Rect& viewPort = view.getViewPortRect();
    _mapping.scaleX = view.getScaleX();
    _mapping.scaleY = view.getScaleY();
    _mapping.originX = viewPort.origin.x;
    // Window y grows downward and design y upward, so originY is the window y of design y = 0: a
    // viewport at y 0 with design height 640 and scaleY 1.5 gives 960, and design y 640 maps to
    // 960 - 960 = 0.
    _mapping.originY = viewPort.origin.y + design.height * _mapping.scaleY;
    _mapping.design = design;
    _mapping.projection = Director::getInstance()->getProjectionMatrix();
    _commands.clear();
    _vertices.clear();
    _indices.clear();
    _clipStack.clear();
    _primitives.clear();
    _frameCovered = false;
    _baseClipDepth = 0;
    // Half a pixel of letterbox is rounding, not a bar.
    const Rect frame(0.0f, 0.0f, _frameSize.width, _frameSize.height);
    if (viewPort.getMinX() > 0.5f || viewPort.getMinY() > 0.5f ||
        viewPort.getMaxX() < frame.getMaxX() - 0.5f || viewPort.getMaxY() < frame.getMaxY() - 0.5f) {
        pushClipRect(intersection(frame, viewPort));
        // popClipRect never pops below this depth, so the letterbox clip holds for the whole
        // frame.
        _baseClipDepth = _clipStack.size();
    }
}

bool Renderer::endVisit() {
    _visitEnded = true;
    // Taken before dropHidden replaces _coverNode with this frame's finding.
    const Node* leftOutFor = _leftOut ? _coverNode : nullptr;
    dropHidden();
    // The cover node and all its ancestors, which leavesOut must still let through.
    _coverPath.clear();
    for (const Node* node = _coverNode; node; node = node->getParent())
        _coverPath.push_back(node);
    // A frame drawn with leaving out stands only when the same node covers the frame again and the
    // walk reached it, clearing _leavingOut in drawsNode.
    return !leftOutFor || (_coverNode == leftOutFor && !_leavingOut);
}

// Nodes on the path from the cover node to the root are still visited so that the walk can reach
// the cover node.
bool Renderer::leavesOut(const Node* node) const {
    return _leavingOut && std::find(_coverPath.begin(), _coverPath.end(), node) == _coverPath.end();
}

// Once the cover node is reached, it and every node after it draw; the node is also recorded as
// the owner of the commands that follow.
bool Renderer::drawsNode(const Node* node) {
    if (node == _coverNode) _leavingOut = false;
    _drawingNode = node;
    return !_leavingOut;
}

void Renderer::endFrame() {
    if (!_visitEnded) endVisit();
    // Runs after endVisit, which sets _coverNode, and before collectItems.
    noteCover();
    collectItems();
    _damage.update(_items, framePixels());
    if (_device && changedPixels()) _device->drawFrame(*this);
    _clipStack.clear();
}

PixelRect Renderer::framePixels() const {
    return PixelRect::rounded(Rect(0.0f, 0.0f, _frameSize.width, _frameSize.height));
}

// CLIP commands change state only, so they are not counted.
size_t Renderer::getDrawCallCount() const {
    return static_cast<size_t>(std::count_if(_commands.begin(), _commands.end(), [](const RenderCommand& c) {
        return c.kind != RenderCommand::Kind::CLIP;
    }));
}

// ---- mapping ----

bool Renderer::toWindow(const Mat4& transform, const Vec3& point, Vec2* window) const {
    // False when the point lies at or behind the eye plane.
    V3F_C4B_T2F in;
    in.vertices = point;
    WindowVertex out;
    if (!mapCorners(&in, 1, transform, &out)) return false;
    *window = Vec2(out.x, out.y);
    return true;
}

Rect Renderer::windowBoundingBox(const Rect& nodeRect, const Mat4& transform) const {
    V3F_C4B_T2F corners[4];
    corners[0].vertices = Vec3(nodeRect.getMinX(), nodeRect.getMinY(), 0.0f);
    corners[1].vertices = Vec3(nodeRect.getMaxX(), nodeRect.getMinY(), 0.0f);
    corners[2].vertices = Vec3(nodeRect.getMinX(), nodeRect.getMaxY(), 0.0f);
    corners[3].vertices = Vec3(nodeRect.getMaxX(), nodeRect.getMaxY(), 0.0f);
    WindowVertex out[4];
    // A box from only some corners would be wrong, so any corner that fails gives an empty box.
    if (!mapCorners(corners, 4, transform, out)) return Rect::ZERO;
    return boundsOf(out, 4);
}

// Colour and texture coordinates pass through unchanged; only positions are mapped.
bool Renderer::mapCorners(const V3F_C4B_T2F* in, size_t count, const Mat4& t, WindowVertex* out) const {
    const Mapping& m = _mapping;
    for (size_t i = 0; i < count; ++i) {
        out[i].color = in[i].colors;
        out[i].u = in[i].texCoords.u;
        out[i].v = in[i].texCoords.v;
    }
    if (isFlat(t)) {
        // The transform folded with the window scale and flip: with the identity, scale 2 and
        // originY 1280, design (10, 20) lands at window (20, 1240).
        const float a = t.m[0] * m.scaleX, b = -t.m[1] * m.scaleY;
        const float c = t.m[4] * m.scaleX, d = -t.m[5] * m.scaleY;
        const float tx = m.originX + t.m[12] * m.scaleX, ty = m.originY - t.m[13] * m.scaleY;
        for (size_t i = 0; i < count; ++i) {
            const Vec3& p = in[i].vertices;
            out[i].x = a * p.x + c * p.y + tx;
            out[i].y = b * p.x + d * p.y + ty;
        }
        return true;
    }
    const Mat4 full = m.projection * t;
    for (size_t i = 0; i < count; ++i) {
        const Vec3& p = in[i].vertices;
        Vec4 clip;
        full.transformVector(Vec4(p.x, p.y, p.z, 1.0f), &clip);
        // One corner at or behind the eye rejects the whole call, leaving out partly written.
        if (clip.w < kMinW) return false;
        // Normalised device coordinates from -1 to 1 scaled to design units: x/w = 0 lands
        // mid-width.
        const float designX = (clip.x / clip.w + 1.0f) * 0.5f * m.design.width;
        const float designY = (clip.y / clip.w + 1.0f) * 0.5f * m.design.height;
        out[i].x = m.originX + designX * m.scaleX;
        out[i].y = m.originY - designY * m.scaleY;
    }
    return true;
}

PixelRect Renderer::coveredBy(const Rect& bounds) const {
    // GL fills the pixels whose centres an upright rectangle holds; SDL's software rasteriser
    // follows rules of its own, so there only the pixels surely inside count.
    return _device && !_device->isSoftware() ? PixelRect::centresIn(bounds) : PixelRect::inside(bounds);
}

// The frame cut by the current clip, if any.
Rect Renderer::drawableArea() const {
    const Rect frame(0.0f, 0.0f, _frameSize.width, _frameSize.height);
    const Rect* clip = getClipRect();
    return clip ? intersection(frame, *clip) : frame;
}

bool Renderer::isVisible(const WindowVertex* vertices, size_t count) const {
    const Rect bounds = boundsOf(vertices, count), area = drawableArea();
    // Strict comparisons: a quad that only touches the area's edge is not drawn.
    return bounds.getMaxX() > area.getMinX() && bounds.getMinX() < area.getMaxX() &&
           bounds.getMaxY() > area.getMinY() && bounds.getMinY() < area.getMaxY();
}

void Renderer::sceneReplaced() {
    if (_device) _device->screenChanged();
}

void Renderer::noteCover() {
    // Frames a new node must cover the whole frame before the screen counts as changed: a flash
    // that covers it a moment does not make the device read everything again.
    constexpr int kCoverFrames = 2;
    // A change of cover node restarts the count.
    if (_coverNode != _newCover) {
        _newCover = _coverNode;
        _newCoverFrames = 0;
    }
    // Frame one with a new cover counts 1 and returns; frame two reaches 2, settles it and tells
    // the device once; later frames stop at the settled check, and no cover never settles.
    if (!_newCover || _newCover == _settledCover || ++_newCoverFrames < kCoverFrames) return;
    _settledCover = _newCover;
    if (_device) _device->screenChanged();
}

// ---- primitives ----

void Renderer::drawQuad(const V3F_C4B_T2F_Quad& quad, Texture2D* texture, const BlendFunc& blendFunc,
                        const Mat4& transform) {
    drawQuads(&quad, 1, texture, blendFunc, transform);
}

void Renderer::drawQuads(const V3F_C4B_T2F_Quad* quads, size_t count, Texture2D* texture,
                         const BlendFunc& blendFunc, const Mat4& transform) {
    // Corners come as tl, bl, tr, br, so the triangles are (tl, bl, tr) and (tr, bl, br).
    static const int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
    const BlendMode requested = blendModeFor(blendFunc);
    for (size_t q = 0; q < count; ++q) {
        // tl, bl, tr, br: the order of the quad's fields.
        WindowVertex corners[4];
        if (!mapCorners(&quads[q].tl, 4, transform, corners) || !isVisible(corners, 4)) continue;
        const BlendMode blend = blendFor(corners, texture, requested);
        // A copy is tried first, then trimming; only what neither takes becomes plain triangles.
        if (tryCopy(corners, texture, blend) || tryTrimmed(corners, texture, blend)) continue;
        const Rect bounds = boundsOf(corners, 4);
        const WindowVertex* upright[4];
        // Only an unblended upright quad gets a cover that can hide earlier drawings.
        const bool covers = blend == BlendMode::NONE && uprightCorners(corners, bounds, upright);
        appendTriangles(corners, 4, kQuadIndices, 6, texture, blend,
                        covers ? coveredBy(bounds) : PixelRect{});
    }
}

BlendMode Renderer::blendFor(const WindowVertex (&c)[4], Texture2D* texture, BlendMode blend) const {
    if (blend != BlendMode::BLEND) return blend;
    for (const WindowVertex& v : c) {
        if (v.color.a != 255) return blend;
    }
    // An untextured quad with opaque corners needs no blending.
    if (!texture) return BlendMode::NONE;
    // Smooth sampling reads a texel beyond the quad's own: those must be opaque too.
    WindowVertex texels[4];
    for (size_t i = 0; i < 4; ++i) {
        texels[i].x = c[i].u * static_cast<float>(texture->getPixelsWide());
        texels[i].y = c[i].v * static_cast<float>(texture->getPixelsHigh());
    }
    const Rect read = boundsOf(texels, 4);
    // Widened by one texel each side: u from 0.25 to 0.5 on a 64-wide texture reads texels 16 to
    // 32, so 15 to 33 are checked.
    const int x0 = static_cast<int>(std::floor(read.getMinX())) - 1,
              x1 = static_cast<int>(std::ceil(read.getMaxX())) + 1;
    const int y0 = static_cast<int>(std::floor(read.getMinY())) - 1,
              y1 = static_cast<int>(std::ceil(read.getMaxY())) + 1;
    return texture->getAlphaMap().isOpaque(x0, y0, x1, y1) ? BlendMode::NONE : blend;
}

bool Renderer::tryTrimmed(const WindowVertex (&c)[4], Texture2D* texture, BlendMode blend) {
    // Only blending and adding leave the pixels under a transparent texel as they were.
    if (!texture || (blend != BlendMode::BLEND && blend != BlendMode::ADD)) return false;
    // Each part is drawn as the whole quad under a clip of that part, so the same triangles are
    // appended once per part; no parts leaves the quad to plain drawing.
    const std::vector<Rect>& parts = _trimmer.trim(c, texture->getAlphaMap(), texture->getPixelsWide(),
                                                   texture->getPixelsHigh(), drawableArea());
    if (parts.empty()) return false;
    static const int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
    for (const Rect& part : parts) {
        // Nested under any clip already in force, since pushClipRect intersects.
        pushClipRect(part);
        appendTriangles(c, 4, kQuadIndices, 6, texture, blend, PixelRect{});
        popClipRect();
    }
    return true;
}

void Renderer::drawTriangles(const V3F_C4B_T2F* vertices, size_t vertexCount, const unsigned short* indices,
                             size_t indexCount, Texture2D* texture, const BlendFunc& blendFunc,
                             const Mat4& transform) {
    if (!vertices || !indices || vertexCount == 0 || indexCount < 3) return;
    _mappedVertices.resize(vertexCount);
    if (!mapCorners(vertices, vertexCount, transform, _mappedVertices.data()) ||
        !isVisible(_mappedVertices.data(), vertexCount))
        return;
    // Drops a trailing partial triangle: 8 indices keep 6.
    _wideIndices.resize(indexCount - indexCount % 3);
    for (size_t i = 0; i < _wideIndices.size(); ++i) {
        // One index out of range rejects the whole call; indices are widened to int for
        // appendTriangles.
        if (indices[i] >= vertexCount) return;
        _wideIndices[i] = indices[i];
    }
    appendTriangles(_mappedVertices.data(), vertexCount, _wideIndices.data(), _wideIndices.size(), texture,
                    blendModeFor(blendFunc), PixelRect{});
}

bool Renderer::tryCopy(const WindowVertex (&c)[4], Texture2D* texture, BlendMode blend) {
    if (!_copyFastPath) return false;
    for (const WindowVertex& v : c) {
        // A copy takes one colour, so corners must agree.
        if (v.color != c[0].color) return false;
    }
    const Rect bounds = boundsOf(c, 4);
    const WindowVertex* corner[4];
    // Untextured, the command fills the rectangle in its colour with no source.
    if (!uprightCorners(c, bounds, corner)) return false;

    RenderCommand command;
    command.kind = RenderCommand::Kind::COPY;
    command.node = _drawingNode;
    command.blend = blend;
    command.texture = texture;
    command.color = c[0].color;
    command.destination = bounds;
    if (texture) {
        const WindowVertex &tl = *corner[0], &tr = *corner[1], &bl = *corner[2];
        // Straight: u runs along x and v along y. Turned: a frame stored a quarter turn clockwise.
        const bool straight = near(tl.v, tr.v) && near(tl.u, bl.u);
        const bool turned = near(tl.u, tr.u) && near(tl.v, bl.v);
        if (!straight && !turned) return false;
        const float w = static_cast<float>(texture->getPixelsWide());
        const float h = static_cast<float>(texture->getPixelsHigh());
        // The top-left and bottom-right corners hold the extremes of u and v.
        const float u0 = std::min(tl.u, corner[3]->u), u1 = std::max(tl.u, corner[3]->u);
        const float v0 = std::min(tl.v, corner[3]->v), v1 = std::max(tl.v, corner[3]->v);
        // A source that falls between texels cannot be copied exactly.
        if (!isWhole(u0 * w) || !isWhole(u1 * w) || !isWhole(v0 * h) || !isWhole(v1 * h)) return false;
        // u 0.25 to 0.5 on 64 texels gives source x 16, width 16.
        command.source.setRect(std::round(u0 * w), std::round(v0 * h), std::round((u1 - u0) * w),
                               std::round((v1 - v0) * h));
        // A source under one texel yields true with no command, so nothing is drawn for the quad.
        if (command.source.size.width < 1.0f || command.source.size.height < 1.0f) return true;
        command.turned = turned && !straight;
        // Mirroring happens before the turn, on the picture as stored.
        command.flipX = command.turned ? tl.u < bl.u : tl.u > tr.u;
        command.flipY = command.turned ? tl.v > tr.v : tl.v > bl.v;
    }
    _commands.push_back(command);
    return true;
}

void Renderer::appendTriangles(const WindowVertex* vertices, size_t vertexCount, const int* indices,
                               size_t indexCount, Texture2D* texture, BlendMode blend,
                               const PixelRect& cover) {
    if (indexCount == 0) return;
    RenderCommand* batch = _commands.empty() ? nullptr : &_commands.back();
    // Extends the last command when it is a batch with the same texture and blend; any CLIP or
    // COPY in between starts a new batch.
    if (!batch || batch->kind != RenderCommand::Kind::TRIANGLES || batch->texture != texture ||
        batch->blend != blend) {
        RenderCommand command;
        command.kind = RenderCommand::Kind::TRIANGLES;
        command.blend = blend;
        command.texture = texture;
        command.firstVertex = static_cast<uint32_t>(_vertices.size());
        command.firstIndex = static_cast<uint32_t>(_indices.size());
        _commands.push_back(command);
        batch = &_commands.back();
    }
    Primitive primitive;
    primitive.node = _drawingNode;
    // Primitives of one batch are contiguous and in command order, which dropHidden and
    // collectItems rely on.
    primitive.command = static_cast<uint32_t>(_commands.size() - 1);
    primitive.firstIndex = static_cast<uint32_t>(_indices.size());
    primitive.indexCount = static_cast<uint32_t>(indexCount);
    // Rounded outward, so the bounds hold every pixel the triangles may touch.
    primitive.bounds = PixelRect::around(boundsOf(vertices, vertexCount));
    primitive.cover = cover;
    _primitives.push_back(primitive);
    // Indices are stored relative to the batch's firstVertex, the base the device and signatureOf
    // read them from.
    const int base = static_cast<int>(batch->vertexCount);
    _vertices.insert(_vertices.end(), vertices, vertices + vertexCount);
    for (size_t i = 0; i < indexCount; ++i)
        _indices.push_back(base + indices[i]);
    batch->vertexCount += static_cast<uint32_t>(vertexCount);
    batch->indexCount += static_cast<uint32_t>(indexCount);
}

// ---- clipping ----

void Renderer::pushClipRect(const Rect& windowRect) {
    // A nested clip is the overlap with the one in force.
    const Rect* current = getClipRect();
    _clipStack.push_back(current ? intersection(*current, windowRect) : windowRect);
    emitClip();
}

void Renderer::popClipRect() {
    // Keeps the letterbox clip pushed in beginFrame.
    if (_clipStack.size() <= _baseClipDepth) return;
    _clipStack.pop_back();
    emitClip();
}

void Renderer::emitClip() {
    // A clip with nothing drawn under it is replaced.
    if (!_commands.empty() && _commands.back().kind == RenderCommand::Kind::CLIP) _commands.pop_back();
    auto previous = std::find_if(_commands.rbegin(), _commands.rend(),
                                 [](const RenderCommand& c) { return c.kind == RenderCommand::Kind::CLIP; });
    const Rect* clip = getClipRect();
    const bool clipped = clip != nullptr;
    const Rect rect = clipped ? *clip : Rect::ZERO;
    // At the start of a frame nothing clips.
    if (previous == _commands.rend() ? !clipped : sameClip(*previous, clipped, rect)) return;
    RenderCommand command;
    command.kind = RenderCommand::Kind::CLIP;
    command.clipped = clipped;
    command.destination = rect;
    _commands.push_back(command);
}

// ---- covered drawing ----

void Renderer::dropHidden() {
    // A CLIP command is given the area it sets itself.
    const PixelRect frame = framePixels();
    // The clip in force at each command.
    std::vector<PixelRect> areas(_commands.size(), frame);
    PixelRect area = frame;
    for (size_t i = 0; i < _commands.size(); ++i) {
        const RenderCommand& command = _commands[i];
        if (command.kind == RenderCommand::Kind::CLIP)
            area = command.clipped ? frame.intersection(PixelRect::rounded(command.destination)) : frame;
        areas[i] = area;
    }
    std::vector<PixelRect> covers;
    _frameCovered = false;
    _coverNode = nullptr;
    std::vector<bool> dropped(_commands.size(), false);
    size_t primitive = _primitives.size();
    // Later drawings paint over earlier ones, so walking back from the last lets each cover hide
    // what came before it.
    for (size_t i = _commands.size(); i-- > 0;) {
        RenderCommand& command = _commands[i];
        if (command.kind == RenderCommand::Kind::TRIANGLES) {
            dropped[i] = dropHiddenTriangles(i, primitive, areas[i], covers);
        } else if (command.kind == RenderCommand::Kind::COPY) {
            const PixelRect bounds = copyBounds(command).intersection(areas[i]);
            dropped[i] = bounds.isEmpty() || anyContains(covers, bounds);
            // Only an unblended copy hides what lies under it.
            if (!dropped[i] && command.blend == BlendMode::NONE)
                addCover(covers, copyCover(command).intersection(areas[i]), frame, command.node, _coverNode,
                         _frameCovered);
        }
    }
    // Maps each old command index to its new one; a dropped command's slot names the next kept
    // command, but its primitives are marked hidden below.
    std::vector<uint32_t> renumbered(_commands.size(), 0);
    size_t kept = 0;
    for (size_t i = 0; i < _commands.size(); ++i) {
        renumbered[i] = static_cast<uint32_t>(kept);
        if (!dropped[i]) _commands[kept++] = _commands[i];
    }
    _commands.resize(kept);
    for (Primitive& item : _primitives) {
        item.hidden = item.hidden || dropped[item.command];
        item.command = renumbered[item.command];
    }
}

// primitive is a cursor shared across calls, moving back through _primitives as the commands are
// walked back; it stops at the first primitive of this command.
bool Renderer::dropHiddenTriangles(size_t commandIndex, size_t& primitive, const PixelRect& area,
                                   std::vector<PixelRect>& covers) {
    // The command's primitives, last first; the survivors' indices close up at the front of its range.
    RenderCommand& command = _commands[commandIndex];
    const size_t end = primitive;
    while (primitive > 0 && _primitives[primitive - 1].command == commandIndex)
        --primitive;
    // Last first, so a primitive can be hidden by a later one in the same batch.
    for (size_t p = end; p-- > primitive;) {
        Primitive& item = _primitives[p];
        const PixelRect bounds = item.bounds.intersection(area);
        item.hidden = bounds.isEmpty() || anyContains(covers, bounds);
        if (!item.hidden)
            addCover(covers, item.cover.intersection(area), framePixels(), item.node, _coverNode,
                     _frameCovered);
    }
    uint32_t write = command.firstIndex;
    for (size_t p = primitive; p < end; ++p) {
        Primitive& item = _primitives[p];
        if (item.hidden) continue;
        // write never passes the item's own start, so survivors move forward over hidden ones
        // without overwriting unread indices; vertices stay where they were.
        std::copy_n(_indices.begin() + item.firstIndex, item.indexCount, _indices.begin() + write);
        item.firstIndex = write;
        write += item.indexCount;
    }
    command.indexCount = write - command.firstIndex;
    // A batch with no surviving triangles is dropped whole.
    return command.indexCount == 0;
}

// ---- what the frame changes ----

void Renderer::collectItems() {
    // One item per copy and per visible primitive, each with the clip in force at its command, its
    // bounds and a signature, for _damage.update.
    _items.clear();
    const PixelRect frame = framePixels();
    PixelRect clip = frame;
    size_t primitive = 0;
    for (size_t i = 0; i < _commands.size(); ++i) {
        const RenderCommand& command = _commands[i];
        FrameItem item;
        item.command = static_cast<uint32_t>(i);
        item.clip = clip;
        switch (command.kind) {
        case RenderCommand::Kind::CLIP:
            clip = command.clipped ? frame.intersection(PixelRect::rounded(command.destination)) : frame;
            break;
        case RenderCommand::Kind::COPY:
            item.bounds = copyBounds(command).intersection(clip);
            item.signature = signatureOf(command, clip);
            // The device is asked whether it clips this copy exactly; if not, the item is marked
            // to be kept whole.
            item.keepWhole = _device && !_device->clipsExactly(command, clip, frame);
            _items.push_back(item);
            break;
        case RenderCommand::Kind::TRIANGLES:
            // The cursor also consumes hidden primitives whose renumbered command equals i, which
            // the check below skips.
            for (; primitive < _primitives.size() && _primitives[primitive].command <= i; ++primitive) {
                const Primitive& part = _primitives[primitive];
                if (part.hidden || part.command != i) continue;
                item.firstIndex = part.firstIndex;
                item.indexCount = part.indexCount;
                item.bounds = part.bounds.intersection(clip);
                item.signature = signatureOf(command, part, clip);
                _items.push_back(item);
            }
            break;
        }
    }
}

// Everything that decides a copy's pixels, the texture by its drawing serial rather than its
// address.
uint64_t Renderer::signatureOf(const RenderCommand& command, const PixelRect& clip) const {
    Digest digest;
    digest.add(command.kind);
    digest.add(command.blend);
    digest.add(command.texture ? command.texture->getDrawingSerial() : uint64_t{0});
    digest.add(clip);
    digest.add(command.source);
    digest.add(command.destination);
    const bool flags[3] = {command.flipX, command.flipY, command.turned};
    digest.add(flags);
    digest.add(command.color);
    return digest.value();
}

uint64_t Renderer::signatureOf(const RenderCommand& command, const Primitive& primitive,
                               const PixelRect& clip) const {
    Digest digest;
    digest.add(command.kind);
    digest.add(command.blend);
    digest.add(command.texture ? command.texture->getDrawingSerial() : uint64_t{0});
    digest.add(clip);
    // The triangles as the device gets them: their corners in order.
    const WindowVertex* vertices = _vertices.data() + command.firstVertex;
    // Vertices are read through the indices, so the same triangles stored elsewhere in the buffer
    // digest alike, while a change of corner order does not.
    for (uint32_t i = 0; i < primitive.indexCount; ++i)
        digest.add(vertices[_indices[primitive.firstIndex + i]]);
    return digest.value();
}

NS_CC_END

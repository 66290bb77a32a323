#include "renderer/CCRenderer.h"

#include <algorithm>
#include <cmath>

#include "base/CCDirector.h"
#include "platform/CCGLView.h"
#include "renderer/CCTexture2D.h"
#include "renderer/SDLRenderDevice.h"

NS_CC_BEGIN

namespace {

constexpr float kEpsilon = 1e-3f;
// Projected points this close to the eye plane or behind it are not drawn.
constexpr float kMinW = 1e-6f;

bool near(float a, float b) {
    return std::fabs(a - b) < kEpsilon;
}

bool isWhole(float value) {
    return std::fabs(value - std::round(value)) < 1e-2f;
}

bool isFlat(const Mat4& t) {
    return t.m[2] == 0.0f && t.m[6] == 0.0f && t.m[14] == 0.0f && t.m[3] == 0.0f && t.m[7] == 0.0f &&
           t.m[15] == 1.0f;
}

Rect intersection(const Rect& a, const Rect& b) {
    const float minX = std::max(a.getMinX(), b.getMinX()), maxX = std::min(a.getMaxX(), b.getMaxX());
    const float minY = std::max(a.getMinY(), b.getMinY()), maxY = std::min(a.getMaxY(), b.getMaxY());
    return {minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY)};
}

bool sameClip(const RenderCommand& a, bool clipped, const Rect& rect) {
    return a.clipped == clipped && (!clipped || a.destination == rect);
}

} // namespace

BlendMode blendModeFor(const BlendFunc& blendFunc) {
    if (blendFunc.src == GL_ONE && blendFunc.dst == GL_ZERO) return BlendMode::NONE;
    if (blendFunc.dst == GL_ONE) return BlendMode::ADD;
    if (blendFunc.src == GL_DST_COLOR || (blendFunc.src == GL_ZERO && blendFunc.dst == GL_SRC_COLOR))
        return BlendMode::MOD;
    return BlendMode::BLEND;
}

void Renderer::beginFrame(const GLView& view) {
    _frameSize = view.getFrameSize();
    const Size& design = view.getDesignResolutionSize();
    const Rect& viewPort = view.getViewPortRect();
    _mapping.scaleX = view.getScaleX();
    _mapping.scaleY = view.getScaleY();
    _mapping.originX = viewPort.origin.x;
    _mapping.originY = viewPort.origin.y + design.height * _mapping.scaleY;
    _mapping.design = design;
    _mapping.projection = Director::getInstance()->getProjectionMatrix();
    _commands.clear();
    _vertices.clear();
    _indices.clear();
    _clipStack.clear();
}

void Renderer::endFrame() {
    if (_device) _device->drawFrame(*this);
    _clipStack.clear();
}

size_t Renderer::getDrawCallCount() const {
    return static_cast<size_t>(std::count_if(_commands.begin(), _commands.end(), [](const RenderCommand& c) {
        return c.kind != RenderCommand::Kind::CLIP;
    }));
}

// ---- mapping ----

bool Renderer::toWindow(const Mat4& transform, const Vec3& point, Vec2* window) const {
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
    if (!mapCorners(corners, 4, transform, out)) return Rect::ZERO;
    float minX = out[0].x, maxX = out[0].x, minY = out[0].y, maxY = out[0].y;
    for (const WindowVertex& v : out) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool Renderer::mapCorners(const V3F_C4B_T2F* in, size_t count, const Mat4& t, WindowVertex* out) const {
    const Mapping& m = _mapping;
    for (size_t i = 0; i < count; ++i) {
        out[i].color = in[i].colors;
        out[i].u = in[i].texCoords.u;
        out[i].v = in[i].texCoords.v;
    }
    if (isFlat(t)) {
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
        if (clip.w < kMinW) return false;
        const float designX = (clip.x / clip.w + 1.0f) * 0.5f * m.design.width;
        const float designY = (clip.y / clip.w + 1.0f) * 0.5f * m.design.height;
        out[i].x = m.originX + designX * m.scaleX;
        out[i].y = m.originY - designY * m.scaleY;
    }
    return true;
}

bool Renderer::isVisible(const WindowVertex* vertices, size_t count) const {
    float minX = vertices[0].x, maxX = vertices[0].x, minY = vertices[0].y, maxY = vertices[0].y;
    for (size_t i = 1; i < count; ++i) {
        minX = std::min(minX, vertices[i].x);
        maxX = std::max(maxX, vertices[i].x);
        minY = std::min(minY, vertices[i].y);
        maxY = std::max(maxY, vertices[i].y);
    }
    Rect area(0.0f, 0.0f, _frameSize.width, _frameSize.height);
    if (const Rect* clip = getClipRect()) area = intersection(area, *clip);
    return maxX > area.getMinX() && minX < area.getMaxX() && maxY > area.getMinY() && minY < area.getMaxY();
}

// ---- primitives ----

void Renderer::drawQuad(const V3F_C4B_T2F_Quad& quad, Texture2D* texture, const BlendFunc& blendFunc,
                        const Mat4& transform) {
    drawQuads(&quad, 1, texture, blendFunc, transform);
}

void Renderer::drawQuads(const V3F_C4B_T2F_Quad* quads, size_t count, Texture2D* texture,
                         const BlendFunc& blendFunc, const Mat4& transform) {
    static const int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
    const BlendMode blend = blendModeFor(blendFunc);
    for (size_t q = 0; q < count; ++q) {
        // tl, bl, tr, br: the order of the quad's fields.
        WindowVertex corners[4];
        if (!mapCorners(&quads[q].tl, 4, transform, corners) || !isVisible(corners, 4)) continue;
        if (tryCopy(corners, texture, blend)) continue;
        appendTriangles(corners, 4, kQuadIndices, 6, texture, blend);
    }
}

void Renderer::drawTriangles(const V3F_C4B_T2F* vertices, size_t vertexCount, const unsigned short* indices,
                             size_t indexCount, Texture2D* texture, const BlendFunc& blendFunc,
                             const Mat4& transform) {
    if (!vertices || !indices || vertexCount == 0 || indexCount < 3) return;
    _mappedVertices.resize(vertexCount);
    if (!mapCorners(vertices, vertexCount, transform, _mappedVertices.data()) ||
        !isVisible(_mappedVertices.data(), vertexCount))
        return;
    _wideIndices.resize(indexCount - indexCount % 3);
    for (size_t i = 0; i < _wideIndices.size(); ++i) {
        if (indices[i] >= vertexCount) return;
        _wideIndices[i] = indices[i];
    }
    appendTriangles(_mappedVertices.data(), vertexCount, _wideIndices.data(), _wideIndices.size(), texture,
                    blendModeFor(blendFunc));
}

bool Renderer::tryCopy(const WindowVertex (&c)[4], Texture2D* texture, BlendMode blend) {
    if (!_copyFastPath) return false;
    for (const WindowVertex& v : c) {
        if (v.color != c[0].color) return false;
    }
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const WindowVertex& v : c) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    // An upright rectangle has one corner at each pair of extremes: 0 top left, 1 top right,
    // 2 bottom left, 3 bottom right.
    const WindowVertex* corner[4] = {};
    for (const WindowVertex& v : c) {
        const bool left = near(v.x, minX), right = near(v.x, maxX), top = near(v.y, minY),
                   bottom = near(v.y, maxY);
        if (left == right || top == bottom) return false;
        const int index = (right ? 1 : 0) | (bottom ? 2 : 0);
        if (corner[index]) return false;
        corner[index] = &v;
    }

    RenderCommand command;
    command.kind = RenderCommand::Kind::COPY;
    command.blend = blend;
    command.texture = texture;
    command.color = c[0].color;
    command.destination.setRect(minX, minY, maxX - minX, maxY - minY);
    if (texture) {
        const WindowVertex &tl = *corner[0], &tr = *corner[1], &bl = *corner[2];
        // Straight: u runs along x and v along y. Turned: a frame stored a quarter turn clockwise.
        const bool straight = near(tl.v, tr.v) && near(tl.u, bl.u);
        const bool turned = near(tl.u, tr.u) && near(tl.v, bl.v);
        if (!straight && !turned) return false;
        const float w = static_cast<float>(texture->getPixelsWide());
        const float h = static_cast<float>(texture->getPixelsHigh());
        const float u0 = std::min(tl.u, corner[3]->u), u1 = std::max(tl.u, corner[3]->u);
        const float v0 = std::min(tl.v, corner[3]->v), v1 = std::max(tl.v, corner[3]->v);
        if (!isWhole(u0 * w) || !isWhole(u1 * w) || !isWhole(v0 * h) || !isWhole(v1 * h)) return false;
        command.source.setRect(std::round(u0 * w), std::round(v0 * h), std::round((u1 - u0) * w),
                               std::round((v1 - v0) * h));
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
                               size_t indexCount, Texture2D* texture, BlendMode blend) {
    if (indexCount == 0) return;
    RenderCommand* batch = _commands.empty() ? nullptr : &_commands.back();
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
    const int base = static_cast<int>(batch->vertexCount);
    _vertices.insert(_vertices.end(), vertices, vertices + vertexCount);
    for (size_t i = 0; i < indexCount; ++i)
        _indices.push_back(base + indices[i]);
    batch->vertexCount += static_cast<uint32_t>(vertexCount);
    batch->indexCount += static_cast<uint32_t>(indexCount);
}

// ---- clipping ----

void Renderer::pushClipRect(const Rect& windowRect) {
    const Rect* current = getClipRect();
    _clipStack.push_back(current ? intersection(*current, windowRect) : windowRect);
    emitClip();
}

void Renderer::popClipRect() {
    if (_clipStack.empty()) return;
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

NS_CC_END

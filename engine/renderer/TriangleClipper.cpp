/*
 * Clips indexed triangles to the window rectangle and returns them as a new vertex and index list.
 * Each triangle is copied into _polygon. If any corner lies outside, it goes through four clipping
 * passes, one per rectangle edge, which alternate between _polygon and _scratch. Whatever is left
 * is appended to _vertices and fanned into _indices. Both outputs are cleared on every clip()
 * call.
 */
#include "renderer/TriangleClipper.h"

#include <cmath>

NS_CC_BEGIN

namespace {

// Rounds to the nearest value: a=0, b=255, t=0.5 gives 127.5, which becomes 128. Callers pass t in
// [0, 1], so the result stays between a and b.
unsigned char mix(unsigned char a, unsigned char b, float t) {
    return static_cast<unsigned char>(std::lround(a + (b - a) * t));
}

// Uses the same t for position, texture coordinates and colour, so the new corner's texel and
// colour follow the cut.
WindowVertex between(const WindowVertex& a, const WindowVertex& b, float t) {
    WindowVertex out;
    out.x = a.x + (b.x - a.x) * t;
    out.y = a.y + (b.y - a.y) * t;
    out.u = a.u + (b.u - a.u) * t;
    out.v = a.v + (b.v - a.v) * t;
    out.color = Color4B(mix(a.color.r, b.color.r, t), mix(a.color.g, b.color.g, t),
                        mix(a.color.b, b.color.b, t), mix(a.color.a, b.color.a, t));
    return out;
}

// One Sutherland-Hodgman pass: keeps the part of the polygon where inside(vertex) >= 0, a signed
// distance that is linear along each edge.
template <typename Distance>
void clipAgainst(const std::vector<WindowVertex>& in, std::vector<WindowVertex>* out, Distance distance) {
    out->clear();
    for (size_t i = 0; i < in.size(); ++i) {
        const WindowVertex& from = in[i];
        const WindowVertex& to = in[(i + 1) % in.size()];
        const float d0 = distance(from), d1 = distance(to);
        // A corner lying exactly on the edge (distance 0) counts as inside and is kept.
        if (d0 >= 0) out->push_back(from);
        // t = d0 / (d0 - d1): for example, d0=2 and d1=-6 give 0.25, where the linear distance
        // reaches zero. The signs differ here, so the divisor is never zero and t stays within [0,
        // 1].
        if ((d0 >= 0) != (d1 >= 0)) out->push_back(between(from, to, d0 / (d0 - d1)));
    }
}

bool inside(const WindowVertex& v, float width, float height) {
    return v.x >= 0 && v.x <= width && v.y >= 0 && v.y <= height;
}

} // namespace

void TriangleClipper::clip(const WindowVertex* vertices, const int* indices, int indexCount, float width,
                           float height) {
    _vertices.clear();
    _indices.clear();
    // Trailing indices that do not make up a whole triangle are ignored.
    for (int i = 0; i + 2 < indexCount; i += 3)
        addTriangle(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], width, height);
}

void TriangleClipper::addTriangle(const WindowVertex& a, const WindowVertex& b, const WindowVertex& c,
                                  float width, float height) {
    _polygon.assign({a, b, c});
    // A triangle lying wholly inside skips clipping and passes through as its own three corners.
    if (!inside(a, width, height) || !inside(b, width, height) || !inside(c, width, height)) {
        // The passes alternate buffers, so the fourth pass writes the final polygon back into
        // _polygon.
        clipAgainst(_polygon, &_scratch, [](const WindowVertex& v) { return v.x; });
        clipAgainst(_scratch, &_polygon, [width](const WindowVertex& v) { return width - v.x; });
        clipAgainst(_polygon, &_scratch, [](const WindowVertex& v) { return v.y; });
        clipAgainst(_scratch, &_polygon, [height](const WindowVertex& v) { return height - v.y; });
    }
    // A triangle wholly outside the rectangle clips to fewer than three corners and adds nothing.
    if (_polygon.size() < 3) return;
    const int first = static_cast<int>(_vertices.size());
    _vertices.insert(_vertices.end(), _polygon.begin(), _polygon.end());
    // Fans n corners into n-2 triangles that all share the first corner. A pentagon at first=6
    // gives (6,7,8), (6,8,9) and (6,9,10).
    for (int k = 1; k + 1 < static_cast<int>(_polygon.size()); ++k) {
        _indices.push_back(first);
        _indices.push_back(first + k);
        _indices.push_back(first + k + 1);
    }
}

NS_CC_END

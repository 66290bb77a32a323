#include "renderer/TriangleSplitter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

NS_CC_BEGIN

namespace {

// Cuts into three as deep as this; a triangle inside a frame of 16384 pixels with a texture of
// 16384 needs 9.
constexpr int kMaxCuts = 10;

// A corner as the filler places it: SDL truncates positions to whole pixels.
struct FillerPoint {
    int64_t x = 0;
    int64_t y = 0;
};

FillerPoint fillerPoint(const WindowVertex& v) {
    return {static_cast<int>(v.x), static_cast<int>(v.y)};
}

int64_t crossOf(const FillerPoint& a, const FillerPoint& b, const FillerPoint& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// A texel as SDL finds it: the coordinate times the size, in floats, truncated.
int64_t fillerTexel(float coordinate, int size) {
    return static_cast<int>(coordinate * static_cast<float>(size));
}

// The texel of the last corner along one axis, one less where it is the triangle's largest of
// several (SDL keeps its reads inside that way).
int64_t lastCornerTexel(float first, float second, float last, int size) {
    const int64_t a = fillerTexel(first, size), b = fillerTexel(second, size), c = fillerTexel(last, size);
    const int64_t largest = std::max({a, b, c}), smallest = std::min({a, b, c});
    return c == largest && largest > smallest ? c - 1 : c;
}

// SDL's software renderer takes two triangles in a row for an upright rectangle when they share
// two corners, and the corners it picks of the second as its top left and bottom right make such
// a rectangle with the other corner of each, all of one colour; it then copies that rectangle.
// Its picks, as it makes them: the first corner that lies at or before (after) the others.
template <typename Order> int cornerPicked(const WindowVertex* v, const int* k, Order order) {
    const auto before = [&](int a, int b) { return order(v[a].x, v[b].x) && order(v[a].y, v[b].y); };
    if (before(k[0], k[1])) return before(k[0], k[2]) ? k[0] : k[2];
    return before(k[1], k[2]) ? k[1] : k[2];
}

bool copiedAsRectangle(const WindowVertex* v, const int* previous, const int* current) {
    int shared = 0;
    for (int j = 0; j < 3; ++j)
        shared += std::count(current, current + 3, previous[j]) > 0 ? 1 : 0;
    if (shared != 2) return false;
    const int topLeft = cornerPicked(v, current, [](float a, float b) { return a <= b; });
    const int bottomRight = cornerPicked(v, current, [](float a, float b) { return a >= b; });
    const auto otherCorner = [&](const int* k) {
        return k[0] != topLeft && k[0] != bottomRight   ? k[0]
               : k[1] != topLeft && k[1] != bottomRight ? k[1]
                                                        : k[2];
    };
    const auto onRectangle = [&](int k) {
        return (v[topLeft].x == v[k].x && v[bottomRight].y == v[k].y) ||
               (v[topLeft].y == v[k].y && v[bottomRight].x == v[k].x);
    };
    const int third = otherCorner(current), fourth = otherCorner(previous);
    const Color4B& colour = v[topLeft].color;
    return onRectangle(third) && onRectangle(fourth) && v[bottomRight].color == colour &&
           v[third].color == colour && v[fourth].color == colour;
}

unsigned char weighed(unsigned char a, unsigned char b, unsigned char c, double wa, double wb, double wc) {
    return static_cast<unsigned char>(std::clamp(std::lround(a * wa + b * wb + c * wc), 0L, 255L));
}

} // namespace

bool TriangleSplitter::fits(const WindowVertex& a, const WindowVertex& b, const WindowVertex& c,
                            int textureWidth, int textureHeight) {
    // Twice the area in half pixels, as the filler counts it; a flat triangle it skips.
    const int64_t area = 4 * std::llabs(crossOf(fillerPoint(a), fillerPoint(b), fillerPoint(c)));
    if (area == 0) return true;
    constexpr int64_t kLimit = std::numeric_limits<int32_t>::max();
    return std::llabs(lastCornerTexel(a.u, b.u, c.u, textureWidth)) * area <= kLimit &&
           std::llabs(lastCornerTexel(a.v, b.v, c.v, textureHeight)) * area <= kLimit;
}

bool TriangleSplitter::split(const WindowVertex* vertices, int vertexCount, const int* indices,
                             int indexCount, int textureWidth, int textureHeight) {
    const int triangles = indexCount / 3;
    const auto fitsAsGiven = [&](int t) {
        const int* k = indices + 3 * t;
        return fits(vertices[k[0]], vertices[k[1]], vertices[k[2]], textureWidth, textureHeight);
    };
    bool allFit = true;
    for (int t = 0; t < triangles && allFit; ++t)
        allFit = fitsAsGiven(t);
    if (allFit) return false;

    _textureWidth = textureWidth;
    _textureHeight = textureHeight;
    _vertices.assign(vertices, vertices + vertexCount);
    _indices.clear();
    _calls.clear();
    _runStart = 0;
    markFilled(indices, indexCount);
    bool changed = false;
    for (int t = 0; t < triangles; ++t) {
        const int* k = indices + 3 * t;
        if (!_filled[t] || fitsAsGiven(t)) {
            _indices.insert(_indices.end(), k, k + 3);
            continue;
        }
        // The triangles around it keep their pairs: SDL pairs a filled triangle with neither.
        closeRun();
        addFitting(k[0], k[1], k[2], 0);
        changed = true;
    }
    closeRun();
    return changed;
}

void TriangleSplitter::markFilled(const int* indices, int indexCount) {
    const int triangles = indexCount / 3;
    _filled.assign(static_cast<size_t>(triangles), false);
    int previous = -1;
    for (int t = 0; t < triangles; ++t) {
        if (previous < 0) {
            previous = t;
        } else if (copiedAsRectangle(_vertices.data(), indices + 3 * previous, indices + 3 * t)) {
            previous = -1;
        } else {
            _filled[static_cast<size_t>(previous)] = true;
            previous = t;
        }
    }
    if (previous >= 0) _filled[static_cast<size_t>(previous)] = true;
}

void TriangleSplitter::addFitting(int a, int b, int c, int depth) {
    for (const auto& [first, second, last] :
         {std::array{a, b, c}, std::array{b, c, a}, std::array{c, a, b}}) {
        if (!fits(_vertices[first], _vertices[second], _vertices[last], _textureWidth, _textureHeight))
            continue;
        _indices.insert(_indices.end(), {first, second, last});
        closeRun();
        return;
    }
    // Past the deepest cut, or with no whole pixel near its centre, it is left out: neither happens
    // inside a frame the program accepts.
    if (depth == kMaxCuts) return;
    // A whole pixel next to the centre, strictly inside: the three parts keep the corners' turn.
    const FillerPoint pa = fillerPoint(_vertices[a]), pb = fillerPoint(_vertices[b]),
                      pc = fillerPoint(_vertices[c]);
    const int64_t area = crossOf(pa, pb, pc);
    const double centreX = static_cast<double>(pa.x + pb.x + pc.x) / 3.0;
    const double centreY = static_cast<double>(pa.y + pb.y + pc.y) / 3.0;
    for (const double x : {std::floor(centreX), std::ceil(centreX)})
        for (const double y : {std::floor(centreY), std::ceil(centreY)}) {
            const FillerPoint pp{static_cast<int64_t>(x), static_cast<int64_t>(y)};
            const int64_t wa = crossOf(pb, pc, pp), wb = crossOf(pc, pa, pp), wc = crossOf(pa, pb, pp);
            const auto inside = [area](int64_t w) { return area > 0 ? w > 0 : w < 0; };
            if (!inside(wa) || !inside(wb) || !inside(wc)) continue;
            const double fa = static_cast<double>(wa) / static_cast<double>(area);
            const double fb = static_cast<double>(wb) / static_cast<double>(area);
            const double fc = static_cast<double>(wc) / static_cast<double>(area);
            const WindowVertex &va = _vertices[a], &vb = _vertices[b], &vc = _vertices[c];
            WindowVertex inner;
            inner.x = static_cast<float>(x);
            inner.y = static_cast<float>(y);
            inner.u = static_cast<float>(va.u * fa + vb.u * fb + vc.u * fc);
            inner.v = static_cast<float>(va.v * fa + vb.v * fb + vc.v * fc);
            inner.color = Color4B(weighed(va.color.r, vb.color.r, vc.color.r, fa, fb, fc),
                                  weighed(va.color.g, vb.color.g, vc.color.g, fa, fb, fc),
                                  weighed(va.color.b, vb.color.b, vc.color.b, fa, fb, fc),
                                  weighed(va.color.a, vb.color.a, vc.color.a, fa, fb, fc));
            const int centre = static_cast<int>(_vertices.size());
            _vertices.push_back(inner);
            addFitting(a, b, centre, depth + 1);
            addFitting(b, c, centre, depth + 1);
            addFitting(c, a, centre, depth + 1);
            return;
        }
}

void TriangleSplitter::closeRun() {
    const int end = static_cast<int>(_indices.size());
    if (end > _runStart) _calls.emplace_back(_runStart, end - _runStart);
    _runStart = end;
}

NS_CC_END

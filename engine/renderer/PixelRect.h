#pragma once

#include <algorithm>
#include <cmath>

#include "math/CCGeometry.h"

NS_CC_BEGIN

// A rectangle of whole window pixels: columns x0 to x1 - 1, rows y0 to y1 - 1.
struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    // The pixels SDL fills for a rectangle: each edge rounded to the nearest whole pixel.
    static PixelRect rounded(const Rect& r) {
        return {edge(std::round(r.getMinX())), edge(std::round(r.getMinY())), edge(std::round(r.getMaxX())),
                edge(std::round(r.getMaxY()))};
    }
    // Whole pixels surely around a rectangle, and surely inside it: rasterisation rounds edges
    // either way.
    static PixelRect around(const Rect& r) {
        return {edge(std::floor(r.getMinX()) - 1), edge(std::floor(r.getMinY()) - 1),
                edge(std::ceil(r.getMaxX()) + 1), edge(std::ceil(r.getMaxY()) + 1)};
    }
    static PixelRect inside(const Rect& r) {
        return {edge(std::ceil(r.getMinX()) + 1), edge(std::ceil(r.getMinY()) + 1),
                edge(std::floor(r.getMaxX()) - 1), edge(std::floor(r.getMaxY()) - 1)};
    }

    // The pixels whose centres lie inside a rectangle (by a hair): those GL rasterisation fills.
    static PixelRect centresIn(const Rect& r) {
        constexpr double kHair = 1e-3;
        return {edge(std::ceil(r.getMinX() - 0.5 + kHair)), edge(std::ceil(r.getMinY() - 0.5 + kHair)),
                edge(std::floor(r.getMaxX() - 0.5 - kHair) + 1),
                edge(std::floor(r.getMaxY() - 0.5 - kHair) + 1)};
    }

    int width() const { return std::max(0, x1 - x0); }
    int height() const { return std::max(0, y1 - y0); }
    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    long area() const { return static_cast<long>(width()) * height(); }
    bool intersects(const PixelRect& o) const {
        return !isEmpty() && !o.isEmpty() && o.x0 < x1 && x0 < o.x1 && o.y0 < y1 && y0 < o.y1;
    }
    bool contains(const PixelRect& o) const {
        return o.isEmpty() || (o.x0 >= x0 && o.x1 <= x1 && o.y0 >= y0 && o.y1 <= y1);
    }
    PixelRect intersection(const PixelRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    PixelRect united(const PixelRect& o) const {
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    bool operator==(const PixelRect& o) const = default;

private:
    // Far beyond any window, so that sums and areas of edges stay in range.
    static constexpr double kFar = 1 << 24;
    static int edge(double value) {
        return std::isnan(value) ? 0 : static_cast<int>(std::clamp(value, -kFar, kFar));
    }
};

NS_CC_END

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "renderer/TriangleSplitter.h"

USING_NS_CC;

namespace {

WindowVertex corner(float x, float y, float u, float v, Color4B colour = Color4B::WHITE) {
    WindowVertex out;
    out.x = x;
    out.y = y;
    out.u = u;
    out.v = v;
    out.color = colour;
    return out;
}

// Twice a triangle's area in whole pixels, as the filler places its corners.
long long twiceArea(const WindowVertex& a, const WindowVertex& b, const WindowVertex& c) {
    const long long ax = static_cast<int>(a.x), ay = static_cast<int>(a.y);
    const long long bx = static_cast<int>(b.x), by = static_cast<int>(b.y);
    const long long cx = static_cast<int>(c.x), cy = static_cast<int>(c.y);
    return std::llabs((bx - ax) * (cy - ay) - (by - ay) * (cx - ax));
}

// Where SDL 2.26's filler crashes (measured): the last corner's texel times twice the area in half
// pixels (4 x legs x legs for a right triangle) past 2^31.
TEST(TriangleSplitter, FitsWhereTheFillerHoldsItsProduct) {
    struct Case {
        float legs;
        float lastTexel;
        bool fits;
    };
    const Case cases[] = {{500, 1000, true},  {1000, 500, true},  {1000, 1000, false}, {2000, 100, true},
                          {2000, 500, false}, {3000, 100, false}, {3000, 0, true},     {100, 2047, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("legs " + std::to_string(c.legs) + ", texel " + std::to_string(c.lastTexel));
        const WindowVertex a = corner(0, 0, 0.5f, 0.5f), b = corner(c.legs, 0, 0.6f, 0.5f);
        const WindowVertex last = corner(0, c.legs, c.lastTexel / 2048, c.lastTexel / 2048);
        EXPECT_EQ(TriangleSplitter::fits(a, b, last, 2048, 2048), c.fits);
    }
}

// Quads as the renderer gives them (top left, bottom left, top right, bottom right; triangles 0 1 2
// and 2 1 3) on a 2048 x 2048 sheet, SDL filling a large one of them crashes. What SDL copies as a rectangle
// and what fits is left alone; what would not fit is drawn in calls of one triangle each that fit and cover
// the same pixels.
TEST(TriangleSplitter, HandsTheFillerOnlyWhatFitsAndLeavesTheRestAsItIs) {
    const std::vector<int> quadIndices = {0, 1, 2, 2, 1, 3}, topLeftHalf = {0, 1, 2};
    // The order SDL's own copies come in, which it takes for a rectangle (not the order above).
    const std::vector<int> rectangleIndices = {0, 2, 3, 0, 3, 1};
    const Color4B shade(200, 100, 50, 255);
    // A quad centred at 1200,1200, half a side across, turned by an angle, its picture the texels
    // from (u0, v0) one side long, with a second colour at its bottom right.
    const auto quad = [](float halfSide, float degrees, float u0, float v0, float texels, Color4B last) {
        const float c = std::cos(degrees * 3.14159265f / 180), s = std::sin(degrees * 3.14159265f / 180);
        std::vector<WindowVertex> out;
        for (const auto& [dx, dy] : {std::pair{-1, -1}, {-1, 1}, {1, -1}, {1, 1}}) {
            const float x = 1200 + halfSide * (dx * c - dy * s), y = 1200 + halfSide * (dx * s + dy * c);
            const float u = (u0 + (dx + 1) / 2.0f * texels) / 2048,
                        v = (v0 + (dy + 1) / 2.0f * texels) / 2048;
            out.push_back(corner(x, y, u, v, dx > 0 && dy > 0 ? last : Color4B::WHITE));
        }
        return out;
    };
    struct Case {
        const char* name;
        std::vector<WindowVertex> vertices;
        std::vector<int> indices;
        bool split;
        // Every triangle handed over keeps its corners: the very same pixels.
        bool sameCorners;
    };
    const Case cases[] = {
        {"a small turned quad", quad(200, 30, 1500, 1500, 64, Color4B::WHITE), quadIndices, false, false},
        {"a large upright quad of one colour, which SDL copies",
         quad(1000, 0, 1500, 1500, 64, Color4B::WHITE), rectangleIndices, false, false},
        {"a large upright quad SDL fills", quad(1000, 0, 1500, 1500, 64, Color4B::WHITE), quadIndices, true,
         false},
        {"a large upright quad shaded to one corner", quad(1000, 0, 1500, 1500, 64, shade), quadIndices, true,
         false},
        {"a large turned half quad from the sheet's top left", quad(1000, 30, 0, 0, 200, Color4B::WHITE),
         topLeftHalf, true, true},
        {"a large turned quad far into the sheet", quad(1000, 30, 1500, 1500, 64, Color4B::WHITE),
         quadIndices, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriangleSplitter splitter;
        const auto& v = c.vertices;
        const auto& k = c.indices;
        const int count = static_cast<int>(k.size());
        ASSERT_EQ(splitter.split(v.data(), 4, k.data(), count, 2048, 2048), c.split);
        if (!c.split) continue;
        const auto& out = splitter.getVertices();
        EXPECT_EQ(out.size() == v.size(), c.sameCorners);
        long long given = 0, covered = 0;
        for (int i = 0; i < count; i += 3)
            given += twiceArea(v[k[i]], v[k[i + 1]], v[k[i + 2]]);
        for (const auto& [first, length] : splitter.getCalls()) {
            ASSERT_EQ(length, 3) << "the triangles around one handed over stay apart";
            const int* t = splitter.getIndices().data() + first;
            EXPECT_TRUE(TriangleSplitter::fits(out[t[0]], out[t[1]], out[t[2]], 2048, 2048));
            covered += twiceArea(out[t[0]], out[t[1]], out[t[2]]);
        }
        EXPECT_EQ(covered, given);
    }
}

} // namespace

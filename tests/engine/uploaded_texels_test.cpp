#include <gtest/gtest.h>

#include "renderer/UploadedTexels.h"

USING_NS_CC;

namespace {

WindowVertex at(float u, float v) {
    WindowVertex vertex{};
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

} // namespace

// Coordinates on a 1024 x 4096 sheet moved onto uploads of part of it: each lands on its texel of
// the upload (less the rows above), exactly when the texel has a float there, else the nearest;
// either way both coordinates move.
TEST(UploadedTexels, BothCoordinatesMoveOntoTheUploadExactlyWhereTheyCan) {
    struct Case {
        const char* what;
        int top, wide, high;
        float column, row;
        bool exact;
    };
    const Case cases[] = {
        {"the margin left out, a texel with an exact place", 0, 997, 2639, 459, 2354, true},
        {"a column without one: the row moves all the same", 0, 997, 2639, 503, 2354, false},
        {"a run of rows lower down", 2300, 1024, 100, 503, 2320, true},
        {"a row without an exact place in a run", 1000, 1024, 2001, 300, 1127, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UploadedTexels upload(1024, 4096, c.top, c.wide, c.high);
        WindowVertex vertices[] = {at(c.column / 1024.0f, c.row / 4096.0f),
                                   at(0.0f, (c.top + 1.0f) / 4096.0f)};
        EXPECT_EQ(upload.moveOnto(vertices, 2), c.exact);
        const float column = vertices[0].u * static_cast<float>(c.wide);
        const float row = vertices[0].v * static_cast<float>(c.high);
        if (c.exact) {
            EXPECT_EQ(column, c.column);
            EXPECT_EQ(row, c.row - static_cast<float>(c.top));
        } else {
            EXPECT_NEAR(column, c.column, 1e-3);
            EXPECT_NEAR(row, c.row - static_cast<float>(c.top), 1e-3);
        }
        EXPECT_EQ(vertices[1].u, 0.0f);
        EXPECT_EQ(vertices[1].v * static_cast<float>(c.high), 1.0f) << "the second vertex moves too";
    }
}

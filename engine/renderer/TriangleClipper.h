#pragma once

#include <vector>

#include "renderer/CCRenderer.h"

NS_CC_BEGIN

// Cuts triangles down to a rectangle of window pixels, carrying colour and texture coordinates
// along. SDL's software renderer loses texture precision on triangles much larger than its
// target and then shows neighbouring frames of a sheet; triangles kept inside the frame do not.
class TriangleClipper {
public:
    // The triangles of indices[0, indexCount) over vertices, cut to [0, width] x [0, height].
    // The result stays valid until the next call.
    void clip(const WindowVertex* vertices, const int* indices, int indexCount, float width, float height);

    const std::vector<WindowVertex>& getVertices() const { return _vertices; }
    const std::vector<int>& getIndices() const { return _indices; }

private:
    void addTriangle(const WindowVertex& a, const WindowVertex& b, const WindowVertex& c, float width,
                     float height);

    std::vector<WindowVertex> _vertices;
    std::vector<int> _indices;
    std::vector<WindowVertex> _polygon;
    std::vector<WindowVertex> _scratch;
};

NS_CC_END

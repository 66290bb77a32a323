#pragma once

#include <utility>
#include <vector>

#include "renderer/CCRenderer.h"

NS_CC_BEGIN

// Keeps textured triangles within what SDL 2.26's software triangle filler can take. The filler
// multiplies the texel of a triangle's third corner by twice its area in half pixels in 32 bits;
// past that it reads outside the texture and crashes (a rotated sprite some 3,000 pixels across
// does it). Two triangles that make an upright rectangle of one colour never reach the filler (SDL
// copies them), and the rest are left as they are while they fit, so today's pictures stay.
//
// A triangle that does not fit is handed over with another corner last when that fits, which fills
// the very same pixels, or else cut at a whole pixel inside it into three, again and again: its own
// edges stay as they were, so it covers the very same pixels, its texels move by less than one.
class TriangleSplitter {
public:
    // The triangles indices[0, indexCount) over vertices, drawn with a texture of the size given.
    // False when they may go to SDL as they are; otherwise getCalls() are the calls to make instead.
    bool split(const WindowVertex* vertices, int vertexCount, const int* indices, int indexCount,
               int textureWidth, int textureHeight);

    const std::vector<WindowVertex>& getVertices() const { return _vertices; }
    const std::vector<int>& getIndices() const { return _indices; }
    // Runs of getIndices() (first, count), each drawn by a call of its own: SDL pairs triangles
    // within a call only.
    const std::vector<std::pair<int, int>>& getCalls() const { return _calls; }

    // Whether the filler takes the triangle a, b, c as it stands.
    static bool fits(const WindowVertex& a, const WindowVertex& b, const WindowVertex& c, int textureWidth,
                     int textureHeight);

private:
    // Which triangles SDL fills (the rest it copies as rectangles).
    void markFilled(const int* indices, int indexCount);
    void addFitting(int a, int b, int c, int depth);
    void closeRun();

    int _textureWidth = 0;
    int _textureHeight = 0;
    std::vector<WindowVertex> _vertices;
    std::vector<int> _indices;
    std::vector<std::pair<int, int>> _calls;
    std::vector<bool> _filled;
    int _runStart = 0;
};

NS_CC_END

#pragma once

#include <vector>

#include "math/CCGeometry.h"

NS_CC_BEGIN

class AlphaMap;
struct WindowVertex;

// Finds where a large, mostly transparent quad can show anything: the window rectangles that hold
// every pixel onto which a visible part of its picture lands. Drawing the quad once clipped to each
// of them leaves out the empty rest; the pixels drawn are those of the unclipped quad, since a
// clip only narrows which pixels are written and a fully transparent texel changes nothing under
// blending or adding.
class QuadTrimmer {
public:
    // Window pixels per side of the squares the answer is made of.
    static constexpr int kTile = 32;

    // corners: four, tl, bl, tr, br, in window pixels with texture coordinates; area: where drawing may land
    // (frame and clip). Empty when trimming would not pay (small quad, mostly visible, not a
    // parallelogram); else disjoint rectangles in whole pixels.
    const std::vector<Rect>& trim(const WindowVertex* corners, const AlphaMap& alpha, int textureWidth,
                                  int textureHeight, const Rect& area);

private:
    void markBlock(int column, int row, const Rect& tiles);
    void collectRects(const Rect& tiles);

    std::vector<Rect> _rects;
    std::vector<bool> _marked;
    int _tileColumns = 0;
    // The texel-to-window map of the quad being trimmed: window = origin + u * alongU + v * alongV.
    Vec2 _origin;
    Vec2 _alongU;
    Vec2 _alongV;
    float _margin = 0.0f;
};

NS_CC_END

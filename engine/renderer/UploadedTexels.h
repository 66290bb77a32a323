#pragma once

#include "renderer/CCRenderer.h"

NS_CC_BEGIN

// Texture coordinates on a whole picture, width x height texels, moved onto an upload holding
// only part of it: its columns 0 .. wide and rows top .. top + high (a sheet's empty margin left
// out, or a run of its rows).
//
// SDL's software renderer finds a texel as coordinate * texture size. A coordinate on the upload
// whose product with the upload's size is the very float the whole gave, less the rows above,
// picks the very same texel whichever way SDL rounds it. Not every texel has such a coordinate:
// it then gets the nearest, which a GPU, sampling in its own arithmetic anyway, takes as it is.
class UploadedTexels {
public:
    UploadedTexels(int width, int height, int top, int wide, int high)
        : _width(width), _height(height), _top(top), _wide(wide), _high(high) {}

    // Moves both coordinates of every vertex onto the upload; false when one of them had no exact
    // place there.
    bool moveOnto(WindowVertex* vertices, int count) const;

private:
    static bool moveAxis(float* coordinate, int size, int offset, int uploaded);

    int _width;
    int _height;
    int _top;
    int _wide;
    int _high;
};

NS_CC_END

#include "renderer/UploadedTexels.h"

#include <cmath>

NS_CC_BEGIN

bool UploadedTexels::moveOnto(WindowVertex* vertices, int count) const {
    bool exact = true;
    for (int i = 0; i < count; ++i) {
        // Both axes move, also when the first has no exact place on the upload.
        const bool column = moveAxis(&vertices[i].u, _width, 0, _wide);
        const bool row = moveAxis(&vertices[i].v, _height, _top, _high);
        exact = exact && column && row;
    }
    return exact;
}

bool UploadedTexels::moveAxis(float* coordinate, int size, int offset, int uploaded) {
    // The texel less a whole offset is exact in a float.
    const float texel = *coordinate * static_cast<float>(size) - static_cast<float>(offset);
    const float nearest = texel / static_cast<float>(uploaded);
    float scaled = nearest;
    for (int step = 0; step < 4; ++step) {
        const float product = scaled * static_cast<float>(uploaded);
        if (product == texel) {
            *coordinate = scaled;
            return true;
        }
        scaled = std::nextafter(scaled, product < texel ? texel : -texel);
    }
    *coordinate = nearest;
    return false;
}

NS_CC_END

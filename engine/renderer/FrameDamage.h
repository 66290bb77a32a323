#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "renderer/PixelRect.h"

NS_CC_BEGIN

// One drawing of a frame that is not covered: a COPY command, or one primitive of a TRIANGLES
// command (its indices in the frame's index list), in drawing order.
struct FrameItem {
    uint32_t command = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    // The window pixels it may change, within its clip and the frame.
    PixelRect bounds;
    // The clip in force: the frame when nothing clips.
    PixelRect clip;
    // Equal for two drawings that change the same pixels alike.
    uint64_t signature = 0;
    // Cut by a clip, the device would not draw its pixels as it draws them whole.
    bool keepWhole = false;
};

// Where a frame's picture differs from the one drawn before it.
//
// A pixel's colour is what the drawings that touch it make of black, one after the other. So a
// drawing found in both frames, in the same order among the others that are found in both, changes
// none of its pixels; every pixel of any other drawing, old or new, must be drawn again. Those
// pixels are gathered into a few disjoint rectangles (a pixel drawn again in two of them would be
// blended twice), each grown to hold whole any drawing that must not be cut. When they would cover
// most of the frame, the whole frame is drawn instead.
class FrameDamage {
public:
    // Compares the frame's drawings with the last ones compared and keeps them for the next frame.
    void update(const std::vector<FrameItem>& items, const PixelRect& frame);
    // The next update finds the whole frame changed.
    void forget() { _known = false; }

    // Disjoint rectangles to draw again; empty when nothing changed.
    const std::vector<PixelRect>& getRects() const { return _rects; }
    // The rectangles are the whole frame.
    bool isWhole() const { return _whole; }

private:
    struct Candidates {
        std::vector<uint32_t> at;
        size_t next = 0;
    };

    void findChanges(const std::vector<FrameItem>& items);
    void add(PixelRect rect);
    void mergeCheapestPair();
    void keepWholeDrawingsWhole(const std::vector<FrameItem>& items);
    void settle(const PixelRect& frame);

    bool _known = false;
    PixelRect _frame;
    std::vector<uint64_t> _signatures;
    std::vector<PixelRect> _bounds;
    std::vector<bool> _matched;
    std::unordered_map<uint64_t, Candidates> _candidates;
    std::vector<PixelRect> _rects;
    bool _whole = false;
};

NS_CC_END

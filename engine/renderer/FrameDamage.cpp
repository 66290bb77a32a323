#include "renderer/FrameDamage.h"

#include <algorithm>
#include <limits>

NS_CC_BEGIN

namespace {

// Neighbours that leave fewer spare pixels than this between them are drawn as one rectangle.
constexpr long kJoinSlack = 64 * 64;
// Each rectangle costs a pass over the frame's drawings.
constexpr size_t kMaxRects = 12;
// Above this share of the frame, drawing it whole costs less than drawing it in parts.
constexpr double kWholeShare = 0.6;

} // namespace

void FrameDamage::update(const std::vector<FrameItem>& items, const PixelRect& frame) {
    _rects.clear();
    _whole = false;
    if (!_known || frame != _frame) {
        _frame = frame;
        _rects.push_back(frame);
        _whole = true;
    } else {
        findChanges(items);
        keepWholeDrawingsWhole(items);
        settle(frame);
    }
    _known = true;
    _signatures.resize(items.size());
    _bounds.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        _signatures[i] = items[i].signature;
        _bounds[i] = items[i].bounds;
    }
}

void FrameDamage::findChanges(const std::vector<FrameItem>& items) {
    // The common beginning and end need no search: most frames change a few drawings in between.
    const size_t oldCount = _signatures.size(), newCount = items.size();
    size_t first = 0;
    while (first < oldCount && first < newCount && _signatures[first] == items[first].signature)
        ++first;
    size_t oldEnd = oldCount, newEnd = newCount;
    while (oldEnd > first && newEnd > first && _signatures[oldEnd - 1] == items[newEnd - 1].signature) {
        --oldEnd;
        --newEnd;
    }
    _candidates.clear();
    for (size_t i = first; i < oldEnd; ++i)
        _candidates[_signatures[i]].at.push_back(static_cast<uint32_t>(i));
    _matched.assign(oldCount, false);
    // Each new drawing takes the earliest old one of its signature after the last one taken, so
    // the drawings found in both keep their order.
    size_t nextOld = first;
    for (size_t i = first; i < newEnd; ++i) {
        auto found = _candidates.find(items[i].signature);
        if (found != _candidates.end()) {
            Candidates& candidates = found->second;
            while (candidates.next < candidates.at.size() && candidates.at[candidates.next] < nextOld)
                ++candidates.next;
            if (candidates.next < candidates.at.size()) {
                const uint32_t old = candidates.at[candidates.next++];
                _matched[old] = true;
                nextOld = old + 1;
                continue;
            }
        }
        add(items[i].bounds);
    }
    for (size_t i = first; i < oldEnd; ++i) {
        if (!_matched[i]) add(_bounds[i]);
    }
}

void FrameDamage::add(PixelRect rect) {
    rect = rect.intersection(_frame);
    if (rect.isEmpty()) return;
    // Every rectangle it overlaps joins it, so the rectangles stay disjoint.
    for (size_t i = 0; i < _rects.size();) {
        const PixelRect joined = _rects[i].united(rect);
        if (_rects[i].intersects(rect) || joined.area() <= _rects[i].area() + rect.area() + kJoinSlack) {
            rect = joined;
            _rects.erase(_rects.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;
        } else {
            ++i;
        }
    }
    _rects.push_back(rect);
    if (_rects.size() > kMaxRects) mergeCheapestPair();
}

void FrameDamage::mergeCheapestPair() {
    size_t bestA = 0, bestB = 1;
    long bestCost = std::numeric_limits<long>::max();
    for (size_t a = 0; a < _rects.size(); ++a) {
        for (size_t b = a + 1; b < _rects.size(); ++b) {
            const long cost = _rects[a].united(_rects[b]).area() - _rects[a].area() - _rects[b].area();
            if (cost < bestCost) {
                bestCost = cost;
                bestA = a;
                bestB = b;
            }
        }
    }
    const PixelRect joined = _rects[bestA].united(_rects[bestB]);
    _rects.erase(_rects.begin() + static_cast<std::ptrdiff_t>(bestB));
    _rects.erase(_rects.begin() + static_cast<std::ptrdiff_t>(bestA));
    add(joined);
}

void FrameDamage::keepWholeDrawingsWhole(const std::vector<FrameItem>& items) {
    for (bool grown = !_rects.empty(); grown;) {
        grown = false;
        for (const FrameItem& item : items) {
            if (!item.keepWhole) continue;
            const bool cut = std::any_of(_rects.begin(), _rects.end(), [&item](const PixelRect& rect) {
                return rect.intersects(item.bounds) && !rect.contains(item.bounds);
            });
            if (cut) {
                add(item.bounds);
                grown = true;
            }
        }
    }
}

void FrameDamage::settle(const PixelRect& frame) {
    long changed = 0;
    for (const PixelRect& rect : _rects)
        changed += rect.area();
    if (static_cast<double>(changed) > kWholeShare * static_cast<double>(frame.area())) {
        _rects.assign(1, frame);
        _whole = true;
    }
}

NS_CC_END

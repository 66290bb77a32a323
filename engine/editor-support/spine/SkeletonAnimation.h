/*
 * Declares the animated skeleton node: creation helpers, track control passed through to the
 * animation state, and two levels of listeners. Node-wide listeners are plain members. Per-entry
 * listeners sit in a map keyed by track entry pointer and are set through methods that also hook
 * the entry's own callback. The two event handlers are virtual, and the free callbacks reach them
 * through the state's rendererObject.
 */
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "spine/SkeletonRenderer.h"

namespace spine {

// The five listener types are one std::function type under different names, so any of them can be
// passed where another is expected.
typedef std::function<void(spTrackEntry* entry)> StartListener;
typedef std::function<void(spTrackEntry* entry)> InterruptListener;
typedef std::function<void(spTrackEntry* entry)> EndListener;
typedef std::function<void(spTrackEntry* entry)> DisposeListener;
typedef std::function<void(spTrackEntry* entry)> CompleteListener;

// A skeleton node that plays animations on tracks (docs/animation-formats.md). The pose is applied in
// the node's update, after the listeners of that update's events ran.
class SkeletonAnimation : public SkeletonRenderer {
public:
    // The node does not own the data unless told to.
    static SkeletonAnimation* createWithData(spSkeletonData* skeletonData, bool ownsSkeletonData = false);
    // Null (and a message) when a file cannot be read.
    static SkeletonAnimation* createWithJsonFile(const std::string& skeletonJsonFile,
                                                 const std::string& atlasFile, float scale = 1);
    // The same as createWithJsonFile.
    static SkeletonAnimation* createWithFile(const std::string& skeletonJsonFile,
                                             const std::string& atlasFile, float scale = 1) {
        return createWithJsonFile(skeletonJsonFile, atlasFile, scale);
    }

    // Runs the base update, then advances and applies the animation state and updates world
    // transforms.
    void update(float deltaTime) override;

    // Null (and a message) for an unknown animation.
    spTrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    // The delay goes to spAnimationState_addAnimation unchanged.
    spTrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0);
    spAnimation* findAnimation(const std::string& name) const;
    // Track 0 unless told otherwise.
    spTrackEntry* getCurrent(int trackIndex = 0);
    void clearTracks();
    void clearTrack(int trackIndex = 0);
    // Belongs to the node and is disposed with it.
    spAnimationState* getState() const { return _state; }

    // Node-wide listeners, called for events of any entry through the state's listener. Setting
    // one replaces the previous function.
    void setStartListener(const StartListener& listener) { _startListener = listener; }
    void setInterruptListener(const InterruptListener& listener) { _interruptListener = listener; }
    void setEndListener(const EndListener& listener) { _endListener = listener; }
    void setDisposeListener(const DisposeListener& listener) { _disposeListener = listener; }
    void setCompleteListener(const CompleteListener& listener) { _completeListener = listener; }
    // Listeners of one entry, dropped when it is disposed.
    void setTrackStartListener(spTrackEntry* entry, const StartListener& listener);
    void setTrackInterruptListener(spTrackEntry* entry, const InterruptListener& listener);
    void setTrackEndListener(spTrackEntry* entry, const EndListener& listener);
    void setTrackDisposeListener(spTrackEntry* entry, const DisposeListener& listener);
    void setTrackCompleteListener(spTrackEntry* entry, const CompleteListener& listener);

    // Called by the free callbacks for the state's events; overriding one changes dispatch for its
    // whole listener level.
    virtual void onAnimationStateEvent(spTrackEntry* entry, spEventType type, spEvent* event);
    virtual void onTrackEntryEvent(spTrackEntry* entry, spEventType type, spEvent* event);

    SkeletonAnimation() = default;
    ~SkeletonAnimation() override;

protected:
    void initialize() override;

private:
    // Unset functions are skipped when events arrive.
    struct TrackListeners {
        StartListener start;
        InterruptListener interrupt;
        EndListener end;
        DisposeListener dispose;
        CompleteListener complete;
    };
    // Also points the entry's listener at the node's track callback.
    TrackListeners& trackListeners(spTrackEntry* entry);

    // Null until initialize runs.
    spAnimationState* _state = nullptr;
    StartListener _startListener;
    InterruptListener _interruptListener;
    EndListener _endListener;
    DisposeListener _disposeListener;
    CompleteListener _completeListener;
    // Entries are erased on their dispose event.
    std::unordered_map<spTrackEntry*, TrackListeners> _trackListeners;
};

} // namespace spine

/*
 * Drives a skeleton node from an spAnimationState. initialize builds the state and its state data
 * from the skeleton's data and stores this node as the state's rendererObject, so the free
 * callbacks can hand events back to member handlers. Each update advances the state by the scaled
 * delta, applies it to the skeleton and recomputes world transforms. Node-wide listeners get
 * events through the state's listener. Per-entry listeners get them through each entry's own
 * listener, and their functions live in a map keyed by entry pointer.
 */
#include "spine/SkeletonAnimation.h"

#include "base/ccMacros.h"

namespace spine {
namespace {

void animationCallback(spAnimationState* state, spEventType type, spTrackEntry* entry, spEvent* event) {
    // The static_cast holds because initialize stores this node as rendererObject.
    static_cast<SkeletonAnimation*>(state->rendererObject)->onAnimationStateEvent(entry, type, event);
}

void trackEntryCallback(spAnimationState* state, spEventType type, spTrackEntry* entry, spEvent* event) {
    static_cast<SkeletonAnimation*>(state->rendererObject)->onTrackEntryEvent(entry, type, event);
}

template <typename Listener> void call(const Listener& listener, spTrackEntry* entry) {
    // An unset std::function is skipped; calling it would throw std::bad_function_call.
    if (listener) listener(entry);
}

} // namespace

SkeletonAnimation* SkeletonAnimation::createWithData(spSkeletonData* skeletonData, bool ownsSkeletonData) {
    // With nothrow new, a failed allocation gives null, and delete on null does nothing, so both
    // kinds of failure end in the same null return.
    auto* node = new (std::nothrow) SkeletonAnimation();
    if (node && node->initWithData(skeletonData, ownsSkeletonData)) {
        // Only a node that initialized goes to the autorelease pool; a failed node is deleted at
        // once.
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& skeletonJsonFile,
                                                         const std::string& atlasFile, float scale) {
    auto* node = new (std::nothrow) SkeletonAnimation();
    if (node && node->initWithJsonFile(skeletonJsonFile, atlasFile, scale)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

SkeletonAnimation::~SkeletonAnimation() {
    // Nothing to free when initialize never ran.
    if (!_state) return;
    // Read before the state is disposed. initialize made both the state and its data, and this
    // node frees both.
    spAnimationStateData* data = _state->data;
    spAnimationState_dispose(_state);
    spAnimationStateData_dispose(data);
}

void SkeletonAnimation::initialize() {
    // The base initialize runs first; the state is then built from _skeleton's data.
    SkeletonRenderer::initialize();
    _state = spAnimationState_create(spAnimationStateData_create(_skeleton->data));
    // Routes the state's events to animationCallback, which finds this node again through
    // rendererObject.
    _state->rendererObject = this;
    _state->listener = animationCallback;
}

// The base update gets the unscaled delta; only the animation state sees deltaTime times
// _timeScale. With _timeScale 0.5, a 0.032 s frame advances the tracks by 0.016 s.
void SkeletonAnimation::update(float deltaTime) {
    // A listener may remove this node.
    retain();
    SkeletonRenderer::update(deltaTime);
    deltaTime *= _timeScale;
    spAnimationState_update(_state, deltaTime);
    // Apply, then recompute world transforms: the world matrices are built from the local values
    // the state has just written.
    spAnimationState_apply(_state, _skeleton);
    spSkeleton_updateWorldTransform(_skeleton);
    // A skeleton holding the end of its animations draws the same picture.
    for (const spTrackEntry* entry : _state->tracks) {
        // Null entries are empty tracks. One moving track is enough to mark a change.
        if (entry && entry->nextAnimationLast != entry->animationLast) {
            markVisualChange();
            break;
        }
    }
    // Balances the retain; the node may be freed here if a listener removed it.
    release();
}

spAnimation* SkeletonAnimation::findAnimation(const std::string& name) const {
    return spSkeletonData_findAnimation(_skeleton->data, name.c_str());
}

// An unknown name logs and returns null without touching the tracks.
spTrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    spAnimation* animation = findAnimation(name);
    if (!animation) {
        CCLOGERROR("Spine: animation not found: %s", name.c_str());
        return nullptr;
    }
    return spAnimationState_setAnimation(_state, trackIndex, animation, loop);
}

spTrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop,
                                              float delay) {
    spAnimation* animation = findAnimation(name);
    if (!animation) {
        CCLOGERROR("Spine: animation not found: %s", name.c_str());
        return nullptr;
    }
    // The delay goes to the state unchanged.
    return spAnimationState_addAnimation(_state, trackIndex, animation, loop, delay);
}

spTrackEntry* SkeletonAnimation::getCurrent(int trackIndex) {
    return spAnimationState_getCurrent(_state, trackIndex);
}

void SkeletonAnimation::clearTracks() {
    spAnimationState_clearTracks(_state);
}

void SkeletonAnimation::clearTrack(int trackIndex) {
    spAnimationState_clearTrack(_state, trackIndex);
}

SkeletonAnimation::TrackListeners& SkeletonAnimation::trackListeners(spTrackEntry* entry) {
    // Pointing the entry's listener at trackEntryCallback routes its events here. operator[] makes
    // an empty set on first use, so each setter fills one listener and keeps the others.
    entry->listener = trackEntryCallback;
    return _trackListeners[entry];
}

void SkeletonAnimation::setTrackStartListener(spTrackEntry* entry, const StartListener& listener) {
    trackListeners(entry).start = listener;
}

void SkeletonAnimation::setTrackInterruptListener(spTrackEntry* entry, const InterruptListener& listener) {
    trackListeners(entry).interrupt = listener;
}

void SkeletonAnimation::setTrackEndListener(spTrackEntry* entry, const EndListener& listener) {
    trackListeners(entry).end = listener;
}

void SkeletonAnimation::setTrackDisposeListener(spTrackEntry* entry, const DisposeListener& listener) {
    trackListeners(entry).dispose = listener;
}

void SkeletonAnimation::setTrackCompleteListener(spTrackEntry* entry, const CompleteListener& listener) {
    trackListeners(entry).complete = listener;
}

// Node-wide listeners hear events of every entry. SP_ANIMATION_EVENT calls no listener at either
// level.
void SkeletonAnimation::onAnimationStateEvent(spTrackEntry* entry, spEventType type, spEvent*) {
    switch (type) {
    case SP_ANIMATION_START:
        call(_startListener, entry);
        break;
    case SP_ANIMATION_INTERRUPT:
        call(_interruptListener, entry);
        break;
    case SP_ANIMATION_END:
        call(_endListener, entry);
        break;
    case SP_ANIMATION_COMPLETE:
        call(_completeListener, entry);
        break;
    case SP_ANIMATION_DISPOSE:
        call(_disposeListener, entry);
        break;
    case SP_ANIMATION_EVENT:
        break;
    }
}

void SkeletonAnimation::onTrackEntryEvent(spTrackEntry* entry, spEventType type, spEvent*) {
    // Entries that never got a listener through this node are ignored.
    const auto it = _trackListeners.find(entry);
    if (it == _trackListeners.end()) return;
    // Copied: a listener may set another listener of this entry.
    const TrackListeners listeners = it->second;
    switch (type) {
    case SP_ANIMATION_START:
        call(listeners.start, entry);
        break;
    case SP_ANIMATION_INTERRUPT:
        call(listeners.interrupt, entry);
        break;
    case SP_ANIMATION_END:
        call(listeners.end, entry);
        break;
    case SP_ANIMATION_COMPLETE:
        call(listeners.complete, entry);
        break;
    case SP_ANIMATION_DISPOSE:
        call(listeners.dispose, entry);
        // Erased after the dispose listener ran, so listeners never outlive their entry, and a
        // later entry at the same address starts with none.
        _trackListeners.erase(entry);
        break;
    case SP_ANIMATION_EVENT:
        break;
    }
}

} // namespace spine

#pragma once

#include <utility>
#include <vector>

#include "spine/Animation.h"
#include "spine/SkeletonData.h"

// Tracks of animations over time, as Spine 3.6 plays them, without crossfading between animations.

struct spAnimationState;
struct spTrackEntry;
// Animation events (keyed in the file) are not read; listeners always receive null for them.
struct spEvent;

typedef enum {
    SP_ANIMATION_START,
    SP_ANIMATION_INTERRUPT,
    SP_ANIMATION_END,
    SP_ANIMATION_COMPLETE,
    SP_ANIMATION_DISPOSE,
    SP_ANIMATION_EVENT
} spEventType;

typedef void (*spAnimationStateListener)(spAnimationState* state, spEventType type, spTrackEntry* entry,
                                         spEvent* event);

struct spTrackEntry {
    spAnimation* animation = nullptr;
    spTrackEntry* next = nullptr;
    spAnimationStateListener listener = nullptr;
    int trackIndex = 0;
    int loop = 0;
    float delay = 0, trackTime = 0, trackLast = -1, nextTrackLast = -1, trackEnd = 0, timeScale = 1;
    float animationStart = 0, animationEnd = 0, animationLast = -1, nextAnimationLast = -1;
    float mixTime = 0, mixDuration = 0;
    void* rendererObject = nullptr;
    void* userData = nullptr;
};

struct spAnimationStateData {
    spSkeletonData* skeletonData = nullptr;
    float defaultMix = 0;
};

spAnimationStateData* spAnimationStateData_create(spSkeletonData* skeletonData);
void spAnimationStateData_dispose(spAnimationStateData* self);

struct spAnimationState {
    spAnimationStateData* const data;
    std::vector<spTrackEntry*> tracks;
    spAnimationStateListener listener = nullptr;
    float timeScale = 1;
    void* rendererObject = nullptr;
    void* userData = nullptr;

    explicit spAnimationState(spAnimationStateData* stateData) : data(stateData) {}
    ~spAnimationState();

    // Listener calls wait in this queue so that a listener may change the tracks safely.
    std::vector<std::pair<spEventType, spTrackEntry*>> eventQueue;
    bool draining = false;
};

spAnimationState* spAnimationState_create(spAnimationStateData* data);
void spAnimationState_dispose(spAnimationState* self);
void spAnimationState_update(spAnimationState* self, float delta);
void spAnimationState_apply(spAnimationState* self, spSkeleton* skeleton);
void spAnimationState_clearTracks(spAnimationState* self);
void spAnimationState_clearTrack(spAnimationState* self, int trackIndex);
// Replaces the track's animation at once; the entry is valid until its dispose event.
spTrackEntry* spAnimationState_setAnimation(spAnimationState* self, int trackIndex, spAnimation* animation,
                                            int loop);
spTrackEntry* spAnimationState_setAnimationByName(spAnimationState* self, int trackIndex,
                                                  const char* animationName, int loop);
// Queues after the track's last entry: delay > 0 after that entry starts, delay <= 0 when it completes.
spTrackEntry* spAnimationState_addAnimation(spAnimationState* self, int trackIndex, spAnimation* animation,
                                            int loop, float delay);
spTrackEntry* spAnimationState_addAnimationByName(spAnimationState* self, int trackIndex,
                                                  const char* animationName, int loop, float delay);
spTrackEntry* spAnimationState_getCurrent(spAnimationState* self, int trackIndex);

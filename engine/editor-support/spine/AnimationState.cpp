/*
 * Plays animations on numbered tracks, each holding a current entry and a linked queue of entries
 * to follow. spAnimationState_update advances track times, consumes delays and swaps in a queued
 * entry when its delay is reached. spAnimationState_apply poses the skeleton and records the times
 * it used, which the next update copies into trackLast and animationLast, so the two calls
 * alternate. Listener calls are queued and drained at the end of each public call, and an entry is
 * deleted once its end or dispose event is delivered.
 */
#include "spine/AnimationState.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

void queueEvent(spAnimationState* self, spEventType type, spTrackEntry* entry) {
    self->eventQueue.emplace_back(type, entry);
}

void notify(spAnimationState* self, spEventType type, spTrackEntry* entry) {
    if (entry->listener) entry->listener(self, type, entry, nullptr);
    if (self->listener) self->listener(self, type, entry, nullptr);
}

// Calls the listeners in order. A listener may change the tracks: what it queues is handled in the same
// pass, and entries are freed only after their last event.
void drain(spAnimationState* self) {
    // A nested call from a listener returns at once; this loop indexes rather than iterates, so it
    // still reaches what that listener queued even if the vector grew.
    if (self->draining) return;
    self->draining = true;
    for (size_t i = 0; i < self->eventQueue.size(); ++i) {
        // Copied out, since a listener's push may reallocate the vector.
        const auto [type, entry] = self->eventQueue[i];
        notify(self, type, entry);
        // An ended entry also gets its dispose event before it is freed.
        if (type == SP_ANIMATION_END) notify(self, SP_ANIMATION_DISPOSE, entry);
        if (type == SP_ANIMATION_END || type == SP_ANIMATION_DISPOSE) delete entry;
    }
    self->eventQueue.clear();
    self->draining = false;
}

spTrackEntry* expandToIndex(spAnimationState* self, int index) {
    if (index >= static_cast<int>(self->tracks.size())) self->tracks.resize(index + 1, nullptr);
    return self->tracks[index];
}

// Entries queued after this one never start.
void disposeNext(spAnimationState* self, spTrackEntry* entry) {
    // Queued entries are only marked here and deleted later by drain, so the chain can still be
    // walked.
    for (spTrackEntry* next = entry->next; next; next = next->next)
        queueEvent(self, SP_ANIMATION_DISPOSE, next);
    entry->next = nullptr;
}

spTrackEntry* newTrackEntry(int trackIndex, spAnimation* animation, int loop) {
    auto* entry = new spTrackEntry();
    entry->animation = animation;
    entry->trackIndex = trackIndex;
    entry->loop = loop;
    entry->animationEnd = animation->duration;
    entry->trackEnd = FLT_MAX;
    return entry;
}

// Without crossfading the entry it replaces ends at once.
void setCurrent(spAnimationState* self, int index, spTrackEntry* entry) {
    spTrackEntry* from = expandToIndex(self, index);
    self->tracks[index] = entry;
    if (from) {
        // The old entry's queue is left alone; callers dispose it first or have already unlinked
        // it.
        queueEvent(self, SP_ANIMATION_INTERRUPT, from);
        queueEvent(self, SP_ANIMATION_END, from);
    }
    queueEvent(self, SP_ANIMATION_START, entry);
}

float animationTime(const spTrackEntry* entry) {
    const float duration = entry->animationEnd - entry->animationStart;
    if (entry->loop) {
        // Example: start 0, end 2, trackTime 5 give 1; a non-looping entry stops at animationEnd
        // and holds its last pose.
        return duration > 0 ? std::fmod(entry->trackTime, duration) + entry->animationStart
                            : entry->animationStart;
    }
    return std::min(entry->trackTime + entry->animationStart, entry->animationEnd);
}

// Complete: each wrap of a looping animation; once when a non-looping one reaches its end.
void queueComplete(spAnimationState* self, spTrackEntry* entry, float time) {
    const float duration = entry->animationEnd - entry->animationStart;
    const bool complete =
        entry->loop
            ? duration > 0 && std::fmod(entry->trackLast, duration) > std::fmod(entry->trackTime, duration)
            : time >= entry->animationEnd && entry->animationLast < entry->animationEnd;
    if (complete) queueEvent(self, SP_ANIMATION_COMPLETE, entry);
}

// Moves one track on; returns when the track needs nothing more this update.
void updateTrack(spAnimationState* self, int index, float delta) {
    spTrackEntry* current = self->tracks[index];
    // These are the times the last apply recorded, so delay and end checks follow what was shown.
    current->animationLast = current->nextAnimationLast;
    current->trackLast = current->nextTrackLast;
    float currentDelta = delta * current->timeScale;
    if (current->delay > 0) {
        current->delay -= currentDelta;
        if (current->delay > 0) return;
        // The unused part of the step carries over: delay 0.3 and a step of 0.5 leave 0.2.
        currentDelta = -current->delay;
        current->delay = 0;
    }
    if (spTrackEntry* next = current->next) {
        // The next entry's delay runs on this entry's time as last applied.
        const float nextTime = current->trackLast - next->delay;
        // Example: next's delay 2 and trackLast 2.1 give nextTime 0.1, so next starts 0.1 in, plus
        // this step at its own time scale. At most one entry switches per track per update.
        if (nextTime >= 0) {
            next->delay = 0;
            next->trackTime = nextTime + delta * next->timeScale;
            current->trackTime += currentDelta;
            current->next = nullptr;
            setCurrent(self, index, next);
            return;
        }
    } else if (current->trackLast >= current->trackEnd) {
        self->tracks[index] = nullptr;
        queueEvent(self, SP_ANIMATION_END, current);
        return;
    }
    current->trackTime += currentDelta;
}

} // namespace

spAnimationStateData* spAnimationStateData_create(spSkeletonData* skeletonData) {
    auto* self = new spAnimationStateData();
    self->skeletonData = skeletonData;
    return self;
}

void spAnimationStateData_dispose(spAnimationStateData* self) {
    delete self;
}

spAnimationState::~spAnimationState() {
    for (spTrackEntry* entry : tracks) {
        while (entry) {
            spTrackEntry* next = entry->next;
            delete entry;
            entry = next;
        }
    }
}

spAnimationState* spAnimationState_create(spAnimationStateData* data) {
    return new spAnimationState(data);
}

void spAnimationState_dispose(spAnimationState* self) {
    delete self;
}

void spAnimationState_update(spAnimationState* self, float delta) {
    delta *= self->timeScale;
    for (int i = 0; i < static_cast<int>(self->tracks.size()); ++i) {
        if (self->tracks[i]) updateTrack(self, i, delta);
    }
    drain(self);
}

void spAnimationState_apply(spAnimationState* self, spSkeleton* skeleton) {
    for (spTrackEntry* current : self->tracks) {
        // An entry still in its delay is not applied. Tracks run in index order and timelines
        // overwrite, so a higher track wins any property both key.
        if (!current || current->delay > 0) continue;
        const float time = animationTime(current);
        spAnimation_apply(current->animation, skeleton, time, 0);
        queueComplete(self, current, time);
        current->nextAnimationLast = time;
        current->nextTrackLast = current->trackTime;
    }
    drain(self);
}

void spAnimationState_clearTracks(spAnimationState* self) {
    // Every track ends before any listener hears of it.
    const bool wasDraining = self->draining;
    // Setting draining makes each clearTrack's drain return at once; restoring the old value
    // rather than false keeps a call from inside a listener from draining under the outer loop.
    self->draining = true;
    for (int i = 0; i < static_cast<int>(self->tracks.size()); ++i)
        spAnimationState_clearTrack(self, i);
    self->draining = wasDraining;
    drain(self);
}

void spAnimationState_clearTrack(spAnimationState* self, int trackIndex) {
    if (trackIndex < 0 || trackIndex >= static_cast<int>(self->tracks.size())) return;
    spTrackEntry* current = self->tracks[trackIndex];
    if (!current) return;
    self->tracks[trackIndex] = nullptr;
    queueEvent(self, SP_ANIMATION_END, current);
    disposeNext(self, current);
    drain(self);
}

spTrackEntry* spAnimationState_setAnimation(spAnimationState* self, int trackIndex, spAnimation* animation,
                                            int loop) {
    // A null animation, as from a failed name lookup, or a negative track changes nothing and
    // returns null.
    if (!animation || trackIndex < 0) return nullptr;
    if (spTrackEntry* current = expandToIndex(self, trackIndex)) disposeNext(self, current);
    spTrackEntry* entry = newTrackEntry(trackIndex, animation, loop);
    setCurrent(self, trackIndex, entry);
    drain(self);
    return entry;
}

spTrackEntry* spAnimationState_setAnimationByName(spAnimationState* self, int trackIndex,
                                                  const char* animationName, int loop) {
    return spAnimationState_setAnimation(
        self, trackIndex, spSkeletonData_findAnimation(self->data->skeletonData, animationName), loop);
}

spTrackEntry* spAnimationState_addAnimation(spAnimationState* self, int trackIndex, spAnimation* animation,
                                            int loop, float delay) {
    if (!animation || trackIndex < 0) return nullptr;
    spTrackEntry* last = expandToIndex(self, trackIndex);
    while (last && last->next)
        last = last->next;
    spTrackEntry* entry = newTrackEntry(trackIndex, animation, loop);
    if (!last) {
        // An empty track starts the entry at once; the delay set below then holds its time and
        // skips its apply until it runs out.
        setCurrent(self, trackIndex, entry);
        drain(self);
    } else {
        last->next = entry;
        if (delay <= 0) {
            // Measured on the previous entry's time: the end of its current pass, plus delay.
            const float duration = last->animationEnd - last->animationStart;
            // Example: previous duration 2, its trackTime 3.2 and delay -0.5 give -0.5 + 2 * 2 =
            // 3.5, which is 0.5 before the end of its second pass; a zero-length previous entry
            // gives 0.
            delay = duration != 0 ? delay + duration * (1 + std::floor(last->trackTime / duration)) : 0;
        }
    }
    // A positive delay counts on the previous entry's track time, which runs only once that entry
    // is current.
    entry->delay = delay;
    return entry;
}

spTrackEntry* spAnimationState_addAnimationByName(spAnimationState* self, int trackIndex,
                                                  const char* animationName, int loop, float delay) {
    return spAnimationState_addAnimation(
        self, trackIndex, spSkeletonData_findAnimation(self->data->skeletonData, animationName), loop, delay);
}

spTrackEntry* spAnimationState_getCurrent(spAnimationState* self, int trackIndex) {
    if (trackIndex < 0 || trackIndex >= static_cast<int>(self->tracks.size())) return nullptr;
    return self->tracks[trackIndex];
}

#pragma once

#include "quoveras/coding/QVCoder.h"

// What the rules can do with the numbers of a save, for reading them back: each range holds every
// value play can reach, with room for the rules' arithmetic (stage targets, play-on prices, score
// and gold additions) to stay inside an int.
namespace savedRanges {

using quoveras::QVRange;

// Stage targets grow by 4000 a stage: 400 million at the last stage.
inline constexpr int kMaxStage = 100000;
inline constexpr int kMaxScore = 1000000000;
inline constexpr int kMaxGold = 1000000000;
// Counters that grow by one an event: play-ons, videos, gift boxes, streaks, props, games.
inline constexpr int kMaxCount = 1000000;

inline constexpr QVRange<int> kStage{1, kMaxStage};
// Stage 0 where none has been reached yet.
inline constexpr QVRange<int> kReachedStage{0, kMaxStage};
inline constexpr QVRange<int> kScore{0, kMaxScore};
inline constexpr QVRange<int> kGold{0, kMaxGold};
inline constexpr QVRange<int> kCount{0, kMaxCount};

} // namespace savedRanges

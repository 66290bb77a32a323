#pragma once

#include <string>
#include <vector>

// One line summing up a run's frames: count, frames drawn (a still screen is not drawn again), game
// time and frame-time percentiles in milliseconds.
std::string formatFrameStats(long frames, long framesDrawn, double gameSeconds,
                             std::vector<float> frameMilliseconds);

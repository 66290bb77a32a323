#pragma once

#include <string>
#include <vector>

// One line summing up a run's frames: count, game time and frame-time percentiles in milliseconds.
std::string formatFrameStats(long frames, double gameSeconds, std::vector<float> frameMilliseconds);

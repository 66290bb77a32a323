/*
 * Builds one summary line of a run's frames: with no frame times, only the counts and the game
 * time; otherwise the vector, passed by value, is sorted in place, and the mean, the nearest-rank
 * percentiles and the largest time are read from it.
 */
#include "desktop/FrameStats.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace {

// Nearest-rank percentile of sorted values.
float percentile(const std::vector<float>& sorted, double fraction) {
    // The rank is the fraction of the count rounded up to a whole number, clamped to 1..size and
    // then made zero-based. For 10 values, 0.90 gives 9.0 + 0.999999, so rank 9 and index 8; 0.95
    // gives 10.499999, so rank 10 and index 9.
    size_t rank = static_cast<size_t>(fraction * static_cast<double>(sorted.size()) + 0.999999);
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

} // namespace

std::string formatFrameStats(long frames, long framesDrawn, double gameSeconds,
                             std::vector<float> frameMilliseconds) {
    char line[256];
    // With no times there is nothing to rank: percentile would index an empty vector.
    if (frameMilliseconds.empty()) {
        std::snprintf(line, sizeof(line), "frames %ld, drawn %ld, game time %.3f s", frames, framesDrawn,
                      gameSeconds);
        return line;
    }
    std::sort(frameMilliseconds.begin(), frameMilliseconds.end());
    double mean = std::accumulate(frameMilliseconds.begin(), frameMilliseconds.end(), 0.0) /
                  static_cast<double>(frameMilliseconds.size());
    std::snprintf(line, sizeof(line),
                  "frames %ld, drawn %ld, game time %.3f s, frame ms: mean %.3f, p50 %.3f, p90 %.3f, p95 "
                  "%.3f, p99 %.3f, max %.3f",
                  frames, framesDrawn, gameSeconds, mean, percentile(frameMilliseconds, 0.50),
                  percentile(frameMilliseconds, 0.90), percentile(frameMilliseconds, 0.95),
                  percentile(frameMilliseconds, 0.99), frameMilliseconds.back());
    return line;
}

#pragma once

#include <limits>

// Emission rate of a burst: the whole system within one life; a life of 0 emits every particle in
// the first update.
inline float emissionRateFor(int totalParticles, float life) {
    if (life <= 0.0f) return std::numeric_limits<float>::infinity();
    return static_cast<float>(totalParticles) / life;
}

/*
 * Wraps rand() with one-time seeding from the clock and a half-open range draw.
 */
#include "game/model/Random.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {
bool randomSeeded = false;
}

void seedRandom(unsigned int seed) {
    std::srand(seed);
    randomSeeded = true;
}

void seedRandomOnce() {
    if (!randomSeeded) seedRandom(static_cast<unsigned int>(std::time(nullptr)));
}

int randomBetween(int a, int b) {
    seedRandomOnce();
    if (a == b) return a;
    const long long low = std::min(a, b);
    const long long span = static_cast<long long>(std::max(a, b)) - low;
    // randomBetween(1, 6) returns 1 + rand() % 5, one of 1 to 5.
    return static_cast<int>(low + std::rand() % span);
}

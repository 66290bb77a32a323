#pragma once

// Every random draw of the game goes through the C library's rand(), so a run seeded with a fixed
// value repeats exactly.

// Seeds rand() once at start-up (with the time, or the value given on the command line). After it,
// seedRandomOnce does nothing.
void seedRandom(unsigned int seed);

// Seeds rand() from the time unless it was seeded already in this run.
void seedRandomOnce();

// A random int in [min(a, b), max(a, b)); a when a equals b.
int randomBetween(int a, int b);

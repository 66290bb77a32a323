// Board generation and the end test run at every stage and after every pop.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "cocos2d.h"
#include "game/model/QVGameData.h"
#include "game/model/Random.h"
#include "quoveras/resolution/QVResolutionHelper.h"

namespace {

// Makes the resolution helper read a fixed 768 x 1280 frame before the game data is created, so
// the data is built the same way without a window. The result is retained so it outlives pool
// drains, and each caller releases it once its benchmark ends.
QVGameData* newGame() {
    quoveras::QVResolutionHelper::setFrameSizeSource([] { return cocos2d::Size(768, 1280); });
    auto* game = QVGameData::create();
    game->retain();
    return game;
}

void BM_GenerateBoard(benchmark::State& state) {
    QVGameData* game = newGame();
    const int tier = static_cast<int>(state.range(0));
    const int stage = static_cast<int>(state.range(1));
    const int boost = static_cast<int>(state.range(2));
    // Seeded once before the loop, so the run as a whole is repeatable, while each iteration still
    // gets a different board because the generator keeps advancing.
    seedRandom(1);
    for (auto _ : state) {
        game->generateBoard(tier, stage, boost);
        // Using the stars keeps the compiler from dropping the generation as unused work.
        benchmark::DoNotOptimize(game->getStars());
    }
    game->release();
}
// Every tier from 0 to 3 at stage 3 without boost, then tier 3 at stage 10 and tier 3 with boost
// 3.
BENCHMARK(BM_GenerateBoard)
    ->ArgNames({"tier", "stage", "boost"})
    ->Args({0, 3, 0})
    ->Args({1, 3, 0})
    ->Args({2, 3, 0})
    ->Args({3, 3, 0})
    ->Args({3, 10, 0})
    ->Args({3, 3, 3})
    ->Unit(benchmark::kMicrosecond);

// A full board whose only pair is found last (worst case) and a board found at once.
void BM_HasNoMoveLeft(benchmark::State& state) {
    QVGameData* game = newGame();
    // Emptied first so the board holds only the grid set below.
    game->getStars()->removeAllObjects();
    const bool withPair = state.range(0) != 0;
    for (int column = 0; column < QVGameData::kColumns; ++column) {
        for (int row = 0; row < QVGameData::kRows; ++row) {
            auto* star = StarData::create();
            // A checkerboard of values 1 and 2, so no two side-by-side cells match: (0,0) is 1,
            // (0,1) and (1,0) are 2.
            star->setStarValue((column + row) % 2 + 1);
            star->setPosX(column);
            star->setPosY(row);
            game->setStarForKey(star, star->getKey());
        }
    }
    // (9,8) holds (9+8)%2+1 = 2, so (9,9) changes from 1 to 2 and becomes the single matching
    // pair.
    if (withPair) game->getStarAt(9, 9)->setStarValue(game->getStarAt(9, 8)->getStarValue());
    for (auto _ : state)
        benchmark::DoNotOptimize(game->hasNoMoveLeft());
    game->release();
}
BENCHMARK(BM_HasNoMoveLeft)->ArgName("pairInLastCell")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ClusterSameColors(benchmark::State& state) {
    QVGameData* game = newGame();
    seedRandom(2);
    for (auto _ : state) {
        // Generation is left out of the timing; each measured clustering starts from a newly
        // generated board.
        state.PauseTiming();
        game->generateBoard(1, 3, 0);
        state.ResumeTiming();
        game->clusterSameColors();
    }
    game->release();
}
BENCHMARK(BM_ClusterSameColors)->Unit(benchmark::kMicrosecond);

} // namespace

// Cost of one physics step: a full rack at rest, and the average over a
// break shot simulated to rest, by the game's step and by the reference
// step it must equal.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/game.h"
#include "physics/testing.h"
#include "state/float_math.h"

namespace {

Game rackAtRest() {
  resetGlobals();
  for (int id = 0; id < kBallCount; ++id) {
    game.balls[id] = Ball{kRack[id].x, kRack[id].y, 0.0f, 0.0f, 1, 0.0f, 0.0f};
  }
  game.balls[0].x = 270.0f;
  game.balls[0].y = 390.0f;
  game.redsLeft = 15;
  game.state = Aiming;
  return game;
}

void BM_StepRackAtRest(benchmark::State& state) {
  Game g = rackAtRest();
  StepMemory s{};
  for (auto _ : state) {
    advanceShot(g, s);
    benchmark::DoNotOptimize(g);
  }
}
BENCHMARK(BM_StepRackAtRest);

// The full-power break, struck and not yet moved.
Game breakStruck() {
  game = rackAtRest();
  game.aimAngle = gameAtan2(375.0f - 390.0f, 789.3f - 270.0f);
  strikeCue(game, rng, 1.0f);
  return game;
}

void reportPerStep(benchmark::State& state, int64_t steps) {
  state.counters["steps_per_shot"] = static_cast<double>(steps) / state.iterations();
  // Seconds per step, printed with an SI prefix (n for nanoseconds).
  state.counters["s_per_step"] = benchmark::Counter(
      static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The live break as the game plays it (advanceShot); reports the time per
// step as s_per_step; one iteration is a whole shot.
void BM_StepBreakShotAverage(benchmark::State& state) {
  const Game struck = breakStruck();
  int64_t steps = 0;
  for (auto _ : state) {
    Game g = struck;
    StepMemory s{};
    do {
      advanceShot(g, s);
      ++steps;
    } while (!ballsAtRest(g));
    benchmark::DoNotOptimize(g);
  }
  reportPerStep(state, steps);
}
BENCHMARK(BM_StepBreakShotAverage)->Unit(benchmark::kMillisecond);

// The same break on the reference step.
void BM_StepBreakShotReference(benchmark::State& state) {
  const Game struck = breakStruck();
  int64_t steps = 0;
  for (auto _ : state) {
    Game g = struck;
    do {
      stepPhysicsReference(g);
      ++steps;
    } while (!ballsAtRest(g));
    benchmark::DoNotOptimize(g);
  }
  reportPerStep(state, steps);
}
BENCHMARK(BM_StepBreakShotReference)->Unit(benchmark::kMillisecond);

}  // namespace

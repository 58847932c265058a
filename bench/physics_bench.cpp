// Cost of one physics step: a full rack at rest, and the average over a
// break shot simulated to rest.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/game.h"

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
  for (auto _ : state) {
    stepPhysics(g);
    benchmark::DoNotOptimize(g);
  }
}
BENCHMARK(BM_StepRackAtRest);

// Reports the time per step as s_per_step; one iteration is a whole shot.
void BM_StepBreakShotAverage(benchmark::State& state) {
  game = rackAtRest();
  game.aimAngle = std::atan2(375.0f - 390.0f, 789.3f - 270.0f);
  strikeCue(1.0f);
  const Game struck = game;
  int64_t steps = 0;
  for (auto _ : state) {
    Game g = struck;
    do {
      stepPhysics(g);
      ++steps;
    } while (!ballsAtRest(g));
    benchmark::DoNotOptimize(g);
  }
  state.counters["steps_per_shot"] = static_cast<double>(steps) / state.iterations();
  // Seconds per step, printed with an SI prefix (n for nanoseconds).
  state.counters["s_per_step"] = benchmark::Counter(
      static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StepBreakShotAverage)->Unit(benchmark::kMillisecond);

}  // namespace

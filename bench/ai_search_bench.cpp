// The computer's decision in its worst case: every ball on is snookered, so
// the planner and the nearest-ball shot find nothing, no simulated candidate
// qualifies and all 90 are tried. Compares the plain sequential search
// (the reference step to rest) with the game's search (the game's step, which
// skips unchanged balls and checks moving balls only against the balls near
// them, and early verdicts), which makes the same decisions.
#include <benchmark/benchmark.h>

#include <cmath>

#include "ai/computer.h"
#include "ai/testing.h"
#include "app/game.h"
#include "physics/testing.h"
#include "state/float_math.h"

namespace {

void put(int id, float x, float y) { game.balls[id] = Ball{x, y, 0.0f, 0.0f, 1, 0.0f, 0.0f}; }

// Ball `on` in a tight ring of six others: nothing reaches it without
// touching one of them first.
void ring(int on, const int (&others)[6], float cx, float cy) {
  put(on, cx, cy);
  for (int k = 0; k < 6; ++k) {
    float a = 6.2831853f * static_cast<float>(k) / 6.0f;
    put(others[k], cx + 14.2f * gameCos(a), cy + 14.2f * gameSin(a));
  }
}

// Layout 0: the last red ringed by the six colours, nothing else on the
// table, so most candidates roll the cue ball around an empty table.
// Layout 1: only the black on, ringed by six reds, the other nine reds and
// five colours spread over the table.
// Layout 2: as 1, but the fourteen others packed together near a corner,
// so the cue ball seldom touches anything and every step checks 21 pairs.
void worstCase(int layout) {
  resetGlobals();
  game.state = Aiming;
  game.currentPlayer = 1;
  game.playerLevel[1] = 3;
  game.winner = -1;
  if (layout == 0) {
    game.redsLeft = 1;
    ring(1, {16, 17, 18, 19, 20, 21}, 700.0f, 375.0f);
    put(0, 250.0f, 375.0f);
  } else if (layout == 1) {
    game.redsLeft = 0;
    game.colourIndex = 5;
    ring(21, {1, 2, 3, 4, 5, 6}, 880.0f, 260.0f);
    const float spots[14][2] = {{400, 200}, {450, 520}, {600, 300}, {650, 450}, {720, 180},
                                {780, 560}, {500, 380}, {350, 300}, {320, 480}, {950, 520},
                                {850, 420}, {560, 220}, {620, 560}, {740, 340}};
    const int ids[14] = {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    for (int k = 0; k < 14; ++k) put(ids[k], spots[k][0], spots[k][1]);
    put(0, 200.0f, 375.0f);
  } else {
    game.redsLeft = 0;
    game.colourIndex = 5;
    ring(21, {1, 2, 3, 4, 5, 6}, 880.0f, 260.0f);
    int id = 7;
    for (int row = 0; row < 4 && id < 21; ++row) {
      for (int k = 0; k <= row + 1 && id < 21; ++k) {
        put(id++, 900.0f - 12.4f * static_cast<float>(row), 520.0f + 14.3f * static_cast<float>(k) -
                                                                  7.15f * static_cast<float>(row));
      }
    }
    put(0, 200.0f, 375.0f);
  }
}

constexpr uint64_t kState = 0x5DEECE66Dull;

void BM_DecisionPlainSearch(benchmark::State& state) {
  worstCase(static_cast<int>(state.range(0)));
  const Game start = game;
  for (auto _ : state) {
    game = start;
    rng.state = kState;
    benchmark::DoNotOptimize(planShot(game, game.balls[0].x, game.balls[0].y));
    benchmark::DoNotOptimize(nearestBallShot(game));
    ShotPlan s = searchRandomShotsPlain(game, app.computer.lookahead, rng);
    aimComputerShot(game, app.computer, rng, s.angle, s.speed, 0.5f);
    benchmark::DoNotOptimize(app.computer.plannedAngle);
  }
}
BENCHMARK(BM_DecisionPlainSearch)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The game's own decision: chooseComputerShot.
void BM_DecisionGameSearch(benchmark::State& state) {
  worstCase(static_cast<int>(state.range(0)));
  const Game start = game;
  for (auto _ : state) {
    game = start;
    rng.state = kState;
    chooseComputerShot(game, app.computer, rng);
    benchmark::DoNotOptimize(app.computer.plannedAngle);
  }
  // The layout is a worst case only if the search really fell back.
  game = start;
  rng.state = kState;
  const ShotPlan shot = searchRandomShots(game, app.computer.lookahead, rng);
  state.counters["fell_back"] = shot.ball < 0 ? 1.0 : 0.0;
}
BENCHMARK(BM_DecisionGameSearch)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// All 90 candidates of the search run to rest (no early verdicts) with the
// reference step (arg 0) or the game's step (arg 1): the gain of the step
// alone, and the number of steps simulated.
void allCandidatesToRest(benchmark::State& state, int layout) {
  worstCase(layout);
  const bool fast = state.range(0) != 0;
  const Game start = game;
  int64_t steps = 0;
  for (auto _ : state) {
    rng.state = kState;
    rngUniform(rng);
    for (int n = 0; n < 90; ++n) {
      float angle = 6.2831853f * rngUniform(rng);
      float speed = 60.0f + 1440.0f * (0.35f + 0.35f * rngUniform(rng));
      Game& g = app.computer.lookahead;
      g = start;
      g.balls[0].vx = speed * gameCos(angle);
      g.balls[0].vy = speed * gameSin(angle);
      g.shot.firstHit = -1;
      g.state = Rolling;
      StepMemory s{};
      for (int k = 0; k < 9600 && !ballsAtRest(g); ++k) {
        if (fast) {
          stepPhysics(g, s);
        } else {
          stepPhysicsReference(g);
        }
        ++steps;
      }
      benchmark::DoNotOptimize(g);
    }
  }
  state.counters["steps"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
}
void BM_AllCandidatesToRestLayout0(benchmark::State& state) { allCandidatesToRest(state, 0); }
void BM_AllCandidatesToRestLayout1(benchmark::State& state) { allCandidatesToRest(state, 1); }
void BM_AllCandidatesToRestLayout2(benchmark::State& state) { allCandidatesToRest(state, 2); }
BENCHMARK(BM_AllCandidatesToRestLayout0)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllCandidatesToRestLayout1)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllCandidatesToRestLayout2)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// A full-rack break simulated to rest must give the same bytes in every
// build, and the computer's look-ahead copy must evolve exactly like the
// live record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "app/game.h"
#include "test_support.h"
#include "state/float_math.h"

namespace {

using test_support::fnv1a;

// The rack with the cue ball in the D, aimed at the apex red with some side
// and follow, struck at full power.
void setUpBreak() {
  resetGlobals();
  for (int id = 0; id < kBallCount; ++id) {
    game.balls[id] = Ball{kRack[id].x, kRack[id].y, 0.0f, 0.0f, 1, 0.0f, 0.0f};
  }
  game.redsLeft = 15;
  game.winner = -1;
  game.state = Aiming;
  game.balls[0].x = 270.0f;
  game.balls[0].y = 390.0f;
  game.aimAngle = gameAtan2(375.0f - 390.0f, 789.3f - 270.0f);
  game.spinSide = 0.3f;
  game.spinTop = 0.4f;
}

int simulateToRest(Game& g) {
  int steps = 0;
  StepMemory s{};
  do {
    advanceShot(g, s);
    ++steps;
  } while (!ballsAtRest(g));
  return steps;
}

TEST(Determinism, BreakShotGivesTheRecordedBytes) {
  setUpBreak();
  strikeCue(game, rng, 1.0f);
  int steps = simulateToRest(game);
  uint64_t digest = fnv1a(&game, sizeof game);
  // Recorded once; any change to the step's arithmetic or evaluation order,
  // or a build that contracts or reorders float operations, changes it.
  EXPECT_EQ(steps, 1832);
  EXPECT_EQ(digest, 0xbbaddef5212f70c9ull) << std::hex << digest;
}

// The step alone, from a strike given as exact numbers instead of through
// cos and sin: it uses no library function but sqrtf, which gives the same
// bits everywhere, so this digest is the same on every platform.
TEST(Determinism, StepFromExactStrikeGivesTheRecordedBytes) {
  setUpBreak();
  Ball& cue = game.balls[0];
  cue.vx = 1499.75f;
  cue.vy = -43.3125f;
  cue.topSpin = 312.5f;
  cue.sideSpin = -96.25f;
  beginShot(game);
  const int steps = simulateToRest(game);
  const uint64_t digest = fnv1a(&game, sizeof game);
  EXPECT_EQ(steps, 1769);
  EXPECT_EQ(digest, 0xfc3774d181c2fa04ull) << std::hex << digest;
}

TEST(Determinism, LookaheadCopyEvolvesLikeTheLiveRecord) {
  setUpBreak();
  strikeCue(game, rng, 0.8f);
  app.computer.lookahead = game;
  StepMemory live{}, copy{};
  for (int i = 0; i < 3000; ++i) {
    stepPhysics(game, live);
    stepPhysics(app.computer.lookahead, copy);
  }
  EXPECT_EQ(std::memcmp(&game, &app.computer.lookahead, sizeof game), 0);
}

}  // namespace

// The reference step (the rules as written, ball by ball and pair by pair),
// the shot clock and the rest test.
#include <bit>
#include <cstring>

#include "physics/step_parts.h"
#include "physics/testing.h"

void stepPhysicsReference(Game& g) {
  using namespace step_parts;
  if (g.balls[kCueBall].onTable) moveCueBall(g.balls[kCueBall]);
  for (int i = 1; i < kBallCount; ++i) {
    if (g.balls[i].onTable) moveObjectBall(g.balls[i]);
  }
  for (int i = 0; i < kBallCount; ++i) {
    if (g.balls[i].onTable) pocketAndCushions(g, i, true);
  }
  for (int i = 0; i < kBallCount - 1; ++i) {
    if (!g.balls[i].onTable) continue;
    for (int j = i + 1; j < kBallCount; ++j) {
      // Contacts move balls but never take one off the table.
      if (g.balls[j].onTable) collide(g, i, j);
    }
  }
}

void advanceShot(Game& g, StepMemory& s) {
  if (std::memcmp(s.after, g.balls, sizeof g.balls) != 0) s.started = 0;
  // After a fresh start the record of the balls is old throughout.
  const bool fresh = !s.started;
  stepPhysics(g, s);
  // The step wrote only the balls it worked or moved; the rest are as
  // recorded already.
  uint32_t copy = fresh ? (1u << kBallCount) - 1u : s.written;
  g.shot.elapsed += kStep;
  if (g.shot.elapsed > kShotTimeLimit) {
    for (int i = 0; i < kBallCount; ++i) {
      Ball& b = g.balls[i];
      // A ball stopped here changed outside the step.
      if (b.vx != 0.0f || b.vy != 0.0f) s.started = 0;
      // Zero is written over -0 as well.
      uint32_t vx, vy;
      std::memcpy(&vx, &b.vx, sizeof vx);
      std::memcpy(&vy, &b.vy, sizeof vy);
      if (vx | vy) copy |= 1u << i;
      b.vx = 0.0f;
      b.vy = 0.0f;
    }
  }
  for (uint32_t m = copy; m; m &= m - 1u) {
    const int i = std::countr_zero(m);
    s.after[i] = g.balls[i];
  }
}

bool ballsAtRest(const Game& g) {
  for (const Ball& b : g.balls) {
    if (b.onTable && (b.vx != 0.0f || b.vy != 0.0f)) return false;
  }
  return true;
}

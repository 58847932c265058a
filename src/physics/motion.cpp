// The reference step (the rules as written, ball by ball and pair by pair),
// the shot clock and the rest test.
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
  stepPhysics(g, s);
  g.shot.elapsed += kStep;
  if (g.shot.elapsed > kShotTimeLimit) {
    for (Ball& b : g.balls) {
      // A ball stopped here changed outside the step.
      if (b.vx != 0.0f || b.vy != 0.0f) s.started = 0;
      b.vx = 0.0f;
      b.vy = 0.0f;
    }
  }
  // Ball by ball: a block copy of this size starts slowly on some processors.
  for (int i = 0; i < kBallCount; ++i) s.after[i] = g.balls[i];
}

bool ballsAtRest(const Game& g) {
  for (const Ball& b : g.balls) {
    if (b.onTable && (b.vx != 0.0f || b.vy != 0.0f)) return false;
  }
  return true;
}

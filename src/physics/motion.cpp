// The fixed-step ball motion: friction and spin, pockets, cushions and
// ball-to-ball collisions, on whichever Game record it is given.
#include "physics/step_parts.h"

void stepPhysics(Game& g) {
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

void advanceShot(Game& g) {
  stepPhysics(g);
  g.shot.elapsed += kStep;
  if (g.shot.elapsed > kShotTimeLimit) {
    for (Ball& b : g.balls) {
      b.vx = 0.0f;
      b.vy = 0.0f;
    }
  }
}

bool ballsAtRest(const Game& g) {
  for (const Ball& b : g.balls) {
    if (b.onTable && (b.vx != 0.0f || b.vy != 0.0f)) return false;
  }
  return true;
}

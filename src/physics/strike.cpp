// The cue strike and the re-spotting of colours: the two physics operations
// that draw from the game's generator.
#include <cmath>

#include "physics/physics.h"
#include "state/float_math.h"

namespace {

constexpr float kTopSpinFactor = 0.6f;
constexpr float kSideSpinFactor = 0.5f;
constexpr float kMiscueThreshold = 0.8f;     // tip offset, ball radii
constexpr float kMiscueChance = 0.35f;
constexpr float kMiscueSpread = 0.6f;        // rad per unit beyond the threshold
constexpr int kRandomSpotTries = 2000;
// Where the cue points once the cue ball is placed: down the table, just
// beyond the pink.
constexpr float kAimPointX = 802.0f;
constexpr float kAimPointY = 375.0f;

void placeBall(Ball& b, float x, float y) {
  b.x = x;
  b.y = y;
  b.onTable = 1;
}

}  // namespace

void strikeCue(Game& g, Rng& r, float power) {
  float a = g.aimAngle;
  float offset = std::sqrt(g.spinSide * g.spinSide + g.spinTop * g.spinTop);
  if (offset > kMiscueThreshold) {
    float u1 = rngUniform(r);
    if (u1 < kMiscueChance) {
      float u2 = rngUniform(r);
      a = a + (offset - kMiscueThreshold) * ((u2 - 0.5f) * 2.0f) * kMiscueSpread;
    }
  }
  float speed = strikeSpeed(power);

  Ball& cue = g.balls[kCueBall];
  cue.vx = speed * gameCos(a);
  cue.vy = speed * gameSin(a);
  cue.topSpin = kTopSpinFactor * speed * g.spinTop;
  cue.sideSpin = kSideSpinFactor * speed * g.spinSide;

  beginShot(g);
  g.soundStrike = 1;
  g.computerPower = 0.0f;
}

void beginShot(Game& g) {
  g.shot.redsBefore = g.redsLeft;
  g.shot.colourOnBefore = g.colourOn;
  g.shot.colourIndexBefore = g.colourIndex;
  g.shot.firstHit = -1;
  g.shot.pottedCount = 0;
  g.shot.cuePotted = 0;
  g.shot.elapsed = 0.0f;
  g.state = Rolling;
}

void placeCueBall(Game& g, float x, float y) {
  Ball& cue = g.balls[kCueBall];
  cue.x = x;
  cue.y = y;
  cue.vx = 0.0f;
  cue.vy = 0.0f;
  cue.onTable = 1;
  g.state = Aiming;
  g.aimAngle = gameAtan2(kAimPointY - y, kAimPointX - x);
}

void respotBall(Game& g, Rng& r, int id) {
  Ball& b = g.balls[id];
  b.vx = 0.0f;
  b.vy = 0.0f;
  b.topSpin = 0.0f;
  b.sideSpin = 0.0f;

  const Spot own = (id >= kFirstColour && id < kBlackBall) ? kColourSpots[id - kFirstColour]
                                                            : kColourSpots[5];
  if (isSpotFree(g, own.x, own.y, id)) {
    placeBall(b, own.x, own.y);
    return;
  }
  for (int k = 5; k >= 0; --k) {
    if (isSpotFree(g, kColourSpots[k].x, kColourSpots[k].y, id)) {
      placeBall(b, kColourSpots[k].x, kColourSpots[k].y);
      return;
    }
  }
  // Along the spot's row: first towards the baulk end, then the other way.
  for (float x = own.x; x > kBallMinX; x -= 1.0f) {
    if (x <= kBallMaxX && isSpotFree(g, x, own.y, id)) {
      placeBall(b, x, own.y);
      return;
    }
  }
  for (float x = own.x; x < kBallMaxX; x += 1.0f) {
    if (x >= kBallMinX && isSpotFree(g, x, own.y, id)) {
      placeBall(b, x, own.y);
      return;
    }
  }
  float x = own.x;
  float y = own.y;
  for (int tries = 0; tries < kRandomSpotTries; ++tries) {
    float ux = rngUniform(r);
    float uy = rngUniform(r);
    x = kBallMinX + 886.0f * ux;
    y = kBallMinY + 436.0f * uy;
    if (x < kBallMinX || x > kBallMaxX || y < kBallMinY || y > kBallMaxY) continue;
    if (isSpotFree(g, x, y, id)) break;
  }
  // After 2000 failed draws the ball goes on the last point drawn.
  placeBall(b, x, y);
}

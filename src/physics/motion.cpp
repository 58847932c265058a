// The fixed-step ball motion: friction and spin, pockets, cushions and
// ball-to-ball collisions, on whichever Game record it is given.
#include <cmath>

#include "app/game.h"
#include "physics/physics.h"

namespace {

constexpr float kFrictionFactor = 0.22f;    // per second, of the speed
constexpr float kFrictionConstant = 115.0f; // px/s^2
constexpr float kRollingSpinShare = 0.18f;
constexpr float kSideSpinDecay = 0.9987508f;  // e^(-0.6 kStep)
constexpr float kCushionTangentKeep = 0.975f;
constexpr float kCushionSideSpin = 0.35f;
constexpr float kContactDistSq = 196.0f;
constexpr float kContactDist = 14.0f;
constexpr float kCollisionKeep = 0.98f;
constexpr float kContactSpin = 0.55f;
constexpr float kContactSpinKeep = 0.1f;

// The friction law on one ball whose (spin-adjusted) speed is s; returns
// false when the ball stopped.
inline bool applyFriction(Ball& b, float s) {
  float n = ((s * kFrictionFactor + kFrictionConstant) * (-kStep)) + s;
  if (n < kStopSpeed) {
    b.vx = 0.0f;
    b.vy = 0.0f;
    b.topSpin = 0.0f;
    b.sideSpin = 0.0f;
    return false;
  }
  float k = n / s;
  b.vx *= k;
  b.vy *= k;
  return true;
}

void moveCueBall(Ball& b) {
  float q = b.vx * b.vx + b.vy * b.vy;
  if (!(q > 0.0f)) {
    b.topSpin = 0.0f;
    b.sideSpin = 0.0f;
  } else {
    float s = std::sqrt(q);
    if (b.topSpin != 0.0f) {
      float d = b.topSpin * kStep;
      b.topSpin = b.topSpin - d;
      s = std::fmax(0.0f, s + kRollingSpinShare * d);
    }
    applyFriction(b, s);
    b.sideSpin *= kSideSpinDecay;
  }
  b.x += b.vx * kStep;
  b.y += b.vy * kStep;
}

void moveObjectBall(Ball& b) {
  float q = b.vx * b.vx + b.vy * b.vy;
  if (!(q > 0.0f)) {
    b.topSpin = 0.0f;
    b.sideSpin = 0.0f;
  } else {
    applyFriction(b, std::sqrt(q));
  }
  b.x += b.vx * kStep;
  b.y += b.vy * kStep;
}

// Rebound from a cushion whose inward normal is (nx, ny).
void cushionResponse(Game& g, Ball& b, bool isCue, float nx, float ny) {
  float tx = -ny;
  float ty = nx;
  float vn = b.vx * nx + b.vy * ny;
  if (vn >= 0.0f) return;  // already leaving: only the clamp applies
  float vt = b.vx * tx + b.vy * ty;
  float a = -vn;
  float e = 0.8f - 0.1f * std::fmin(1.0f, a / 900.0f);
  float vt2 = kCushionTangentKeep * vt;
  if (isCue && b.sideSpin != 0.0f) {
    float kick = kCushionSideSpin * b.sideSpin;
    float limit = kCushionSideSpin * a;
    if (kick < -limit) kick = -limit;
    if (kick > limit) kick = limit;
    vt2 += kick;
    b.sideSpin = kCushionSideSpin * b.sideSpin;
  }
  float out = e * a;
  b.vx = out * nx + vt2 * tx;
  b.vy = out * ny + vt2 * ty;
  if (a > g.soundCushionHit) g.soundCushionHit = a;
}

// Pocket capture, then the side and end cushions.
void pocketsAndCushions(Game& g, float (&pocketRadiusSq)[kPocketCount]) {
  for (int i = 0; i < kBallCount; ++i) {
    Ball& b = g.balls[i];
    if (!b.onTable) continue;
    bool captured = false;
    for (int p = 0; p < kPocketCount; ++p) {
      float dx = b.x - kPockets[p].x;
      float dy = b.y - kPockets[p].y;
      if (dx * dx + dy * dy < pocketRadiusSq[p]) {
        captured = true;
        break;
      }
    }
    if (captured) {
      b.onTable = 0;
      b.vx = 0.0f;
      b.vy = 0.0f;
      g.soundPocket = 1;
      if (i == kCueBall) {
        g.shot.cuePotted = 1;
      } else {
        g.shot.potted[g.shot.pottedCount++] = i;
      }
      continue;
    }
    const bool isCue = i == kCueBall;
    if (b.x < kBallMinX) {
      b.x = kBallMinX;
      cushionResponse(g, b, isCue, 1.0f, 0.0f);
    } else if (b.x > kBallMaxX) {
      b.x = kBallMaxX;
      cushionResponse(g, b, isCue, -1.0f, 0.0f);
    }
    if (b.y < kBallMinY) {
      b.y = kBallMinY;
      cushionResponse(g, b, isCue, 0.0f, 1.0f);
    } else if (b.y > kBallMaxY) {
      b.y = kBallMaxY;
      cushionResponse(g, b, isCue, 0.0f, -1.0f);
    }
  }
}

void collide(Game& g, int i, int j) {
  Ball& a = g.balls[i];
  Ball& b = g.balls[j];
  float dx = b.x - a.x;
  float dy = b.y - a.y;
  float q = dx * dx + dy * dy;
  if (q >= kContactDistSq) return;
  float dist = std::sqrt(q);
  float nx, ny;
  if (dist < 0.0001f) {
    nx = 1.0f;
    ny = 0.0f;
    dist = 0.0001f;
  } else {
    nx = dx / dist;
    ny = dy / dist;
  }
  float half = 0.5f * (kContactDist - dist);
  float sx = half * nx;
  float sy = half * ny;
  a.x -= sx;
  a.y -= sy;
  b.x += sx;
  b.y += sy;
  float c = (a.vx - b.vx) * nx + (a.vy - b.vy) * ny;
  if (c <= 0.0f) return;
  float ux = a.vx;
  float uy = a.vy;
  float impulse = kCollisionKeep * c;
  float jx = impulse * nx;
  float jy = impulse * ny;
  a.vx -= jx;
  a.vy -= jy;
  b.vx += jx;
  b.vy += jy;
  if (c > g.soundBallHit) g.soundBallHit = c;
  if (i == kCueBall) {
    if (g.shot.firstHit < 0) g.shot.firstHit = j;
    float len = std::sqrt(ux * ux + uy * uy);
    if (len > 1.0f) {
      float spin = kContactSpin * a.topSpin;
      a.vx += (spin * ux) / len;
      a.vy += (spin * uy) / len;
    }
    a.topSpin = kContactSpinKeep * a.topSpin;
  }
}

}  // namespace

void stepPhysics(Game& g) {
  float pocketRadiusSq[kPocketCount];
  for (int p = 0; p < kPocketCount; ++p) pocketRadiusSq[p] = kPockets[p].radius * kPockets[p].radius;

  if (g.balls[kCueBall].onTable) moveCueBall(g.balls[kCueBall]);
  for (int i = 1; i < kBallCount; ++i) {
    if (g.balls[i].onTable) moveObjectBall(g.balls[i]);
  }
  pocketsAndCushions(g, pocketRadiusSq);
  for (int i = 0; i < kBallCount - 1; ++i) {
    if (!g.balls[i].onTable) continue;
    for (int j = i + 1; j < kBallCount; ++j) {
      // Ball i may have been pushed around by earlier pairs, but it cannot
      // leave the table in this phase.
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

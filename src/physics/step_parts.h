// The pieces of one physics step, shared by stepPhysics and the reference
// step stepPhysicsReference so that both run the very same arithmetic. Not part
// of the physics interface: include physics/physics.h for that.
#pragma once

#include <cmath>

#include "physics/physics.h"

namespace step_parts {

constexpr float kRollingSpinShare = 0.18f;
constexpr float kSideSpinDecay = 0.9987508f;  // e^(-0.6 kStep)
constexpr float kCushionTangentKeep = 0.975f;
constexpr float kCushionSideSpin = 0.35f;
constexpr float kContactDistSq = 196.0f;
constexpr float kContactDist = 14.0f;
constexpr float kCollisionKeep = 0.98f;
constexpr float kContactSpin = 0.55f;
constexpr float kContactSpinKeep = 0.1f;

// The friction law on a ball whose (spin-adjusted) speed is s.
inline void applyFriction(Ball& b, float s) {
  float n = ((s * kFrictionFactor + kFrictionConstant) * (-kStep)) + s;
  if (n < kStopSpeed) {
    b.vx = 0.0f;
    b.vy = 0.0f;
    b.topSpin = 0.0f;
    b.sideSpin = 0.0f;
    return;
  }
  float k = n / s;
  b.vx *= k;
  b.vy *= k;
}

// Friction, follow or screw and side-spin decay, then the move.
inline void moveCueBall(Ball& b) {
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

inline void moveObjectBall(Ball& b) {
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
inline void cushionResponse(Game& g, Ball& b, bool isCue, float nx, float ny) {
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

// Pocket capture (when testPockets), else the side and end cushions, for
// ball i on the table. Returns true when it acted: a capture or a clamp.
inline bool pocketAndCushions(Game& g, int i, bool testPockets) {
  Ball& b = g.balls[i];
  if (testPockets) {
    for (int p = 0; p < kPocketCount; ++p) {
      float dx = b.x - kPockets[p].x;
      float dy = b.y - kPockets[p].y;
      if (dx * dx + dy * dy < kPockets[p].radius * kPockets[p].radius) {
        b.onTable = 0;
        b.vx = 0.0f;
        b.vy = 0.0f;
        g.soundPocket = 1;
        if (i == kCueBall) {
          g.shot.cuePotted = 1;
        } else {
          g.shot.potted[g.shot.pottedCount++] = i;
        }
        return true;
      }
    }
  }
  const bool isCue = i == kCueBall;
  bool acted = false;
  if (b.x < kBallMinX) {
    b.x = kBallMinX;
    cushionResponse(g, b, isCue, 1.0f, 0.0f);
    acted = true;
  } else if (b.x > kBallMaxX) {
    b.x = kBallMaxX;
    cushionResponse(g, b, isCue, -1.0f, 0.0f);
    acted = true;
  }
  if (b.y < kBallMinY) {
    b.y = kBallMinY;
    cushionResponse(g, b, isCue, 0.0f, 1.0f);
    acted = true;
  } else if (b.y > kBallMaxY) {
    b.y = kBallMaxY;
    cushionResponse(g, b, isCue, 0.0f, -1.0f);
    acted = true;
  }
  return acted;
}

// The contact of balls i < j, both on the table: separation to 14 px, the
// impulse, the first hit and the cue ball's follow or screw. Returns true
// when the pair was in contact (and so may have changed).
inline bool collide(Game& g, int i, int j) {
  Ball& a = g.balls[i];
  Ball& b = g.balls[j];
  float dx = b.x - a.x;
  float dy = b.y - a.y;
  float q = dx * dx + dy * dy;
  if (q >= kContactDistSq) return false;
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
  if (c <= 0.0f) return true;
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
  return true;
}

}  // namespace step_parts

// Ball values, spot and placement tests, and the game's random generator.
#include <cstdint>

#include "app/game.h"
#include "physics/physics.h"

// Answers questions about ball values and free places from the global game, and draws random
// numbers from one shared state, so each draw changes what the next one gives.
Rng rng = {kRngSeed};

int ballValue(int id) {
  if (id == kCueBall) return 0;
  // Ids 1 to 15 all give 1; above that 16 gives 2 and 21 gives 7.
  return (id > 15 ? id : 15) - 14;
}

bool isSpotFree(float x, float y, int exceptId) {
  for (int i = 0; i < kBallCount; ++i) {
    const Ball& b = game.balls[i];
    if (i == exceptId || !b.onTable) continue;
    float dx = b.x - x;
    float dy = b.y - y;
    if (dx * dx + dy * dy < kSpotClearanceSq) return false;
  }
  return true;
}

bool isLegalCuePlace(float x, float y) {
  // The tests are negated so that a NaN coordinate is refused too.
  if (!(x - kBaulkX <= 0.0f)) return false;
  float dx = x - kDCentreX;
  float dy = y - kDCentreY;
  if (!(dx * dx + dy * dy <= kDRadiusSq)) return false;
  if (!(x >= kBallMinX && x <= kBallMaxX && y >= kBallMinY && y <= kBallMaxY)) return false;
  for (int i = 1; i < kBallCount; ++i) {
    const Ball& b = game.balls[i];
    if (!b.onTable) continue;
    float bx = b.x - x;
    float by = b.y - y;
    if (bx * bx + by * by < kSpotClearanceSq) return false;
  }
  return true;
}

uint64_t rngNext() {
  uint64_t s = rng.state;
  // A zero state would stay zero, so the seed must not be 0.
  s ^= s << 13;
  s ^= s >> 7;
  s ^= s << 17;
  rng.state = s;
  return s;
}

float rngUniform() {
  uint64_t s = rngNext();
  // 24 bits fit a float exactly; scaled by 2^-24 they stay below 1.
  return static_cast<float>((s >> 11) & 0xFFFFFFu) * 5.9604645e-8f;
}

// The players' names and the table tests.
#include "state/state.h"

#include <cstdio>

// Answers questions about a game record without changing it: a player's name, a ball's value, and
// where the cue ball may stand. clampPlacement only limits the mouse point, so its result still
// needs isLegalCuePlace, which finishes with isSpotFree.
PlayerName playerDisplayName(const Game& g, int player) {
  PlayerName name;
  if (g.playerLevel[1] > 0 && g.playerLevel[0] == 0) {
    std::snprintf(name.text, sizeof name.text, "%s", player == 0 ? "You" : "Computer");
  } else {
    std::snprintf(name.text, sizeof name.text, "Player %d", player + 1);
  }
  return name;
}

int ballValue(int id) {
  if (id == kCueBall) return 0;
  // Raising every red's id to 15 makes them all worth 1; yellow, 16, gives 2 and black, 21, gives
  // 7.
  return (id > 15 ? id : 15) - 14;
}

bool isSpotFree(const Game& g, float x, float y, int exceptId) {
  for (int i = 0; i < kBallCount; ++i) {
    const Ball& b = g.balls[i];
    if (i == exceptId || !b.onTable) continue;
    float dx = b.x - x;
    float dy = b.y - y;
    // Strictly less, so a ball exactly at the clearance leaves the spot free.
    if (dx * dx + dy * dy < kSpotClearanceSq) return false;
  }
  return true;
}

bool isLegalCuePlace(const Game& g, float x, float y) {
  // Written as a negated test so that a NaN coordinate is refused too.
  if (!(x - kBaulkX <= 0.0f)) return false;
  float dx = x - kDCentreX;
  float dy = y - kDCentreY;
  if (!(dx * dx + dy * dy <= kDRadiusSq)) return false;
  if (!(x >= kBallMinX && x <= kBallMaxX && y >= kBallMinY && y <= kBallMaxY)) return false;
  return isSpotFree(g, x, y, kCueBall);
}

void clampPlacement(int mouseX, int mouseY, float* x, float* y) {
  float px = mouseX > 106 ? static_cast<float>(mouseX) : kBallMinX;
  if (px > kBaulkX) px = kBaulkX;
  float py = mouseY > 156 ? static_cast<float>(mouseY) : kBallMinY;
  if (py > kBallMaxY) py = kBallMaxY;
  *x = px;
  *y = py;
}

// The live game record, the players' names and the table tests.
#include "state/state.h"

#include <cstdio>

Game game;

const char* playerDisplayName(const Game& g, int player) {
  if (g.playerLevel[1] > 0 && g.playerLevel[0] == 0) {
    return player == 0 ? "You" : "Computer";
  }
  std::snprintf(screen.playerName[player], kPlayerNameSize, "Player %d", player + 1);
  return screen.playerName[player];
}

const char* playerDisplayName(int player) { return playerDisplayName(game, player); }

int ballValue(int id) {
  if (id == kCueBall) return 0;
  return (id > 15 ? id : 15) - 14;
}

bool isSpotFree(const Game& g, float x, float y, int exceptId) {
  for (int i = 0; i < kBallCount; ++i) {
    const Ball& b = g.balls[i];
    if (i == exceptId || !b.onTable) continue;
    float dx = b.x - x;
    float dy = b.y - y;
    if (dx * dx + dy * dy < kSpotClearanceSq) return false;
  }
  return true;
}

bool isSpotFree(float x, float y, int exceptId) { return isSpotFree(game, x, y, exceptId); }

bool isLegalCuePlace(const Game& g, float x, float y) {
  if (!(x - kBaulkX <= 0.0f)) return false;
  float dx = x - kDCentreX;
  float dy = y - kDCentreY;
  if (!(dx * dx + dy * dy <= kDRadiusSq)) return false;
  if (!(x >= kBallMinX && x <= kBallMaxX && y >= kBallMinY && y <= kBallMaxY)) return false;
  return isSpotFree(g, x, y, kCueBall);
}

bool isLegalCuePlace(float x, float y) { return isLegalCuePlace(game, x, y); }

void clampPlacement(int mouseX, int mouseY, float* x, float* y) {
  float px = mouseX > 106 ? static_cast<float>(mouseX) : kBallMinX;
  if (px > kBaulkX) px = kBaulkX;
  float py = mouseY > 156 ? static_cast<float>(mouseY) : kBallMinY;
  if (py > kBallMaxY) py = kBallMaxY;
  *x = px;
  *y = py;
}

// The players' names and the table tests.
#include "state/state.h"

#include <cmath>
#include <cstdio>

#include "state/helpers.h"

// Builds the wording shown to players and answers whether, or where, a ball may be put down. The
// placement tests share isSpotFree for the distance to other balls and add their own limits, and
// nearestLegalCuePlace uses isLegalCuePlace to check each place it considers. The records passed
// in are only read, and results go to return values or the caller's buffers.
PlayerName playerDisplayName(const Game& g, int player) {
  PlayerName name;
  if (isPractice(g)) {
    std::snprintf(name.text, sizeof name.text, "%s", player == 0 ? "You" : "No opponent");
  } else if (g.playerLevel[1] > 0 && g.playerLevel[0] == 0) {
    std::snprintf(name.text, sizeof name.text, "%s", player == 0 ? "You" : "Computer");
  } else {
    std::snprintf(name.text, sizeof name.text, "Player %d", player + 1);
  }
  return name;
}

int ballValue(int id) {
  if (id == kCueBall) return 0;
  // Reds 1-15 are raised to 15 and so give 1; yellow 16 gives 2 and black 21 gives 7.
  return (id > 15 ? id : 15) - 14;
}

bool isSpotFree(const Game& g, float x, float y, int exceptId) {
  for (int i = 0; i < kBallCount; ++i) {
    const Ball& b = g.balls[i];
    if (i == exceptId || !b.onTable) continue;
    float dx = b.x - x;
    float dy = b.y - y;
    // Strict, so a gap of exactly the clearance still counts as free.
    if (dx * dx + dy * dy < kSpotClearanceSq) return false;
  }
  return true;
}

bool isLegalCuePlace(const Game& g, float x, float y) {
  // The negated comparisons here and below also refuse NaN coordinates.
  if (!(x - kBaulkX <= 0.0f)) return false;
  float dx = x - kDCentreX;
  float dy = y - kDCentreY;
  if (!(dx * dx + dy * dy <= kDRadiusSq)) return false;
  if (!(x >= kBallMinX && x <= kBallMaxX && y >= kBallMinY && y <= kBallMaxY)) return false;
  return isSpotFree(g, x, y, kCueBall);
}

bool isLegalBallPlace(const Game& g, int id, float x, float y) {
  if (!(x >= kBallMinX && x <= kBallMaxX && y >= kBallMinY && y <= kBallMaxY)) return false;
  for (const Pocket& p : kPockets) {
    const float dx = x - p.x;
    const float dy = y - p.y;
    // Needed besides the limits: the corner place (107, 157) passes them, yet lies 9 px each way
    // from the pocket centre (98, 148), and 162 is less than 361.
    if (dx * dx + dy * dy < p.radius * p.radius) return false;
  }
  return isSpotFree(g, x, y, id);
}

bool nearestLegalCuePlace(const Game& g, float x, float y, float* px, float* py) {
  // The D's nearest point: itself inside, the baulk line right of it, the
  // arc (a hair inside, so rounding keeps it in) elsewhere.
  float nx = x;
  float ny = y;
  const float dx = x - kDCentreX;
  const float dy = y - kDCentreY;
  const float r = kDRadius - 0.01f;
  if (x > kBaulkX) {
    nx = kBaulkX;
    ny = clampf(y, kDCentreY - r, kDCentreY + r);
  } else if (!(dx * dx + dy * dy <= kDRadiusSq)) {
    // Never zero here, because this branch is reached only from outside the D.
    const float len = std::sqrt(dx * dx + dy * dy);
    nx = kDCentreX + r * dx / len;
    ny = kDCentreY + r * dy / len;
  }
  if (isLegalCuePlace(g, nx, ny)) {
    *px = nx;
    *py = ny;
    return true;
  }
  // A ball is in the way: the nearest free whole pixel of the D.
  float best = 1e30f;
  // Scans the box around the D, y 301 to 448 and x 212 to 285; isLegalCuePlace drops its corners.
  // Distance is measured from the D's nearest point, not from the finger, and a tie keeps the
  // pixel found first.
  for (int gy = static_cast<int>(kDCentreY - kDRadius); gy <= static_cast<int>(kDCentreY + kDRadius); ++gy) {
    for (int gx = static_cast<int>(kDCentreX - kDRadius); gx <= static_cast<int>(kBaulkX); ++gx) {
      const float cx = static_cast<float>(gx);
      const float cy = static_cast<float>(gy);
      const float d = (cx - nx) * (cx - nx) + (cy - ny) * (cy - ny);
      if (d < best && isLegalCuePlace(g, cx, cy)) {
        best = d;
        *px = cx;
        *py = cy;
      }
    }
  }
  // When this is false, px and py have not been written.
  return best < 1e30f;
}

void clampPlacement(int mouseX, int mouseY, float* x, float* y) {
  float px = mouseX > 106 ? static_cast<float>(mouseX) : kBallMinX;
  if (px > kBaulkX) px = kBaulkX;
  float py = mouseY > 156 ? static_cast<float>(mouseY) : kBallMinY;
  if (py > kBallMaxY) py = kBallMaxY;
  *x = px;
  *y = py;
}

const char* ballOnWords(int redsLeft, int colourOn, int colourIndex) {
  const BallsOn on = ballsOn(redsLeft, colourOn, colourIndex);
  if (on.first == 1 && on.count > 1) return kBallNames[1];
  if (on.count > 1) return "colour";
  // Keeps the name lookup in range: colourIndex 6 gives id 22, which is named as the black.
  const int id = on.first < kFirstColour ? kFirstColour : (on.first > kBlackBall ? kBlackBall : on.first);
  return kBallNames[ballValue(id)];
}

void shotBallsInWords(const ShotRecord& shot, char* out, int size) {
  if (size <= 0) return;
  out[0] = '\0';
  if (shot.firstHit <= kCueBall || shot.firstHit >= kBallCount) return;
  int used = std::snprintf(out, static_cast<size_t>(size), "%s hit first",
                           kBallNames[ballValue(shot.firstHit)]);
  const int count = shot.pottedCount < 0 ? 0 : (shot.pottedCount < kBallCount ? shot.pottedCount : kBallCount);
  // snprintf returns the length the full text would have had, so used can reach size or more after
  // a cut; stopping then keeps size - used positive.
  for (int k = 0; k < count && used >= 0 && used < size; ++k) {
    const int id = shot.potted[k];
    if (id <= kCueBall || id >= kBallCount) continue;
    const char* joint = k == 0 ? ", " : (k + 1 == count ? " and " : ", ");
    used += std::snprintf(out + used, static_cast<size_t>(size - used), "%s%s", joint,
                          kBallNames[ballValue(id)]);
  }
  if (count > 0 && used >= 0 && used < size) {
    std::snprintf(out + used, static_cast<size_t>(size - used), " potted");
  }
}

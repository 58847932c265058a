// Computer against computer at every pair of levels, checking after every
// judged shot that the frame stays consistent: scores move only by what the
// referee announced, the reds add up, every ball lies on the cloth, shots and
// frames end, and the message line stays terminated.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/game.h"
#include "app/input.h"
#include "platform/headless/headless.h"

namespace {

#ifdef NDEBUG
constexpr int kFramesPerPairing = 40;
#else
constexpr int kFramesPerPairing = 4;  // unoptimised builds run a short soak
#endif
constexpr int kMaxShotsPerFrame = 1500;
constexpr int kMaxUpdatesPerShot = 14402;  // the 30 s shot clock at one step each

struct SoakTotals {
  int frames = 0;
  int shots = 0;
};

// Points the message announces for the shot just judged: (player, points).
// A decided frame replaces the message; the last ball of the frame is the
// black, worth 7 whether potted or fouled.
bool announcedPoints(const char* message, int striker, int* player, int* points) {
  int value = 0;
  const char* plus = std::strstr(message, "(+");
  if (std::strncmp(message, "FOUL (", 6) == 0) {
    const char* bang = std::strstr(message, ")! ");
    if (!bang || std::sscanf(bang + 3, "%d", &value) != 1) return false;
    *player = striker ^ 1;
    *points = value;
    return true;
  }
  if (plus) {
    if (std::sscanf(plus + 2, "%d", &value) != 1) return false;
    *player = striker;
    *points = value;
    return true;
  }
  if (std::strstr(message, " missed - ")) {
    *player = striker;
    *points = 0;
    return true;
  }
  return false;
}

void checkTable(const std::string& where) {
  for (int i = 0; i < kBallCount; ++i) {
    const Ball& b = game.balls[i];
    if (!b.onTable) continue;
    ASSERT_TRUE(std::isfinite(b.x) && std::isfinite(b.y)) << where << " ball " << i;
    ASSERT_TRUE(b.x >= kBallMinX && b.x <= kBallMaxX && b.y >= kBallMinY && b.y <= kBallMaxY)
        << where << " ball " << i << " at " << b.x << ", " << b.y;
    for (int j = i + 1; j < kBallCount; ++j) {
      const Ball& c = game.balls[j];
      if (!c.onTable) continue;
      float dx = c.x - b.x;
      float dy = c.y - b.y;
      ASSERT_GE(std::sqrt(dx * dx + dy * dy), 14.0f - 1e-3f)
          << where << " balls " << i << " and " << j << " overlap";
    }
  }
  ASSERT_NE(std::memchr(game.message, 0, kMessageSize), nullptr) << where;
}

void playFrame(int level0, int level1, SoakTotals& totals, int& redsPotted) {
  for (int shot = 0; shot < kMaxShotsPerFrame; ++shot) {
    // Wait for the computer to strike.
    int updates = 0;
    while (game.state != Rolling) {
      ASSERT_NE(game.state, FrameOver);
      updateGame(kFrameTimeCap);
      ASSERT_LT(++updates, 400) << "the computer never struck";
    }
    const int striker = game.currentPlayer;
    const int scores[2] = {game.score[0], game.score[1]};
    updates = 0;
    while (game.state == Rolling) {
      updateGame(kFrameTimeCap);
      ASSERT_LT(++updates, kMaxUpdatesPerShot) << "a shot never ended";
    }
    ++totals.shots;
    for (int k = 0; k < game.shot.pottedCount; ++k) {
      if (game.shot.potted[k] <= 15) ++redsPotted;
    }
    const std::string where = std::string("levels ") + std::to_string(level0) + "/" +
                              std::to_string(level1) + " shot " + std::to_string(totals.shots) +
                              ": " + game.message;
    int redsOnTable = 0;
    for (int i = 1; i <= 15; ++i) redsOnTable += game.balls[i].onTable ? 1 : 0;
    ASSERT_EQ(redsOnTable + redsPotted, 15) << where;
    ASSERT_EQ(redsOnTable, game.redsLeft) << where;

    int player = 0, points = 0;
    const bool decided = std::strncmp(game.message, "Frame over", 10) == 0 ||
                         std::strncmp(game.message, "Scores level", 12) == 0;
    if (decided) {
      int gained0 = game.score[0] - scores[0];
      int gained1 = game.score[1] - scores[1];
      ASSERT_TRUE((gained0 == 7 && gained1 == 0) || (gained0 == 0 && gained1 == 7)) << where;
    } else {
      ASSERT_TRUE(announcedPoints(game.message, striker, &player, &points)) << where;
      ASSERT_EQ(game.score[player] - scores[player], points) << where;
      ASSERT_EQ(game.score[player ^ 1], scores[player ^ 1]) << where;
    }
    checkTable(where);
    if (game.state == FrameOver) {
      ++totals.frames;
      return;
    }
  }
  FAIL() << "a frame never ended";
}

TEST(Soak, ComputersPlayConsistentFramesAtEveryPairOfLevels) {
  resetGlobals();
  headless::reset();
  SoakTotals totals;
  for (int level0 = 1; level0 <= 3; ++level0) {
    for (int level1 = 1; level1 <= 3; ++level1) {
      startMatch(level1);
      game.playerLevel[0] = level0;
      for (int frame = 0; frame < kFramesPerPairing; ++frame) {
        int redsPotted = 0;
        playFrame(level0, level1, totals, redsPotted);
        if (HasFatalFailure()) return;
        onKeyDown(Key::Enter, true);  // next frame, the other player breaks
        ASSERT_EQ(game.state, BallInHand);
      }
    }
  }
  RecordProperty("frames", totals.frames);
  RecordProperty("shots", totals.shots);
  std::printf("soak: %d frames, %d shots\n", totals.frames, totals.shots);
  EXPECT_EQ(totals.frames, 9 * kFramesPerPairing);
}

}  // namespace

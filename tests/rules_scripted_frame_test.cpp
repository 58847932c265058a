// A whole two-player frame through the real strike, physics and referee.
// A scripted player sets up each shot by hand (a straight pot into a pocket,
// now and then an in-off, a wrong ball or a soft touch), the main loop's
// frame update rolls it to rest and judges it, and the scores are audited
// shot by shot against what the referee announced.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/game.h"
#include "platform/headless/headless.h"
#include "state/float_math.h"

namespace {

constexpr float kClearance = 16.0f;  // px kept between a planned path and any other ball
constexpr int kMaxShots = 400;
constexpr int kMaxFramesPerShot = 1000;  // 50 s of game frames; the shot clock stops at 30 s

enum class Kind { Pot, InOff, WrongBall, Soft };

float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax;
  const float dy = by - ay;
  float t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  const float ex = ax + t * dx - px;
  const float ey = ay + t * dy - py;
  return std::sqrt(ex * ex + ey * ey);
}

bool inBounds(float x, float y) {
  return x >= kBallMinX && x <= kBallMaxX && y >= kBallMinY && y <= kBallMaxY;
}

// No ball on the table but the cue ball and `target` within reach of the
// path from (ax, ay) to (bx, by).
bool pathClear(float ax, float ay, float bx, float by, int target) {
  for (int id = 1; id < kBallCount; ++id) {
    if (id == target || !game.balls[id].onTable) continue;
    const float d = segmentDistance(game.balls[id].x, game.balls[id].y, ax, ay, bx, by);
    if (d < 2.0f * kBallRadius + kClearance) return false;
  }
  return true;
}

void place(int id, float x, float y) {
  game.balls[id].x = x;
  game.balls[id].y = y;
  game.balls[id].vx = 0.0f;
  game.balls[id].vy = 0.0f;
  game.balls[id].onTable = 1;
}

// Lines up `target` in front of a pocket with the cue ball behind it (or,
// with target -1, the cue ball alone in front of a pocket). False when every
// pocket's path is blocked.
bool lineUp(int target, int shot) {
  for (int j = 0; j < kPocketCount; ++j) {
    const Pocket& p = kPockets[(shot + j) % kPocketCount];
    for (float d : {45.0f, 70.0f}) {
      const float back = target < 0 ? 0.0f : 70.0f;
      const float tx = p.x - d * p.dirX;
      const float ty = p.y - d * p.dirY;
      const float cx = p.x - (d + back) * p.dirX;
      const float cy = p.y - (d + back) * p.dirY;
      if (!inBounds(tx, ty) || !inBounds(cx, cy)) continue;
      if (!pathClear(cx, cy, p.x, p.y, target)) continue;
      if (target >= 0) place(target, tx, ty);
      place(kCueBall, cx, cy);
      game.aimAngle = gameAtan2(p.y - cy, p.x - cx);
      return true;
    }
  }
  return false;
}

int ballOnFor(int shot) {
  if (game.redsLeft > 0 && game.colourOn == 0) {
    for (int id = 1; id <= 15; ++id) {
      if (game.balls[id].onTable) return id;
    }
  }
  if (game.colourOn != 0) return kBlackBall - shot % 3;  // black, pink or blue after a red
  return kFirstColour + game.colourIndex;
}

int wrongBallFor() {
  if (game.redsLeft > 0 && game.colourOn == 0) return 19;
  if (game.colourOn != 0) {
    for (int id = 1; id <= 15; ++id) {
      if (game.balls[id].onTable) return id;
    }
    return -1;
  }
  const int next = kFirstColour + game.colourIndex + 1;
  return next <= kBlackBall ? next : -1;
}

Kind kindFor(int shot) {
  if (shot % 7 == 3) return Kind::InOff;
  if (shot % 7 == 5) return Kind::WrongBall;
  if (shot % 11 == 9) return Kind::Soft;
  return Kind::Pot;
}

// Sets up and plays one shot; false if no path could be found.
bool playScripted(int shot) {
  Kind kind = kindFor(shot);
  int target = ballOnFor(shot);
  if (kind == Kind::WrongBall) {
    const int wrong = wrongBallFor();
    if (wrong < 0) {
      kind = Kind::Pot;
    } else {
      target = wrong;
    }
  }
  const bool ok = lineUp(kind == Kind::InOff ? -1 : target, shot);
  if (!ok) return false;
  game.state = Aiming;
  const float power = kind == Kind::Soft ? 0.06f : (kind == Kind::InOff ? 0.25f : 0.35f);
  strikeCue(game, rng, power);
  return true;
}

int count(const char* text, const char* format, int* value) {
  return std::sscanf(text, format, value);
}

struct ScriptedFrame : ::testing::Test {
  void SetUp() override {
    resetGlobals();
    headless::reset();
  }
};

TEST_F(ScriptedFrame, ScoresAddUpToPotsAndAnnouncedFouls) {
  startMatch(0);
  int potPoints = 0;
  int foulPoints = 0;
  int pots = 0;
  int fouls = 0;
  int misses = 0;
  int shots = 0;

  for (; shots < kMaxShots && game.state != FrameOver; ++shots) {
    SCOPED_TRACE("shot " + std::to_string(shots) + ": " + game.message);
    const int striker = game.currentPlayer;
    const int other = striker ^ 1;
    const int before[2] = {game.score[0], game.score[1]};
    ASSERT_TRUE(playScripted(shots)) << "no clear path for the scripted shot";
    for (int f = 0; f < kMaxFramesPerShot && game.state == Rolling; ++f) updateGame(kFrameTimeCap);
    ASSERT_NE(game.state, Rolling) << "the shot never came to rest";

    const int gained = game.score[striker] - before[striker];
    const int conceded = game.score[other] - before[other];
    if (game.messageIsFoul == 0) {
      int value = 0;
      for (int k = 0; k < game.shot.pottedCount; ++k) value += ballValue(game.shot.potted[k]);
      EXPECT_EQ(gained, value) << "a fair shot scores what went down";
      EXPECT_EQ(conceded, 0);
      int announced = 0;
      const char* plus = std::strstr(game.message, "(+");
      if (plus != nullptr) {
        ASSERT_EQ(count(plus, "(+%d)", &announced), 1);
        EXPECT_EQ(announced, value);
      } else if (std::strstr(game.message, " missed - ") != nullptr) {
        EXPECT_EQ(value, 0);
        ++misses;
      }
      potPoints += value;
      if (value > 0) ++pots;
    } else {
      // A foul on the final black gives way to the end-of-frame message; it
      // is always worth the black's 7.
      int announced = 7;
      if (std::strncmp(game.message, "FOUL (", 6) == 0) {
        const char* bang = std::strstr(game.message, ")! ");
        ASSERT_NE(bang, nullptr);
        ASSERT_EQ(count(bang, ")! %d points to", &announced), 1);
        char to[64];
        std::snprintf(to, sizeof to, "points to %s", playerDisplayName(game, other).text);
        EXPECT_NE(std::strstr(game.message, to), nullptr) << "the points go to the opponent";
      }
      EXPECT_EQ(conceded, announced);
      EXPECT_EQ(gained, 0);
      foulPoints += announced;
      ++fouls;
    }

    // The rule state always matches the balls on the table.
    int redsOnTable = 0;
    for (int id = 1; id <= 15; ++id) redsOnTable += game.balls[id].onTable ? 1 : 0;
    EXPECT_EQ(game.redsLeft, redsOnTable);
    if (game.state != FrameOver) {
      const bool colourPhase = game.redsLeft == 0 && game.colourOn == 0;
      for (int id = kFirstColour; id <= kBlackBall; ++id) {
        const bool expected = !colourPhase || id >= kFirstColour + game.colourIndex;
        EXPECT_EQ(game.balls[id].onTable != 0, expected) << "colour " << id;
      }
    }
  }

  ASSERT_EQ(game.state, FrameOver) << "the frame was not finished in " << kMaxShots << " shots";
  EXPECT_EQ(game.score[0] + game.score[1], potPoints + foulPoints);
  // The script reaches every kind of judgement.
  EXPECT_GT(pots, 0);
  EXPECT_GT(fouls, 0);
  EXPECT_GT(misses, 0);

  const int winner = game.winner;
  ASSERT_TRUE(winner == 0 || winner == 1);
  EXPECT_GT(game.score[winner], game.score[winner ^ 1]);
  EXPECT_EQ(game.framesWon[winner], 1);
  EXPECT_EQ(game.framesWon[winner ^ 1], 0);
  char expected[kMessageSize];
  std::snprintf(expected, sizeof expected, "Frame over - %s wins %d-%d", playerDisplayName(game, winner).text,
                game.score[winner], game.score[winner ^ 1]);
  EXPECT_STREQ(game.message, expected);
  std::printf("scripted frame: %d shots, %d-%d, pots %d (%d points), fouls %d (%d points), misses %d\n",
              shots, game.score[0], game.score[1], pots, potPoints, fouls, foulPoints, misses);
}

}  // namespace

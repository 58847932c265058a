// The cue strike (speed, spin, miscue, shot record) and the re-spotting of
// colours with its fallbacks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "app/game.h"
#include "test_support.h"
#include "state/float_math.h"

namespace {

struct StrikeTest : ::testing::Test {
  void SetUp() override {
    resetGlobals();
    game.state = Aiming;
    game.balls[0] = Ball{300.0f, 375.0f, 0.0f, 0.0f, 1, 0.0f, 0.0f};
  }
};

TEST_F(StrikeTest, PowerGivesSpeedBetween60And1500) {
  struct Case {
    float power, speed;
  };
  const Case cases[] = {{-0.5f, 60.0f}, {0.0f, 60.0f}, {0.04f, 117.6f}, {0.5f, 780.0f},
                        {1.0f, 1500.0f}, {3.0f, 1500.0f}};
  for (const Case& c : cases) {
    SetUp();
    strikeCue(game, rng, c.power);
    EXPECT_NEAR(game.balls[0].vx, c.speed, 0.001f) << "power " << c.power;
    EXPECT_EQ(game.balls[0].vy, 0.0f);
  }
}

TEST_F(StrikeTest, DirectionFollowsTheAimAngle) {
  game.aimAngle = 1.5707964f;
  strikeCue(game, rng, 0.0f);
  EXPECT_NEAR(game.balls[0].vx, 0.0f, 1e-4f);
  EXPECT_NEAR(game.balls[0].vy, 60.0f, 1e-4f) << "pi/2 points down the screen";
}

TEST_F(StrikeTest, SpinScalesWithSpeed) {
  game.spinTop = 0.95f;
  strikeCue(game, rng, 1.0f);
  EXPECT_FLOAT_EQ(game.balls[0].topSpin, 855.0f);
  EXPECT_EQ(game.balls[0].sideSpin, 0.0f);
  SetUp();
  game.spinSide = 0.95f;
  strikeCue(game, rng, 1.0f);
  EXPECT_FLOAT_EQ(game.balls[0].sideSpin, 712.5f);
  SetUp();
  game.spinTop = -0.5f;
  strikeCue(game, rng, 1.0f);
  EXPECT_LT(game.balls[0].topSpin, 0.0f) << "screw";
}

TEST_F(StrikeTest, NoMiscueAtOrBelowTheThresholdAndNoDraw) {
  game.spinSide = 0.8f;
  game.aimAngle = 0.3f;
  strikeCue(game, rng, 0.5f);
  EXPECT_EQ(rng.state, kRngSeed);
  EXPECT_NEAR(gameAtan2(game.balls[0].vy, game.balls[0].vx), 0.3f, 1e-6f);
}

TEST_F(StrikeTest, MiscueDrawsOneOrTwoNumbersAndTurnsAtMost009) {
  int miscues = 0;
  for (int shot = 0; shot < 400; ++shot) {
    // What the strike should draw, worked out on a copy of the generator.
    Rng before = rng;
    float expected = 1.0f;
    bool miscue = rngUniform(rng) < 0.35f;
    if (miscue) expected = 1.0f + (0.95f - 0.8f) * ((rngUniform(rng) - 0.5f) * 2.0f) * 0.6f;
    Rng after = rng;
    rng = before;

    game.state = Aiming;
    game.spinTop = 0.95f;
    game.aimAngle = 1.0f;
    strikeCue(game, rng, 0.5f);
    float angle = gameAtan2(game.balls[0].vy, game.balls[0].vx);
    EXPECT_EQ(rng.state, after.state);
    EXPECT_NEAR(angle, expected, 1e-5f);
    EXPECT_LE(std::fabs(angle - 1.0f), 0.09f + 1e-5f);
    EXPECT_EQ(game.aimAngle, 1.0f) << "the aim itself is never changed";
    if (miscue) ++miscues;
  }
  EXPECT_GT(miscues, 100);
  EXPECT_LT(miscues, 180);
}

TEST_F(StrikeTest, PreparesTheShotRecordAndTheTurn) {
  game.shot.firstHit = 7;
  game.shot.pottedCount = 3;
  game.shot.cuePotted = 1;
  game.shot.elapsed = 4.0f;
  game.redsLeft = 9;
  game.colourOn = 1;
  game.colourIndex = 0;
  game.computerPower = 0.7f;
  static App before;
  std::memcpy(&before, &app, sizeof app);
  strikeCue(game, rng, 0.5f);
  EXPECT_EQ(game.shot.firstHit, -1);
  EXPECT_EQ(game.shot.pottedCount, 0);
  EXPECT_EQ(game.shot.cuePotted, 0);
  EXPECT_EQ(game.shot.elapsed, 0.0f);
  EXPECT_EQ(game.shot.redsBefore, 9);
  EXPECT_EQ(game.shot.colourOnBefore, 1);
  EXPECT_EQ(game.state, Rolling);
  EXPECT_EQ(game.soundStrike, 1);
  EXPECT_EQ(game.computerPower, 0.0f);
  EXPECT_EQ(std::memcmp(&app, &before, sizeof app), 0) << "the strike leaves the application alone";
}

struct RespotTest : ::testing::Test {
  void SetUp() override { resetGlobals(); }
  void put(int id, float x, float y) { test_support::put(game, id, x, y); }
  void expectAt(int id, float x, float y) {
    EXPECT_EQ(game.balls[id].onTable, 1);
    EXPECT_FLOAT_EQ(game.balls[id].x, x) << "ball " << id;
    EXPECT_FLOAT_EQ(game.balls[id].y, y) << "ball " << id;
  }
};

TEST_F(RespotTest, OwnSpotWhenFreeWithMotionCleared) {
  game.balls[19] = Ball{10.0f, 10.0f, 50.0f, -20.0f, 0, 3.0f, 4.0f};
  respotBall(game, rng, 19);
  expectAt(19, 550.0f, 375.0f);
  EXPECT_EQ(game.balls[19].vx, 0.0f);
  EXPECT_EQ(game.balls[19].sideSpin, 0.0f);
}

// The spot and placement tests and the re-spot work on the record they are
// given: a copy with the pink's spot taken is judged by its own balls while
// the live table is empty, and the live table is left alone.
TEST_F(RespotTest, ACopyIsJudgedAndRespottedByItsOwnBalls) {
  static Game copy;
  copy = game;
  test_support::put(copy, 3, 775.0f, 375.0f);
  test_support::put(copy, 4, 250.0f, 375.0f);
  EXPECT_FALSE(isSpotFree(copy, 775.0f, 375.0f, 20));
  EXPECT_TRUE(isSpotFree(game, 775.0f, 375.0f, 20)) << "the live table is empty";
  EXPECT_FALSE(isLegalCuePlace(copy, 250.0f, 375.0f));
  EXPECT_TRUE(isLegalCuePlace(game, 250.0f, 375.0f));
  respotBall(copy, rng, 20);
  EXPECT_EQ(copy.balls[20].x, kColourSpots[5].x) << "pink on the black's spot";
  EXPECT_EQ(copy.balls[20].y, kColourSpots[5].y);
  EXPECT_EQ(game.balls[20].onTable, 0) << "the live pink stays where it was";
}

TEST_F(RespotTest, TakenSpotsFallBackFromTheHighestValueDown) {
  // Pink's spot taken by a red; the spots from black downwards fill up.
  put(3, 775.0f, 375.0f);
  const int blockers[] = {4, 5, 6, 7, 8};
  const Spot order[] = {kColourSpots[5], kColourSpots[3], kColourSpots[2], kColourSpots[1],
                        kColourSpots[0]};
  for (int k = 0; k < 5; ++k) {
    respotBall(game, rng, 20);
    expectAt(20, order[k].x, order[k].y);
    put(blockers[k], order[k].x, order[k].y);
  }
}

TEST_F(RespotTest, BlackBlockedByTheCueBallGoesToThePinkSpot) {
  put(0, 918.0f, 380.0f);
  respotBall(game, rng, 21);
  expectAt(21, 775.0f, 375.0f);
  game.balls[0].onTable = 0;  // in hand: no longer blocks
  respotBall(game, rng, 21);
  expectAt(21, 918.0f, 375.0f);
}

TEST_F(RespotTest, AllSpotsTakenSearchesTheRowTowardsBaulk) {
  for (int k = 0; k < 6; ++k) put(1 + k, kColourSpots[k].x, kColourSpots[k].y);
  respotBall(game, rng, 21);
  expectAt(21, 903.0f, 375.0f);
}

TEST_F(RespotTest, RowBlockedTowardsBaulkSearchesTheOtherWay) {
  // Reds every 14 px along the yellow's row from the left limit to past its
  // spot, and every other colour on its own spot.
  for (int k = 0; k < 14; ++k) put(1 + k, 107.0f + 14.0f * k, 448.6f);
  for (int id = 17; id <= 21; ++id) put(id, kColourSpots[id - 16].x, kColourSpots[id - 16].y);
  respotBall(game, rng, 16);
  // The last red sits at x 289: the first point 14.3 clear of it.
  EXPECT_NEAR(game.balls[16].x, 303.85f, 0.001f);
  EXPECT_EQ(game.balls[16].y, 448.6f);
}

TEST_F(RespotTest, ASecondRespotSeesTheFirst) {
  respotBall(game, rng, 21);
  put(0, 775.0f, 370.0f);  // pink's spot taken
  respotBall(game, rng, 20);
  EXPECT_FALSE(game.balls[20].x == 918.0f && game.balls[20].y == 375.0f);
  expectAt(20, 550.0f, 375.0f);
}

}  // namespace

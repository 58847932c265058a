// The state update of one game frame: the fixed-step accumulator, the hand-
// off at rest, the human's power charge and arrow-key fine aim.
#include <gtest/gtest.h>

#include "app/game.h"
#include "platform/headless/headless.h"
#include "test_support.h"

namespace {

struct FrameUpdateTest : ::testing::Test {
  void SetUp() override {
    resetGlobals();
    headless::reset();
    app.view.inGame = true;
  }
  // A lone ball rolling across the open table: the shot is long enough that
  // no frame of these tests sees it stop.
  void startLongShot() {
    game.state = Rolling;
    game.balls[5] = Ball{200.0f, 375.0f, 1200.0f, 0.0f, 1, 0.0f, 0.0f};
  }
  int stepsRun() const { return static_cast<int>(game.shot.elapsed / kStep + 0.5f); }
};

TEST_F(FrameUpdateTest, AStallIsFedToTheGameAsAtMost005) {
  EXPECT_EQ(capFrameTime(0.2), 0.05f);
  EXPECT_EQ(capFrameTime(0.05), 0.05f);
  EXPECT_EQ(capFrameTime(0.016), 0.016f);
  startLongShot();
  updateGame(capFrameTime(0.2));
  // 24 steps are a hair more than 0.05 s in single precision: 23 run and
  // the rest waits for the next frame.
  EXPECT_EQ(stepsRun(), 23);
  EXPECT_NEAR(app.stepAccumulator, kStep, 1e-6f);
}

TEST_F(FrameUpdateTest, NoMoreThan40StepsAFrameAndOldDebtIsDropped) {
  startLongShot();
  app.stepAccumulator = 0.09f;
  updateGame(0.05f);
  EXPECT_EQ(stepsRun(), 40);
  EXPECT_NEAR(app.stepAccumulator, 0.14f - 40 * kStep, 1e-5f) << "kept: not above 0.1";
  app.stepAccumulator = 0.2f;
  game.shot.elapsed = 0.0f;
  updateGame(0.05f);
  EXPECT_EQ(stepsRun(), 40);
  EXPECT_EQ(app.stepAccumulator, 0.0f) << "more than 0.1 s behind: dropped";
}

TEST_F(FrameUpdateTest, RestInMidFrameEndsTheFrameStepsWithTheDebtCleared) {
  game.state = Rolling;
  game.balls[5] = Ball{500.0f, 375.0f, 8.0f, 0.0f, 1, 0.0f, 0.0f};
  game.soundFoul = 1;  // stands for a foul the referee raised
  updateGame(0.05f);
  EXPECT_LT(stepsRun(), 24);
  EXPECT_GE(stepsRun(), 1);
  EXPECT_EQ(app.stepAccumulator, 0.0f);
  EXPECT_TRUE(ballsAtRest(game));
  EXPECT_EQ(game.soundFoul, 0) << "the foul cue is consumed right after the judgement";
}

// Whatever moves the game on in a frame (the computer's strike, the
// judgement at rest) ends a charge and hands a fresh turn to whoever plays
// next; the strike and the referee themselves leave the application alone.
TEST_F(FrameUpdateTest, AShotStruckOrJudgedHandsAFreshTurn) {
  struct Case {
    const char* name;
    GameState state;
    ComputerPhase phase;
    float timer;  // s
    GameState after;
  };
  const Case cases[] = {
      {"the computer strikes", Aiming, BuildPower, 1.2f, Rolling},
      {"the shot is judged at rest", Rolling, BuildPower, 1.5f, Aiming},
  };
  for (const Case& c : cases) {
    SetUp();
    game.redsLeft = 15;
    game.currentPlayer = 1;
    game.playerLevel[1] = 2;
    test_support::put(game, kCueBall, 300.0f, 375.0f);
    test_support::put(game, 1, 600.0f, 375.0f);
    game.shot.firstHit = 1;
    game.state = c.state;
    app.computer.computerPhase = c.phase;
    app.computer.computerTimer = c.timer;
    app.computer.plannedPower = 0.5f;
    app.view.charging = true;
    updateGame(0.02f);
    EXPECT_EQ(game.state, c.after) << c.name;
    EXPECT_EQ(app.computer.computerPhase, Think) << c.name;
    EXPECT_EQ(app.computer.computerTimer, 0.0f) << c.name;
    EXPECT_FALSE(app.view.charging) << c.name;
  }
}

TEST_F(FrameUpdateTest, PowerChargesOverOneAndAHalfSeconds) {
  game.state = Aiming;
  app.view.charging = true;
  for (int i = 0; i < 15; ++i) updateGame(0.05f);
  EXPECT_NEAR(app.view.power, 0.5f, 1e-5f);
  for (int i = 0; i < 45; ++i) updateGame(0.05f);
  EXPECT_EQ(app.view.power, 1.0f);
}

TEST_F(FrameUpdateTest, ArrowKeysTurnTheCueAtTheModifierRate) {
  struct Case {
    const char* name;
    bool ctrl, shift, left, right;
    float turn;  // rad after one second
  };
  const Case cases[] = {
      {"left alone", false, false, true, false, -0.55f},
      {"right alone", false, false, false, true, 0.55f},
      {"left with shift", false, true, true, false, -0.09f},
      {"left with ctrl", true, false, true, false, -0.03f},
      {"ctrl wins over shift", true, true, true, false, -0.03f},
      {"left and right cancel", false, false, true, true, 0.0f},
  };
  for (const Case& c : cases) {
    SetUp();
    game.state = Aiming;
    headless::setKeyHeld(HeldKey::Ctrl, c.ctrl);
    headless::setKeyHeld(HeldKey::Shift, c.shift);
    headless::setKeyHeld(HeldKey::Left, c.left);
    headless::setKeyHeld(HeldKey::Right, c.right);
    for (int i = 0; i < 20; ++i) updateGame(0.05f);
    EXPECT_NEAR(game.aimAngle, c.turn, 1e-5f) << c.name;
  }
}

TEST_F(FrameUpdateTest, TheComputerToPlayIsNeverAimedByTheKeys) {
  game.state = Aiming;
  game.currentPlayer = 1;
  game.playerLevel[1] = 2;
  app.view.charging = true;
  headless::setKeyHeld(HeldKey::Left, true);
  updateGame(0.05f);
  EXPECT_EQ(game.aimAngle, 0.0f);
  EXPECT_EQ(app.view.power, 0.0f);
  EXPECT_FALSE(app.view.humanToAct);
}

TEST_F(FrameUpdateTest, HumanToActFollowsStateAndPlayer) {
  struct Case {
    GameState state;
    int level;
    bool toAct;
  };
  const Case cases[] = {{BallInHand, 0, true}, {Aiming, 0, true},      {FrameOver, 0, false},
                        {Idle, 0, false},      {BallInHand, 1, false}, {Aiming, 3, false}};
  for (const Case& c : cases) {
    SetUp();
    game.state = c.state;
    game.currentPlayer = 1;
    game.playerLevel[1] = c.level;
    updateGame(0.016f);
    EXPECT_EQ(app.view.humanToAct, c.toAct) << "state " << c.state << " level " << c.level;
  }
}

TEST_F(FrameUpdateTest, SoundCuesAreConsumedEveryFrame) {
  game.state = Aiming;
  game.soundStrike = 1;
  game.soundBallHit = 200.0f;
  game.soundCushionHit = 50.0f;
  game.soundPocket = 1;
  updateGame(0.016f);
  EXPECT_EQ(game.soundStrike, 0);
  EXPECT_EQ(game.soundBallHit, 0.0f);
  EXPECT_EQ(game.soundCushionHit, 0.0f);
  EXPECT_EQ(game.soundPocket, 0);
}

}  // namespace

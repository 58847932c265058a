// Ball motion: friction and stopping, cushions, collisions with spin,
// pockets, the shot clock and the rest test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "app/game.h"
#include "physics/testing.h"
#include "state/float_math.h"

namespace {

struct PhysicsTest : ::testing::Test {
  Game g;
  void SetUp() override {
    resetGlobals();
    std::memset(&g, 0, sizeof g);
    g.shot.firstHit = -1;
  }
  Ball& put(int id, float x, float y, float vx = 0.0f, float vy = 0.0f) {
    Ball& b = g.balls[id];
    b = Ball{x, y, vx, vy, 1, 0.0f, 0.0f};
    return b;
  }
};

// Rolls a lone ball as if the table had no end: the ball is put back on the
// same spot after every step, which changes nothing but its position.
struct OpenRoll {
  int steps;
  float distance;
};
OpenRoll rollOnOpenTable(Game& g, int id, float speed) {
  OpenRoll r = {0, 0.0f};
  g.balls[id] = Ball{550.0f, 375.0f, speed, 0.0f, 1, 0.0f, 0.0f};
  while (g.balls[id].vx != 0.0f) {
    stepPhysicsFresh(g);
    r.distance += g.balls[id].x - 550.0f;
    g.balls[id].x = 550.0f;
    ++r.steps;
  }
  return r;
}

TEST_F(PhysicsTest, FrictionStopsBallsAfterTheKnownDistances) {
  OpenRoll slow = rollOnOpenTable(g, 5, 60.0f);
  EXPECT_EQ(slow.steps, 217);
  EXPECT_NEAR(slow.distance, 14.4f, 0.1f);
  OpenRoll fast = rollOnOpenTable(g, 0, 1500.0f);
  EXPECT_EQ(fast.steps, 2931);
  EXPECT_NEAR(fast.distance, 3600.0f, 20.0f);
  // The closed form the computer's planner uses agrees with the steps to a
  // fraction of a percent (the discrete step stops a little late).
  float v = 1500.0f;
  float closed = (v - (115.0f / 0.22f) * gameLog(1.0f + 0.22f * v / 115.0f)) / 0.22f;
  EXPECT_NEAR(fast.distance, closed, 0.005f * closed);
}

TEST_F(PhysicsTest, ASlowBallStopsDeadInOneStep) {
  put(3, 550.0f, 375.0f, 5.24f, 0.0f);
  put(4, 550.0f, 300.0f, 5.25f, 0.0f);
  stepPhysicsFresh(g);
  EXPECT_EQ(g.balls[3].vx, 0.0f);
  EXPECT_GT(g.balls[4].vx, 0.0f);
}

// The speed a ball must have before a step to have speed v after friction.
float speedBeforeFriction(float v) { return v + (0.22f * v + 115.0f) * kStep; }

TEST_F(PhysicsTest, CushionRestitutionFallsWithImpactSpeed) {
  struct Case {
    float impact, out;
  };
  const Case cases[] = {{1000.0f, 700.0f}, {450.0f, 337.5f}};
  for (const Case& c : cases) {
    SetUp();
    put(7, 992.5f, 375.0f, speedBeforeFriction(c.impact), 0.0f);
    stepPhysicsFresh(g);
    EXPECT_EQ(g.balls[7].x, kBallMaxX);
    EXPECT_NEAR(g.soundCushionHit, c.impact, 0.02f);
    EXPECT_NEAR(g.balls[7].vx, -c.out, 0.02f);
  }
}

TEST_F(PhysicsTest, ABallPastACushionButLeavingIsOnlyClamped) {
  put(7, 100.0f, 375.0f, 300.0f, 40.0f);
  stepPhysicsFresh(g);
  EXPECT_EQ(g.balls[7].x, kBallMinX);
  EXPECT_GT(g.balls[7].vx, 0.0f);
  EXPECT_EQ(g.soundCushionHit, 0.0f);
}

TEST_F(PhysicsTest, SideSpinKicksTheCueBallAlongTheCushion) {
  Ball& cue = put(0, 400.0f, 157.5f, 0.0f, -speedBeforeFriction(400.0f));
  cue.sideSpin = 200.0f;
  stepPhysicsFresh(g);
  // Top cushion, normal (0, 1), tangent (-1, 0): positive side spin sends
  // the ball towards -x.
  EXPECT_NEAR(g.balls[0].vx, -0.35f * 200.0f * 0.9987508f, 0.01f);
  EXPECT_NEAR(g.balls[0].sideSpin, 0.35f * 200.0f * 0.9987508f, 0.01f);
}

// One step of the cue ball alone: its velocity and spin as the contact of
// the same step will see them.
Ball cueAfterRolling(const Game& g) {
  Game alone = g;
  for (int i = 1; i < kBallCount; ++i) alone.balls[i].onTable = 0;
  stepPhysicsFresh(alone);
  return alone.balls[0];
}

TEST_F(PhysicsTest, FullFaceHitWithAndWithoutTopSpin) {
  const float spins[] = {0.0f, 300.0f, -300.0f};
  for (float spin : spins) {
    SetUp();
    Ball& cue = put(0, 400.0f, 375.0f, 800.0f, 0.0f);
    cue.topSpin = spin;
    put(9, 413.0f, 375.0f);
    Ball rolled = cueAfterRolling(g);
    float u = rolled.vx;
    stepPhysicsFresh(g);
    EXPECT_EQ(g.shot.firstHit, 9);
    EXPECT_EQ(g.soundBallHit, u);
    EXPECT_EQ(g.balls[9].vx, 0.98f * u);
    EXPECT_NEAR(g.balls[0].vx, 0.02f * u + 0.55f * rolled.topSpin, 0.001f) << "spin " << spin;
    EXPECT_EQ(g.balls[0].topSpin, 0.1f * rolled.topSpin);
    EXPECT_NEAR(g.balls[9].x - g.balls[0].x, 14.0f, 0.0001f);
    if (spin > 0.0f) {
      EXPECT_GT(g.balls[0].vx, 0.02f * u) << "follow carries on";
    } else if (spin < 0.0f) {
      EXPECT_LT(g.balls[0].vx, 0.0f) << "screw draws back";
    }
  }
}

TEST_F(PhysicsTest, AGrazeWhileMovingAwayRecordsNoFirstHit) {
  put(0, 400.0f, 375.0f, -200.0f, 0.0f);
  put(9, 413.5f, 375.0f);
  stepPhysicsFresh(g);
  EXPECT_EQ(g.shot.firstHit, -1);
  EXPECT_EQ(g.balls[9].vx, 0.0f);
}

TEST_F(PhysicsTest, OverlappingBallsAtRestArePushedApartWithoutSpeed) {
  put(4, 600.0f, 375.0f);
  put(5, 606.0f, 375.0f);
  put(6, 300.0f, 300.0f);
  put(7, 300.0f, 300.0f);  // coincident: pushed apart along x
  stepPhysicsFresh(g);
  EXPECT_FLOAT_EQ(g.balls[5].x - g.balls[4].x, 14.0f);
  EXPECT_NEAR(g.balls[7].x - g.balls[6].x, 14.0f, 0.001f);
  EXPECT_LT(g.balls[6].x, 300.0f);
  EXPECT_TRUE(ballsAtRest(g));
  EXPECT_EQ(g.soundBallHit, 0.0f);
}

TEST_F(PhysicsTest, CapturesAreListedInAscendingIdWithinAStepAndInOrderAcross) {
  put(8, 550.0f, 150.0f);   // in the top middle pocket
  put(3, 1000.0f, 600.0f);  // in the bottom right pocket
  put(0, 99.0f, 149.0f);    // the cue ball, top left
  put(12, 550.0f, 200.0f, 0.0f, -1000.0f);
  stepPhysicsFresh(g);
  ASSERT_EQ(g.shot.pottedCount, 2);
  EXPECT_EQ(g.shot.potted[0], 3);
  EXPECT_EQ(g.shot.potted[1], 8);
  EXPECT_EQ(g.shot.cuePotted, 1);
  EXPECT_EQ(g.soundPocket, 1);
  for (int i = 0; i < 40 && g.balls[12].onTable; ++i) stepPhysicsFresh(g);
  ASSERT_EQ(g.shot.pottedCount, 3);
  EXPECT_EQ(g.shot.potted[2], 12);
  EXPECT_EQ(g.balls[12].vx, 0.0f);
  EXPECT_EQ(g.balls[12].vy, 0.0f);
}

TEST_F(PhysicsTest, ABallCrossingACushionInsideAPocketIsPottedNotRebounded) {
  put(14, 108.0f, 158.0f, -600.0f, -600.0f);
  stepPhysicsFresh(g);
  EXPECT_EQ(g.balls[14].onTable, 0);
  EXPECT_LT(g.balls[14].x, kBallMinX) << "kept where it was captured";
  EXPECT_EQ(g.soundCushionHit, 0.0f);
}

TEST_F(PhysicsTest, TheShotClockStopsEveryBallOnThe14401stStep) {
  // One memory throughout: it must notice the balls put down in between.
  StepMemory s{};
  for (int i = 0; i < 14400; ++i) advanceShot(g, s);
  EXPECT_LE(g.shot.elapsed, 30.0f);
  put(2, 550.0f, 375.0f, 300.0f, 100.0f);
  put(0, 300.0f, 375.0f, -300.0f, 0.0f);
  EXPECT_FALSE(ballsAtRest(g));
  advanceShot(g, s);
  EXPECT_GT(g.shot.elapsed, 30.0f);
  EXPECT_TRUE(ballsAtRest(g));
}

// The step's memory carries on through a pot: after every step its record
// of the balls is the balls, so the next step does not start it afresh
// (which would be exact, only slower). A colour and the cue ball go down
// while a red rolls on; the shot must still be the reference's.
TEST_F(PhysicsTest, APotDoesNotStartTheStepMemoryAfresh) {
  struct Setup {
    const char* name;
    int id;
    float x, y, vx, vy;
  };
  const Setup cases[] = {
      {"a colour in the top middle pocket", 5, 550.0f, 220.0f, 0.0f, -600.0f},
      {"the cue ball in the top left pocket", 0, 140.0f, 190.0f, -500.0f, -500.0f},
  };
  for (const Setup& c : cases) {
    SetUp();
    put(c.id, c.x, c.y, c.vx, c.vy);
    put(9, 400.0f, 450.0f, 300.0f, 0.0f);
    Game reference = g;
    StepMemory s{};
    for (int step = 0; step < 3000 && !ballsAtRest(reference); ++step) {
      stepPhysicsReference(reference);
      reference.shot.elapsed += kStep;
      advanceShot(g, s);
      ASSERT_EQ(std::memcmp(&reference, &g, sizeof g), 0) << c.name << ", step " << step;
      ASSERT_EQ(std::memcmp(s.after, g.balls, sizeof g.balls), 0) << c.name << ", step " << step;
    }
    EXPECT_EQ(g.balls[c.id].onTable, 0) << c.name;
    EXPECT_TRUE(ballsAtRest(g)) << c.name;
  }
}

TEST_F(PhysicsTest, BallsOffTheTableCountAsAtRest) {
  put(3, 550.0f, 375.0f, 100.0f, 0.0f).onTable = 0;
  EXPECT_TRUE(ballsAtRest(g));
  put(4, 550.0f, 300.0f, 0.0f, -0.0f);
  EXPECT_TRUE(ballsAtRest(g));
  g.balls[4].vy = 1e-30f;
  EXPECT_FALSE(ballsAtRest(g));
}

// The step skips checks it can show to be no-ops: it tests only pairs in
// contact after the motion, and those only among balls found near each
// other, until the balls have moved. Contacts that come about otherwise:
// one ball creeping onto another from beyond where its neighbours were
// looked for, and contacts made within a step by an earlier contact's push,
// both before and after the pushed ball's own turn. Each run must match the
// reference step byte for byte, step by step.
TEST_F(PhysicsTest, ContactsTheStepDoesNotSeeComingStillHappenAsInTheReference) {
  struct Setup {
    const char* name;
    int ids[3];
    float x[3], y[3], vx[3];
  };
  const Setup cases[] = {
      {"a slow ball creeps onto one 45 px away", {9, 10, 11}, {400, 445, 700}, {375, 375, 300},
       {150, 0, 0}},
      {"two slow balls close in from 31 px", {11, 12, 13}, {400, 431, 700}, {375, 375, 300},
       {100, -100, 0}},
      {"a push makes the next pair touch", {0, 1, 2}, {487, 500, 514.5f}, {375, 375, 375},
       {1000, 0, 0}},
      {"a push reaches a lower-numbered ball", {0, 8, 4}, {487, 500, 514.5f}, {375, 375, 375},
       {1000, 0, 0}},
  };
  for (const Setup& c : cases) {
    SetUp();
    for (int k = 0; k < 3; ++k) put(c.ids[k], c.x[k], c.y[k], c.vx[k]);
    Game reference = g;
    StepMemory s{};
    int step = 0;
    for (; step < 3000 && !ballsAtRest(reference); ++step) {
      stepPhysicsReference(reference);
      stepPhysics(g, s);
      ASSERT_EQ(std::memcmp(&reference, &g, sizeof g), 0) << c.name << ", step " << step;
    }
    EXPECT_GT(reference.soundBallHit, 0.0f) << c.name << ": the balls did meet";
    EXPECT_LT(step, 3000) << c.name;
  }
}

// Two balls rolling at each other head-on, 27 to 31 px apart when the
// step first looks for their neighbours: those that close to contact
// before either has moved far enough for a new look must already count as
// neighbours, or the step lets them pass through each other where the
// reference step makes them meet. Each run must match the reference step
// byte for byte, step by step.
TEST_F(PhysicsTest, MovingBallsJustInsideTheNeighbourReachMeetAsInTheReference) {
  struct Heading {
    const char* name;
    float dx, dy;  // unit direction of the first ball
  };
  const Heading headings[] = {{"along the table", 1.0f, 0.0f},
                              {"across it", 0.0f, 1.0f},
                              {"diagonally", 0.6f, 0.8f}};
  const float speeds[] = {120.0f, 400.0f, 1500.0f};  // px/s, each ball
  int met = 0, runs = 0;
  for (const Heading& h : headings) {
    for (float speed : speeds) {
      for (int tenths = 270; tenths <= 310; ++tenths) {
        const float gap = static_cast<float>(tenths) / 10.0f;  // centres, after the first step
        SetUp();
        // Apart by gap plus the first step's closing.
        const float half = 0.5f * gap + speed * kStep;
        put(3, 550.0f - half * h.dx, 375.0f - half * h.dy, speed * h.dx, speed * h.dy);
        put(9, 550.0f + half * h.dx, 375.0f + half * h.dy, -speed * h.dx, -speed * h.dy);
        Game reference = g;
        StepMemory s{};
        for (int step = 0; step < 3000 && !ballsAtRest(reference); ++step) {
          stepPhysicsReference(reference);
          stepPhysics(g, s);
          ASSERT_EQ(std::memcmp(&reference, &g, sizeof g), 0)
              << h.name << " at " << speed << " px/s, " << gap << " px apart, step " << step;
        }
        met += reference.soundBallHit > 0.0f;
        ++runs;
      }
    }
  }
  EXPECT_EQ(met, runs) << "every pair met";
}

}  // namespace

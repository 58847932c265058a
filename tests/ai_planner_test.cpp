// The computer's pot planner, the plain shot at the nearest ball and the
// roll-distance model they share.
#include <cmath>

#include "ai_fixture.h"
#include "state/float_math.h"

namespace {

constexpr float kPi = 3.14159265f;

using PlannerTest = AiTest;

TEST(RollModel, SpeedForDistanceInvertsRollDistance) {
  for (float d : {1.0f, 50.0f, 112.0f, 400.0f, 2000.0f}) {
    float v = speedForDistance(d);
    EXPECT_NEAR(rollDistance(v), d, 0.01f) << d;
  }
  EXPECT_NEAR(speedForDistance(112.0f), 177.0f, 1.0f);
  EXPECT_EQ(rollDistance(0.0f), 0.0f);
  // Out of reach: the bisection ends just under its upper bound.
  float far = speedForDistance(1e6f);
  EXPECT_LE(far, 3000.0f);
  EXPECT_GT(far, 2999.99f);
}

TEST_F(PlannerTest, LoneRedOnTheCornerDiagonal) {
  const float d = 70.710678f;  // 100 px along the diagonal
  put(3, kPockets[0].x + d, kPockets[0].y + d);
  ShotPlan plan = planShot(game, kPockets[0].x + 2.0f * d, kPockets[0].y + 2.0f * d);
  ASSERT_EQ(plan.found, 1);
  EXPECT_EQ(plan.ball, 3);
  EXPECT_EQ(plan.pocket, 0);
  EXPECT_NEAR(plan.score, 2.0f - 186.0f / 1300.0f, 1e-4f);
  EXPECT_NEAR(plan.score, 1.857f, 1e-3f);
  EXPECT_NEAR(plan.angle, -3.0f * kPi / 4.0f, 1e-4f);
  EXPECT_NEAR(plan.speed, 274.0f, 1.5f);
  // The cue ball's own record plays no part.
  put(0, 900.0f, 500.0f);
  ShotPlan again = planShot(game, kPockets[0].x + 2.0f * d, kPockets[0].y + 2.0f * d);
  EXPECT_EQ(again.speed, plan.speed);
  EXPECT_EQ(again.angle, plan.angle);
}

TEST_F(PlannerTest, NothingOnOrNothingOnTheTable) {
  ShotPlan plan = planShot(game, 300.0f, 375.0f);
  EXPECT_EQ(plan.found, 0);
  EXPECT_EQ(plan.score, -1e9f);
  // A pink is on the table, but only the yellow is on.
  colourOnly(16);
  put(20, 500.0f, 300.0f);
  EXPECT_EQ(planShot(game, 300.0f, 375.0f).found, 0);
}

// A red sent straight into a middle pocket from a direction at angle deg to
// the pocket's axis, with the cue ball straight behind it: only the entry
// angle decides whether that pocket is planned. (The corner limit of about
// 69 deg lies beyond what a ball on the table can reach: from the table a
// corner is never more than 45 deg off its diagonal.)
TEST_F(PlannerTest, EntryAngleLimits) {
  struct Case {
    const char* name;
    int pocket;
    float degFromAxis;
    bool planned;
  };
  const Case cases[] = {
      {"middle, 55 deg", 1, 55.0f, true},   {"middle, 58 deg", 1, 58.0f, false},
      {"middle, straight", 1, 0.0f, true},  {"other middle, -56 deg", 4, -56.0f, true},
      {"other middle, -57.5 deg", 4, -57.5f, false},
  };
  for (const Case& c : cases) {
    SetUp();
    const Pocket& p = kPockets[c.pocket];
    float axis = gameAtan2(p.dirY, p.dirX);
    float a = axis + c.degFromAxis * kPi / 180.0f;
    // The ball travels along (cos a, sin a) into the pocket.
    float bx = p.x - 120.0f * gameCos(a);
    float by = p.y - 120.0f * gameSin(a);
    put(2, bx, by);
    ShotPlan plan = planShot(game, bx - 80.0f * gameCos(a), by - 80.0f * gameSin(a));
    EXPECT_EQ(plan.found == 1 && plan.pocket == c.pocket, c.planned) << c.name;
  }
}

// The cue ball at an angle to the red's path into the top-left pocket; a
// blue closes the red's path to the bottom-left pocket, the only other pot.
TEST_F(PlannerTest, CutLimit) {
  struct Case {
    float cutDeg;
    bool planned;
  };
  const Case cases[] = {{0.0f, true}, {60.0f, true}, {77.0f, true}, {78.0f, false}};
  for (const Case& c : cases) {
    SetUp();
    const float d = 70.710678f;
    float bx = kPockets[0].x + 2.0f * d;
    float by = kPockets[0].y + 2.0f * d;
    put(4, bx, by);
    float ox = kPockets[3].x - bx, oy = kPockets[3].y - by;
    float ou = std::sqrt(ox * ox + oy * oy);
    put(19, bx + 40.0f * ox / ou, by + 40.0f * oy / ou);
    // Ghost ball 14 px behind the red; the cue ball 150 px from it, turned
    // by the cut angle about the ghost ball.
    float gx = bx + 14.0f * 0.70710678f;
    float gy = by + 14.0f * 0.70710678f;
    float a = kPi / 4.0f - c.cutDeg * kPi / 180.0f;
    ShotPlan plan = planShot(game, gx + 150.0f * gameCos(a), gy + 150.0f * gameSin(a));
    EXPECT_EQ(plan.found == 1 && plan.pocket == 0, c.planned) << c.cutDeg;
    if (plan.found && plan.pocket == 0) {
      float k = gameCos(c.cutDeg * kPi / 180.0f);
      EXPECT_NEAR(plan.score, 2.0f * k - (2.0f * 100.0f + 150.0f) / 1300.0f, 1e-3f);
    }
  }
}

// A red near the top cushion potted into the bottom-left corner: its ghost
// ball lies above it, and within 7 px of the cushion line it is out.
TEST_F(PlannerTest, GhostBallTooNearACushion) {
  struct Case {
    float redY;
    bool planned;
  };
  // The path's y component is about 0.97, so the ghost ball is 13.6 px up.
  const Case cases[] = {{175.0f, true}, {171.0f, true}, {170.0f, false}, {160.0f, false}};
  for (const Case& c : cases) {
    SetUp();
    put(6, 200.0f, c.redY);
    float ox = kPockets[3].x - 200.0f;
    float oy = kPockets[3].y - c.redY;
    float u = std::sqrt(ox * ox + oy * oy);
    float gy = c.redY - 14.0f * oy / u;
    // A blue closes the easier pot into the top-left corner.
    float tx = kPockets[0].x - 200.0f, ty = kPockets[0].y - c.redY;
    float tu = std::sqrt(tx * tx + ty * ty);
    put(19, 200.0f + 40.0f * tx / tu, c.redY + 40.0f * ty / tu);
    // The cue ball comes in along the top cushion: a cut of about 76 deg.
    ShotPlan plan = planShot(game, 400.0f, 158.0f);
    EXPECT_EQ(plan.found == 1 && plan.pocket == 3, c.planned) << c.redY << " ghost y " << gy;
    EXPECT_EQ(gy >= kBallMinY, c.planned) << "case must straddle the limit";
  }
}

TEST_F(PlannerTest, BlockedPaths) {
  const float d = 70.710678f;
  const float bx = kPockets[0].x + d, by = kPockets[0].y + d;
  const float cx = kPockets[0].x + 2.0f * d, cy = kPockets[0].y + 2.0f * d;
  struct Case {
    const char* name;
    float x, y;  // a blue
    bool planned;
  };
  // Perpendicular offsets from the diagonal: (1, -1)/sqrt2 per px.
  const float px = 0.70710678f, py = -0.70710678f;
  const Case cases[] = {
      {"on the cue ball's path", cx - 40.0f * 0.7071f, cy - 40.0f * 0.7071f, false},
      {"13.5 px beside the cue ball's path", cx - 40.0f * 0.7071f + 13.5f * px,
       cy - 40.0f * 0.7071f + 13.5f * py, false},
      {"14.2 px beside the cue ball's path", cx - 40.0f * 0.7071f + 14.2f * px,
       cy - 40.0f * 0.7071f + 14.2f * py, true},
      {"in the red's path to the pocket", bx - 50.0f * 0.7071f, by - 50.0f * 0.7071f, false},
      {"behind the cue ball", cx + 30.0f * 0.7071f, cy + 30.0f * 0.7071f, true},
  };
  for (const Case& c : cases) {
    SetUp();
    put(2, bx, by);
    put(19, c.x, c.y);
    ShotPlan plan = planShot(game, cx, cy);
    EXPECT_EQ(plan.found == 1 && plan.pocket == 0, c.planned) << c.name;
  }
}

// Two reds mirrored about the table's middle line, each with the same pot
// into its own top corner: the lower ball index wins the tie.
TEST_F(PlannerTest, EqualScoresKeepTheFirstFound) {
  const float cueX = 550.0f, cueY = 420.0f;
  for (int leftBall : {3, 9}) {
    SetUp();
    int rightBall = leftBall == 3 ? 9 : 3;
    put(leftBall, 550.0f - 250.5f, 300.25f);
    put(rightBall, 550.0f + 250.5f, 300.25f);
    ShotPlan plan = planShot(game, cueX, cueY);
    ASSERT_EQ(plan.found, 1);
    EXPECT_EQ(plan.ball, 3) << "left ball " << leftBall;
    // And the tie was real: the other ball alone scores the same.
    game.balls[3].onTable = 0;
    EXPECT_EQ(planShot(game, cueX, cueY).score, plan.score);
  }
}

TEST_F(PlannerTest, ColoursScoreByValue) {
  // Colour on: the black and the yellow in mirrored positions; the black's
  // bonus (0.28 against 0.08) wins although the yellow comes first.
  game.redsLeft = 3;
  game.colourOn = 1;
  put(16, 550.0f - 250.5f, 300.25f);
  put(21, 550.0f + 250.5f, 300.25f);
  ShotPlan plan = planShot(game, 550.0f, 420.0f);
  ASSERT_EQ(plan.found, 1);
  EXPECT_EQ(plan.ball, 21);
}

TEST_F(PlannerTest, NearestBall) {
  struct Case {
    const char* name;
    float blockerX;  // a colour on the line y = 375, 0 for none
    int expectBall;  // -1 no shot
  };
  // Cue ball (300, 375); red 5 at 100 px straight right, red 7 at 180 px up.
  const Case cases[] = {
      {"clear: the nearer red", 0.0f, 5},
      {"nearer red blocked, other clear within 400: the other", 350.0f, 7},
  };
  for (const Case& c : cases) {
    SetUp();
    put(0, 300.0f, 375.0f);
    put(5, 400.0f, 375.0f);
    put(7, 300.0f, 195.0f);
    if (c.blockerX > 0.0f) put(19, c.blockerX, 375.0f);
    ShotPlan s = nearestBallShot(game);
    EXPECT_EQ(s.found ? s.ball : -1, c.expectBall) << c.name;
  }
  // Straight right at 100 px: speed to roll 146.2 px.
  SetUp();
  put(0, 300.0f, 375.0f);
  put(5, 400.0f, 375.0f);
  ShotPlan s = nearestBallShot(game);
  EXPECT_EQ(s.angle, 0.0f);
  EXPECT_EQ(s.speed, speedForDistance(100.0f + 46.226067f));
  // Far away: the distance counts as 500 at most; close: at least 150 px/s.
  put(5, 980.0f, 375.0f);
  EXPECT_EQ(nearestBallShot(game).speed, speedForDistance(546.226067f));
  put(5, 315.0f, 375.0f);
  EXPECT_EQ(nearestBallShot(game).speed, 150.0f);
  // The nearest one blocked and the other more than 400 px further: no shot.
  SetUp();
  put(0, 300.0f, 375.0f);
  put(5, 400.0f, 375.0f);
  put(19, 350.0f, 375.0f);
  put(7, 990.0f, 590.0f);
  EXPECT_EQ(nearestBallShot(game).found, 0);
  // Equal distances: the lower index.
  SetUp();
  put(0, 300.0f, 375.0f);
  put(8, 300.0f, 475.0f);
  put(6, 300.0f, 275.0f);
  EXPECT_EQ(nearestBallShot(game).ball, 6);
  // Nothing on.
  colourOnly(17);
  EXPECT_EQ(nearestBallShot(game).found, 0);
}

}  // namespace

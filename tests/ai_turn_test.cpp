// The computer's turn: placing the cue ball, choosing the shot with the
// level error, turning the cue, building the power and striking.
#include <cmath>

#include "ai_fixture.h"
#include "state/float_math.h"

namespace {

constexpr float kPi = 3.14159265f;

// Draws numbers from a generator of its own, as the computer drew them.
struct Replay {
  Rng saved;
  explicit Replay(Rng r) : saved(r) {}
  float next() { return rngUniform(saved); }
  void skip(int n) {
    for (int k = 0; k < n; ++k) next();
  }
};

// The number of rngNext calls that take `from` to `to` (at most limit).
int drawsBetween(Rng from, Rng to, int limit = 100000) {
  int n = 0;
  while (from.state != to.state && n < limit) {
    rngNext(from);
    ++n;
  }
  return n;
}

// The seventy points of the D the placement samples from generator state
// `from`, in the order drawn.
struct DSamples {
  float x[70], y[70];
  explicit DSamples(Rng from) {
    Replay r(from);
    for (int n = 0; n < 70; ++n) {
      float a = r.next(), b = r.next();
      float rad = 65.6f * std::sqrt(a), th = kPi / 2.0f + kPi * b;
      x[n] = 285.85f + rad * gameCos(th);
      y[n] = 375.0f + rad * gameSin(th);
    }
  }
};

struct TurnTest : AiTest {
  // A lone red on the top-left diagonal with the cue ball behind it: the
  // planner's worked example.
  void plannedPot() {
    const float d = 70.710678f;
    put(3, kPockets[0].x + d, kPockets[0].y + d);
    put(0, kPockets[0].x + 2.0f * d, kPockets[0].y + 2.0f * d);
  }
  // A generator state whose next draw is below (or not below) 0.15.
  static Rng stateWithFirstDraw(bool below) {
    Rng r = {kRngSeed};
    for (;;) {
      const Rng found = r;
      if ((rngUniform(r) < kEasySetAside) == below) return found;
    }
  }
};

TEST(Levels, OutOfRangeLevelsPlayAsMediumOrHard) {
  const int levels[] = {-3, 0, 1, 2, 3, 4, 99};
  const int expected[] = {2, 2, 1, 2, 3, 3, 3};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(computerLevel(levels[k]), expected[k]) << levels[k];
}

TEST_F(TurnTest, ErrorDrawsTwelveNumbersInOrder) {
  for (int level : {1, 2, 3}) {
    SetUp();
    game.playerLevel[1] = level;
    game.aimAngle = 0.3f;
    rng.state = 0x9E3779B97F4A7C15ull;
    Replay r(rng);
    aimComputerShot(game, computer, rng, 1.0f, 600.0f, 1.0f);
    float u[12];
    for (float& v : u) v = r.next();
    EXPECT_EQ(rng.state, r.saved.state) << "exactly twelve numbers";
    float g1 = (u[0] + u[1] + u[2] + u[3] + u[4] + u[5] - 3.0f) * 1.4142f;
    float g2 = (u[6] + u[7] + u[8] + u[9] + u[10] + u[11] - 3.0f) * 1.4142f;
    EXPECT_EQ(computer.plannedAngle, 1.0f + (((kAimErrorDeg[level - 1] * 1.0f) * g1) * kPi) / 180.0f);
    EXPECT_EQ(computer.plannedPower, (600.0f * (1.0f + kPowerError[level - 1] * g2) - 60.0f) / 1440.0f);
    EXPECT_EQ(computer.aimStartAngle, 0.3f);
    EXPECT_EQ(computer.aimTurn, computer.plannedAngle - 0.3f);
    EXPECT_EQ(computer.computerPhase, TurnCue);
    EXPECT_EQ(computer.computerTimer, 0.0f);
  }
}

TEST_F(TurnTest, ErrorScaleHalvesTheAimErrorOnly) {
  rng.state = 12345;
  aimComputerShot(game, computer, rng, 1.0f, 600.0f, 1.0f);
  const float fullAngle = computer.plannedAngle, fullPower = computer.plannedPower;
  rng.state = 12345;
  aimComputerShot(game, computer, rng, 1.0f, 600.0f, 0.5f);
  EXPECT_NEAR(computer.plannedAngle - 1.0f, (fullAngle - 1.0f) * 0.5f, 1e-6f);
  EXPECT_EQ(computer.plannedPower, fullPower);
}

TEST_F(TurnTest, PlannedPowerStaysWithinTheStrikeRange) {
  for (uint64_t seed = 1; seed < 200; ++seed) {
    rng.state = seed * 0x2545F4914F6CDD1Dull;
    aimComputerShot(game, computer, rng, 0.0f, 60.0f, 1.0f);
    EXPECT_GE(computer.plannedPower, 0.04f);
    aimComputerShot(game, computer, rng, 0.0f, 1500.0f, 1.0f);
    EXPECT_LE(computer.plannedPower, 1.0f);
  }
}

TEST_F(TurnTest, TheCueTurnsTheShorterWay) {
  game.playerLevel[1] = 3;
  game.aimAngle = 0.0f;
  rng.state = 777;
  aimComputerShot(game, computer, rng, 350.0f * kPi / 180.0f, 600.0f, 1.0f);
  // 350 deg clockwise is 10 deg anticlockwise (give or take the aim error).
  EXPECT_NEAR(computer.aimTurn, -10.0f * kPi / 180.0f, 0.02f);
  EXPECT_NEAR(computer.plannedAngle - computer.aimTurn, 2.0f * kPi, 1e-5f);
  computerTurn(game, computer, rng, 0.4f);
  EXPECT_LT(game.aimAngle, 0.0f);
  EXPECT_NEAR(game.aimAngle, computer.aimTurn * 0.5f, 1e-6f);
  // And from the other side: -350 deg is +10 deg.
  game.aimAngle = 0.0f;
  aimComputerShot(game, computer, rng, -350.0f * kPi / 180.0f, 600.0f, 1.0f);
  EXPECT_NEAR(computer.aimTurn, 10.0f * kPi / 180.0f, 0.02f);
}

// Think 0.7 s, turn 0.8 s, build 0.95 s, then the strike; each wait ends on
// the first frame past its threshold.
TEST_F(TurnTest, ThinkTurnBuildAndStrike) {
  plannedPot();
  game.aimAngle = 0.0f;
  game.spinSide = 0.4f;
  game.spinTop = -0.6f;
  computerTurn(game, computer, rng, 0.7f);
  EXPECT_EQ(computer.computerPhase, Think) << "0.7 s is not past the wait";
  computerTurn(game, computer, rng, 0.01f);
  ASSERT_EQ(computer.computerPhase, TurnCue);
  const float start = computer.aimStartAngle, turn = computer.aimTurn;
  EXPECT_EQ(start, 0.0f);
  EXPECT_EQ(game.aimAngle, 0.0f) << "the turn starts on the next frame";

  computerTurn(game, computer, rng, 0.2f);  // s = 0.25: smoothstep 0.15625
  EXPECT_NEAR(game.aimAngle, start + turn * 0.15625f, 1e-6f);
  computerTurn(game, computer, rng, 0.2f);  // s = 0.5
  EXPECT_NEAR(game.aimAngle, start + turn * 0.5f, 1e-6f);
  computerTurn(game, computer, rng, 0.39f);
  EXPECT_EQ(computer.computerPhase, TurnCue);
  computerTurn(game, computer, rng, 0.02f);  // s reaches 1
  EXPECT_NEAR(game.aimAngle, start + turn, 1e-6f);
  ASSERT_EQ(computer.computerPhase, BuildPower);
  EXPECT_EQ(computer.computerTimer, 0.0f);
  EXPECT_EQ(game.computerPower, 0.0f);

  computerTurn(game, computer, rng, 0.4f);
  EXPECT_NEAR(game.computerPower, 0.5f * computer.plannedPower, 1e-6f);
  computerTurn(game, computer, rng, 0.4f);
  EXPECT_EQ(game.computerPower, computer.plannedPower) << "full from 0.8 s on";
  computerTurn(game, computer, rng, 0.14f);
  EXPECT_EQ(game.state, Aiming) << "0.94 s: not yet";
  EXPECT_EQ(game.computerPower, computer.plannedPower);
  const float power = computer.plannedPower, angle = computer.plannedAngle;
  computerTurn(game, computer, rng, 0.02f);
  ASSERT_EQ(game.state, Rolling);
  EXPECT_EQ(game.aimAngle, angle);
  float speed = 60.0f + 1440.0f * power;
  EXPECT_EQ(game.balls[0].vx, speed * gameCos(angle));
  EXPECT_EQ(game.balls[0].vy, speed * gameSin(angle));
  EXPECT_EQ(game.balls[0].topSpin, 0.0f);
  EXPECT_EQ(game.balls[0].sideSpin, 0.0f);
  EXPECT_EQ(game.spinSide, 0.4f) << "the human's spin setting survives";
  EXPECT_EQ(game.spinTop, -0.6f);
  EXPECT_EQ(game.computerPower, 0.0f);
  EXPECT_EQ(computer.computerPhase, Think);
}

TEST_F(TurnTest, AnUnchangedAimStillTurnsForTheFullTime) {
  game.aimAngle = 1.25f;
  computer.computerPhase = TurnCue;
  computer.aimStartAngle = 1.25f;
  computer.aimTurn = 0.0f;
  computer.plannedAngle = 1.25f;
  computer.plannedPower = 0.5f;
  computerTurn(game, computer, rng, 0.79f);
  EXPECT_EQ(computer.computerPhase, TurnCue);
  EXPECT_EQ(game.aimAngle, 1.25f);
  computerTurn(game, computer, rng, 0.02f);
  EXPECT_EQ(computer.computerPhase, BuildPower);
}

TEST_F(TurnTest, SlowFramesStretchTheAnimation) {
  // At the 0.05 s cap the turn takes 16 frames and the build-up 19 or 20.
  game.aimAngle = 0.0f;
  computer.computerPhase = TurnCue;
  computer.aimTurn = 1.0f;
  computer.plannedAngle = 1.0f;
  computer.plannedPower = 0.5f;
  put(0, 300.0f, 375.0f);
  int turnFrames = 0, buildFrames = 0;
  while (computer.computerPhase == TurnCue) {
    computerTurn(game, computer, rng, 0.05f);
    ++turnFrames;
  }
  while (game.state == Aiming) {
    computerTurn(game, computer, rng, 0.05f);
    ++buildFrames;
  }
  EXPECT_EQ(turnFrames, 16);
  // The strike comes on the first frame whose summed time passes 0.95 s.
  int expected = 0;
  for (float t = 0.0f; !(t > 0.95f); t += 0.05f) ++expected;
  EXPECT_EQ(buildFrames, expected);
  EXPECT_GE(expected, 19);
}

TEST_F(TurnTest, EasySetsThePlannedPotAsideWithOneExtraDraw) {
  struct Case {
    int level;
    bool firstDrawBelow;
    int draws;
    bool plannerShot;
  };
  const Case cases[] = {{2, true, 12, true},   {3, true, 12, true},
                        {1, false, 13, true},  {1, true, 13, false}};
  for (const Case& c : cases) {
    SetUp();
    plannedPot();
    game.playerLevel[1] = c.level;
    const Rng before = stateWithFirstDraw(c.firstDrawBelow);
    rng = before;
    const ShotPlan plan = planShot(game, game.balls[0].x, game.balls[0].y);
    const ShotPlan nearest = nearestBallShot(game);
    chooseComputerShot(game, computer, rng);
    EXPECT_EQ(drawsBetween(before, rng), c.draws) << "level " << c.level;
    // Replay the error draws on the shot that should have been chosen.
    Replay r(before);
    if (c.level == 1) r.skip(1);
    const Rng errorStart = r.saved;
    const float plannedAngle = computer.plannedAngle, plannedPower = computer.plannedPower;
    rng = errorStart;
    const ShotPlan& expect = c.plannerShot ? plan : nearest;
    aimComputerShot(game, computer, rng, expect.angle, expect.speed, c.plannerShot ? 1.0f : 0.5f);
    EXPECT_EQ(plannedAngle, computer.plannedAngle) << "level " << c.level;
    EXPECT_EQ(plannedPower, computer.plannedPower) << "level " << c.level;
  }
}

TEST_F(TurnTest, SnookeredEverywhereFallsBackToARandomAngleAt500) {
  snookeredRed(700.0f, 375.0f);
  put(0, 300.0f, 375.0f);
  ASSERT_EQ(planShot(game, 300.0f, 375.0f).found, 0);
  ASSERT_EQ(nearestBallShot(game).found, 0);
  rng.state = 0x1234567887654321ull;
  const Rng before = rng;
  chooseComputerShot(game, computer, rng);
  EXPECT_EQ(drawsBetween(before, rng), 1 + 2 * 90 + 12);
  Replay r(before);
  const float fallback = 6.2831853f * r.next();
  r.skip(180);
  const float plannedAngle = computer.plannedAngle, plannedPower = computer.plannedPower;
  rng = r.saved;
  aimComputerShot(game, computer, rng, fallback, 500.0f, 0.5f);
  EXPECT_EQ(plannedAngle, computer.plannedAngle);
  EXPECT_EQ(plannedPower, computer.plannedPower);
  EXPECT_EQ(game.state, Aiming) << "the live record is untouched by the look-ahead";
  EXPECT_EQ(game.balls[0].vx, 0.0f);
}

TEST_F(TurnTest, ThePlacementWaitsThenPutsTheCueBallInTheD) {
  game.state = BallInHand;
  game.balls[0].onTable = 0;
  game.balls[0].topSpin = 3.0f;  // placement leaves the spin fields alone
  put(5, 600.0f, 300.0f);
  put(17, kColourSpots[1].x, kColourSpots[1].y);
  computerTurn(game, computer, rng, 0.9f);
  EXPECT_EQ(game.state, BallInHand);
  const Rng before = rng;
  computerTurn(game, computer, rng, 0.01f);
  ASSERT_EQ(game.state, Aiming);
  EXPECT_EQ(drawsBetween(before, rng), 140);
  const Ball& cue = game.balls[0];
  EXPECT_TRUE(isLegalCuePlace(game, cue.x, cue.y));
  EXPECT_EQ(cue.onTable, 1);
  EXPECT_EQ(cue.vx, 0.0f);
  EXPECT_EQ(cue.topSpin, 3.0f);
  EXPECT_EQ(game.aimAngle, gameAtan2(375.0f - cue.y, 802.0f - cue.x));
  EXPECT_EQ(computer.computerPhase, Think);
  EXPECT_EQ(computer.computerTimer, 0.0f);

  // No legal sample point scores better than the one chosen.
  const float chosen = planShot(game, cue.x, cue.y).found ? planShot(game, cue.x, cue.y).score : -5.0f;
  const DSamples points(before);
  for (int n = 0; n < 70; ++n) {
    const float x = points.x[n], y = points.y[n];
    if (!isLegalCuePlace(game, x, y)) continue;
    ShotPlan p = planShot(game, x, y);
    EXPECT_LE(p.found ? p.score : -5.0f, chosen);
  }
  EXPECT_GT(chosen, -5.0f) << "a pot on the red is on from the D";
}

TEST_F(TurnTest, WhenEveryPointIsCoveredTheLastResortPositionIsUsed) {
  // Balls over each of the seventy sample points (greedy cover, centred on
  // sample points) and one within 14.3 of the first fallback (265.85, 375).
  rng.state = 0xC0FFEEull;
  const DSamples points(rng);
  const float* px = points.x;
  const float* py = points.y;
  put(1, 265.85f, 375.0f);
  auto covered = [&](int n) { return !isLegalCuePlace(game, px[n], py[n]); };
  int id = 2;
  for (; id < kBallCount; ++id) {
    int best = -1, bestCount = 0;
    for (int c = 0; c < 70; ++c) {
      int count = 0;
      for (int n = 0; n < 70; ++n) {
        float dx = px[n] - px[c], dy = py[n] - py[c];
        if (!covered(n) && dx * dx + dy * dy < 190.0f) ++count;
      }
      if (count > bestCount) best = c, bestCount = count;
    }
    if (best < 0) break;
    put(id, px[best], py[best]);
  }
  for (int n = 0; n < 70; ++n) ASSERT_TRUE(covered(n)) << "the cover needs more balls";
  game.state = BallInHand;
  placeCueBallForComputer(game, rng);
  EXPECT_EQ(game.balls[0].x, 245.85f);
  EXPECT_EQ(game.balls[0].y, 375.0f);
  EXPECT_EQ(game.state, Aiming);
}

// When no place in the D offers a pot, every sampled place scores the
// same, and the first legal one drawn is where the ball goes; covering it
// moves the ball to the next.
TEST_F(TurnTest, EqualPlacementScoresKeepTheFirstPointDrawn) {
  rng.state = 0x5EED5EEDull;
  const Rng start = rng;
  const DSamples points(start);
  auto placeFrom = [&](int coverFirst) {
    SetUp();
    put(21, kColourSpots[5].x, kColourSpots[5].y);  // reds are on: no pot anywhere
    for (int k = 0; k < coverFirst; ++k) {
      int n = 0;
      while (!isLegalCuePlace(game, points.x[n], points.y[n])) ++n;
      put(kFirstColour + k, points.x[n], points.y[n]);  // a colour, not on either
    }
    for (int n = 0; n < 70; ++n) {
      if (isLegalCuePlace(game, points.x[n], points.y[n])) {
        EXPECT_EQ(planShot(game, points.x[n], points.y[n]).found, 0);
      }
    }
    rng = start;
    game.state = BallInHand;
    placeCueBallForComputer(game, rng);
  };
  for (int cover = 0; cover <= 2; ++cover) {
    SCOPED_TRACE(cover);
    placeFrom(cover);
    // The first point still legal with the cover in place.
    int expected = 0, legal = 0, last = -1;
    for (int n = 0; n < 70; ++n) {
      if (isLegalCuePlace(game, points.x[n], points.y[n])) {
        if (legal++ == 0) expected = n;
        last = n;
      }
    }
    ASSERT_GT(legal, 2);
    ASSERT_NE(expected, last);
    EXPECT_EQ(game.balls[0].x, points.x[expected]);
    EXPECT_EQ(game.balls[0].y, points.y[expected]);
  }
}

// The level error, measured as a player would see it: over many planned
// pots of one layout, the spread of the aim around the planned line (in
// degrees) and of the speed around the planned speed (as a fraction).
// Easy's set-aside pots, aimed with half the error, are left out.
TEST_F(TurnTest, AimAndPowerSpreadByLevel) {
  struct Case {
    const char* name;
    int level;
    float aimDeg;      // one standard deviation
    float powerShare;  // one standard deviation of the speed
  };
  const Case cases[] = {
      {"Easy", 1, 2.6f, 0.10f}, {"Medium", 2, 1.0f, 0.06f}, {"Hard", 3, 0.28f, 0.03f}};
  constexpr int kShots = 3000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    plannedPot();
    game.playerLevel[1] = c.level;
    const ShotPlan plan = planShot(game, game.balls[0].x, game.balls[0].y);
    ASSERT_EQ(plan.found, 1);
    double aimSum = 0.0, aimSq = 0.0, powerSum = 0.0, powerSq = 0.0;
    int counted = 0, setAside = 0;
    for (int k = 0; k < kShots; ++k) {
      rng.state = 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(k + 1);
      if (c.level == 1 && Replay(rng).next() < 0.15f) {
        ++setAside;
        continue;
      }
      computer.computerPhase = Think;
      chooseComputerShot(game, computer, rng);
      const double aim = (computer.plannedAngle - plan.angle) * 180.0 / 3.14159265358979;
      const double speed = computer.plannedPower * 1440.0 + 60.0;
      ASSERT_GT(computer.plannedPower, 0.04f) << "a clamped power would hide the spread";
      ASSERT_LT(computer.plannedPower, 1.0f);
      const double power = speed / plan.speed - 1.0;
      aimSum += aim;
      aimSq += aim * aim;
      powerSum += power;
      powerSq += power * power;
      ++counted;
    }
    const double aimMean = aimSum / counted, powerMean = powerSum / counted;
    const double aimSd = std::sqrt(aimSq / counted - aimMean * aimMean);
    const double powerSd = std::sqrt(powerSq / counted - powerMean * powerMean);
    // The sample spread of 2,500 draws is within about 1.5 % of the true
    // one; 6 % is four times that, and far from a doubled or halved error.
    EXPECT_NEAR(aimSd, c.aimDeg, 0.06 * c.aimDeg);
    EXPECT_NEAR(powerSd, c.powerShare, 0.06 * c.powerShare);
    EXPECT_NEAR(aimMean, 0.0, 0.1 * c.aimDeg) << "the aim is not biased";
    EXPECT_NEAR(powerMean, 0.0, 0.1 * c.powerShare) << "the power is not biased";
    if (c.level == 1) {
      EXPECT_NEAR(setAside, 0.15 * kShots, 0.03 * kShots);
    }
  }
}

}  // namespace

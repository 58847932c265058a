// The game's step and the look-ahead's early verdicts must change nothing:
// the step matches the reference step bit for bit, and the search makes the decisions
// of the plain sequential search and leaves the generator where it does.
#include <cmath>
#include <cstring>
#include <random>

#include "ai/testing.h"
#include "ai_fixture.h"
#include "physics/testing.h"
#include "state/float_math.h"


namespace {

// The byte offset at which two records first differ (a ball's record is
// offset / 28 while below 616), -1 when they are identical.
long firstDifference(const Game& a, const Game& b) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(&a);
  const unsigned char* q = reinterpret_cast<const unsigned char*>(&b);
  for (size_t k = 0; k < sizeof(Game); ++k) {
    if (p[k] != q[k]) return static_cast<long>(k);
  }
  return -1;
}

struct LookaheadTest : AiTest {
  // A random table: some balls on, anywhere within (or slightly beyond) the
  // cushion limits, a few touching or overlapping, some moving, the cue ball
  // maybe with spin. Positions near pockets and cushions come up often.
  void randomLayout(std::mt19937& gen, bool moving) {
    std::uniform_real_distribution<float> ux(kBallMinX - 3.0f, kBallMaxX + 3.0f);
    std::uniform_real_distribution<float> uy(kBallMinY - 3.0f, kBallMaxY + 3.0f);
    std::uniform_real_distribution<float> uv(-1500.0f, 1500.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float keep = 0.2f + 0.8f * unit(gen);
    for (int i = 0; i < kBallCount; ++i) {
      Ball& b = game.balls[i];
      b = Ball{ux(gen), uy(gen), 0.0f, 0.0f, (i == 0 || unit(gen) < keep) ? 1 : 0, 0.0f, 0.0f};
      float r = unit(gen);
      if (i > 0 && r < 0.15f) {
        // Against an earlier ball: touching, or overlapping a little.
        const Ball& o = game.balls[static_cast<int>(unit(gen) * static_cast<float>(i))];
        float a = 6.2831853f * unit(gen);
        float d = 13.0f + 1.5f * unit(gen);
        b.x = o.x + d * gameCos(a);
        b.y = o.y + d * gameSin(a);
      } else if (r < 0.25f) {
        const Pocket& p = kPockets[static_cast<int>(unit(gen) * 6.0f) % 6];
        b.x = p.x - p.dirX * (15.0f + 20.0f * unit(gen));
        b.y = p.y - p.dirY * (15.0f + 20.0f * unit(gen));
      }
      if (moving && unit(gen) < 0.3f) {
        b.vx = uv(gen);
        b.vy = uv(gen);
      }
    }
    if (moving) {
      game.balls[0].topSpin = uv(gen) * 0.5f;
      game.balls[0].sideSpin = uv(gen) * 0.3f;
    }
    game.shot.firstHit = -1;
  }

  void randomRules(std::mt19937& gen) {
    std::uniform_int_distribution<int> pick(0, 6);
    int r = pick(gen);
    game.redsLeft = r < 5 ? 1 + r * 3 : 0;
    game.colourOn = (game.redsLeft > 0 && pick(gen) < 3) ? 1 : 0;
    game.colourIndex = pick(gen) % 6;
  }
};

TEST_F(LookaheadTest, StepMatchesStepPhysicsBitForBit) {
  std::mt19937 gen(2024);
  int pushes = 0, pots = 0;
  for (int layout = 0; layout < 400; ++layout) {
    SetUp();
    randomLayout(gen, true);
    Game plain = game;
    Game fast = game;
    StepMemory s{};
    for (int step = 0; step < 4000 && !ballsAtRest(plain); ++step) {
      stepPhysicsReference(plain);

      stepPhysics(fast, s);
      ASSERT_EQ(firstDifference(plain, fast), -1) << "layout " << layout << " step " << step;
    }
    // A few steps at rest too: resting balls pushed apart keep moving a hair.
    for (int step = 0; step < 20; ++step) {
      stepPhysicsReference(plain);
      stepPhysics(fast, s);
    }
    ASSERT_EQ(firstDifference(plain, fast), -1) << "layout " << layout << " at rest";
    pots += plain.shot.pottedCount + plain.shot.cuePotted;
    pushes += plain.soundBallHit > 0.0f;
  }
  // The layouts did exercise pockets and collisions.
  EXPECT_GT(pots, 200);
  EXPECT_GT(pushes, 200);
}

// Ten thousand more random tables, each over its first 250 steps, where
// most contacts, pots and cushion hits happen. Half of them in the live
// form: advanceShot with one memory kept for good, and a ball now and then
// moved from outside between steps, which the memory must notice.
TEST_F(LookaheadTest, StepMatchesOnTenThousandTablesAndNoticesOutsideChanges) {
  std::mt19937 gen(77);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  StepMemory live{};
  int moved = 0;
  for (int layout = 0; layout < 10000; ++layout) {
    SetUp();
    randomLayout(gen, true);
    Game plain = game, fast = game;
    const bool asLive = layout % 2 == 1;
    StepMemory s{};
    for (int step = 0; step < 250 && !ballsAtRest(plain); ++step) {
      if (asLive && unit(gen) < 0.01f) {
        // A nudge from outside, as a re-spot or a test would make.
        const int id = static_cast<int>(unit(gen) * static_cast<float>(kBallCount)) % kBallCount;
        plain.balls[id].x += 0.5f;
        fast.balls[id].x += 0.5f;
        ++moved;
      }
      if (asLive) {
        // The live memory is never cleared: every new table is a change
        // from outside too.
        stepPhysicsReference(plain);
        plain.shot.elapsed += kStep;
        advanceShot(fast, live);
      } else {
        stepPhysicsReference(plain);
        stepPhysics(fast, s);
      }
      ASSERT_EQ(firstDifference(plain, fast), -1) << "layout " << layout << " step " << step;
    }
  }
  EXPECT_GT(moved, 100);
}

// Breaks from the full rack, struck from random points of the D at random
// angles, powers and spins: many balls moving and resting side by side.
TEST_F(LookaheadTest, StepMatchesOnBreaksFromTheRack) {
  std::mt19937 gen(99);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  int steps = 0;
  for (int shot = 0; shot < 40; ++shot) {
    SetUp();
    for (int id = 1; id < kBallCount; ++id) put(id, kRack[id].x, kRack[id].y);
    put(0, 230.0f + 50.0f * unit(gen), 330.0f + 90.0f * unit(gen));
    game.aimAngle = gameAtan2(375.0f - game.balls[0].y, 789.3f - game.balls[0].x) +
                    0.08f * (unit(gen) - 0.5f);
    game.spinTop = 0.8f * (unit(gen) - 0.5f);
    game.spinSide = 0.8f * (unit(gen) - 0.5f);
    strikeCue(game, rng, 0.3f + 0.7f * unit(gen));
    Game plain = game, fast = game;
    StepMemory s{};
    do {
      stepPhysicsReference(plain);
      stepPhysics(fast, s);
      ASSERT_EQ(firstDifference(plain, fast), -1) << "shot " << shot << " step " << steps;
      ++steps;
    } while (!ballsAtRest(plain));
  }
  EXPECT_GT(steps, 40 * 1000);
}

struct SearchOutcome {
  ShotPlan shot;
  uint64_t rngAfter;
};

struct SearchTest : LookaheadTest {
  SearchOutcome runSearch(bool fast, const Game& start, uint64_t state) {
    game = start;
    rng.state = state;
    ShotPlan s = fast ? searchRandomShots(game, computer.lookahead, rng) : searchRandomShotsPlain(game, computer.lookahead, rng);
    EXPECT_EQ(std::memcmp(&game, &start, sizeof game), 0) << "the live record is untouched";
    return {s, rng.state};
  }

  void expectSameSearch(const Game& start, uint64_t state, const char* what, int n, int* accepted) {
    SearchOutcome a = runSearch(false, start, state);
    SearchOutcome b = runSearch(true, start, state);
    EXPECT_EQ(a.shot.found, b.shot.found) << what << " " << n;
    EXPECT_EQ(std::memcmp(&a.shot.angle, &b.shot.angle, sizeof(float)), 0) << what << " " << n;
    EXPECT_EQ(std::memcmp(&a.shot.speed, &b.shot.speed, sizeof(float)), 0) << what << " " << n;
    EXPECT_EQ(a.shot.ball, b.shot.ball) << what << " " << n;
    EXPECT_EQ(a.rngAfter, b.rngAfter) << what << " " << n;
    // And what the game does with it: the same planned shot.
    game = start;
    rng.state = a.rngAfter;
    aimComputerShot(game, computer, rng, a.shot.angle, a.shot.speed, 0.5f);
    const float angle = computer.plannedAngle, power = computer.plannedPower;
    const uint64_t after = rng.state;
    rng.state = b.rngAfter;
    aimComputerShot(game, computer, rng, b.shot.angle, b.shot.speed, 0.5f);
    EXPECT_EQ(angle, computer.plannedAngle);
    EXPECT_EQ(power, computer.plannedPower);
    EXPECT_EQ(after, rng.state);
    if (a.shot.ball >= 0) ++*accepted;
  }
};

TEST_F(SearchTest, SearchDecidesAsThePlainSearch) {
  std::mt19937 gen(77);
  std::uniform_int_distribution<uint64_t> states(1, ~0ull);
  int accepted = 0, fallbacks = 0;
  for (int n = 0; n < 160; ++n) {
    SetUp();
    randomLayout(gen, false);
    randomRules(gen);
    // The cue ball at rest and on the table, as when the computer aims.
    Ball& cue = game.balls[0];
    cue.x = std::fmin(std::fmax(cue.x, kBallMinX), kBallMaxX);
    cue.y = std::fmin(std::fmax(cue.y, kBallMinY), kBallMaxY);
    int before = accepted;
    expectSameSearch(game, states(gen), "random table", n, &accepted);
    fallbacks += accepted == before;
  }
  // Snookered tables where (almost) no candidate qualifies and all 90 run.
  for (int n = 0; n < 12; ++n) {
    SetUp();
    snookeredRed(400.0f + 40.0f * static_cast<float>(n), 300.0f + 10.0f * static_cast<float>(n));
    put(0, 250.0f, 375.0f);
    if (n % 2) {
      put(9, 900.0f, 200.0f);  // a second red in the open
      put(10, 150.0f, 560.0f);
    }
    int before = accepted;
    expectSameSearch(game, states(gen), "snookered", n, &accepted);
    fallbacks += accepted == before;
  }
  EXPECT_GT(accepted, 40) << "accepted candidates were compared";
  EXPECT_GT(fallbacks, 10) << "full searches were compared";
}

TEST_F(LookaheadTest, AnAcceptedCandidateReallyPlaysALegalShot) {
  // An open table, reds on: replay the chosen shot with the real step.
  put(0, 250.0f, 375.0f);
  put(4, 700.0f, 300.0f);
  put(8, 600.0f, 480.0f);
  put(19, 550.0f, 375.0f);
  put(21, 918.0f, 375.0f);
  int checked = 0;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    rng.state = seed * 0x9E3779B97F4A7C15ull;
    ShotPlan s = searchRandomShots(game, computer.lookahead, rng);
    if (s.ball < 0) continue;
    Game g = game;
    g.balls[0].vx = s.speed * gameCos(s.angle);
    g.balls[0].vy = s.speed * gameSin(s.angle);
    g.shot.firstHit = -1;
    g.shot.pottedCount = 0;
    g.shot.cuePotted = 0;
    for (int k = 0; k < 9600 && !ballsAtRest(g); ++k) stepPhysicsFresh(g);
    EXPECT_EQ(g.shot.cuePotted, 0);
    EXPECT_TRUE(g.shot.firstHit >= 1 && g.shot.firstHit <= 15) << g.shot.firstHit;
    for (int k = 0; k < g.shot.pottedCount; ++k) EXPECT_LE(g.shot.potted[k], 15);
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

}  // namespace

// The computer's planning over many layouts, chained into one digest per
// decision: the planned pot, the plain shot at the nearest ball, the place
// in the D and the whole choice with its level error. Every one of them
// turns positions into angles through atan2, sin and cos, so the digests
// are the same in every build only if those functions are.
#include <cstdint>

#include "ai_fixture.h"

namespace {

using test_support::fnv1a;

// Its own xorshift, so that the layouts do not depend on a standard
// library's distributions (which differ between libraries).
struct Layouts {
  uint64_t s = 0x2545f4914f6cdd1dull;
  float unit() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<float>(s >> 40) * (1.0f / 16777216.0f);
  }
  float between(float lo, float hi) { return lo + (hi - lo) * unit(); }
};

uint64_t addPlan(uint64_t h, const ShotPlan& p) {
  const float f[3] = {p.angle, p.speed, p.score};
  const int i[3] = {p.found, p.ball, p.pocket};
  return fnv1a(i, sizeof i, fnv1a(f, sizeof f, h));
}

struct AiDigestTest : AiTest {
  // Some reds and colours anywhere on the bed, none overlapping, the cue ball
  // among them, and the rule state of a random moment of a frame.
  void randomLayout(Layouts& l) {
    int placed = 0;
    float atX[kBallCount], atY[kBallCount];
    const float keep = l.between(0.3f, 1.0f);
    for (int id = 0; id < kBallCount; ++id) {
      if (id > 0 && l.unit() > keep) continue;
      for (int tries = 0; tries < 20; ++tries) {
        const float x = l.between(kBallMinX, kBallMaxX), y = l.between(kBallMinY, kBallMaxY);
        bool clear = true;
        for (int k = 0; k < placed; ++k) {
          const float dx = atX[k] - x, dy = atY[k] - y;
          clear = clear && dx * dx + dy * dy > 15.0f * 15.0f;
        }
        if (!clear) continue;
        put(id, x, y);
        atX[placed] = x;
        atY[placed++] = y;
        break;
      }
    }
    game.redsLeft = 0;
    for (int id = 1; id < kFirstColour; ++id) game.redsLeft += game.balls[id].onTable;
    game.colourOn = game.redsLeft > 0 && l.unit() < 0.4f ? 1 : 0;
    game.colourIndex = static_cast<int>(l.unit() * 6.0f) % 6;
    game.playerLevel[1] = 1 + static_cast<int>(l.unit() * 3.0f) % 3;
  }
};

TEST_F(AiDigestTest, DecisionsOverManyLayoutsGiveTheRecordedDigests) {
  constexpr int kLayouts = 500;
  Layouts l;
  uint64_t planned = 1469598103934665603ull, nearest = planned, placed = planned, chosen = planned;
  int plans = 0, nearestShots = 0, choices = 0;
  for (int n = 0; n < kLayouts; ++n) {
    SetUp();
    randomLayout(l);
    const Ball& cue = game.balls[kCueBall];
    const ShotPlan plan = planShot(game, cue.x, cue.y);
    plans += plan.found;
    planned = addPlan(planned, plan);
    const ShotPlan shot = nearestBallShot(game);
    nearestShots += shot.found;
    nearest = addPlan(nearest, shot);

    // In hand: the best of the points tried in the D, from the layout's own
    // generator state.
    rng.state = 0x9e3779b97f4a7c15ull + static_cast<uint64_t>(n);
    game.state = BallInHand;
    game.balls[kCueBall].onTable = 0;
    placeCueBallForComputer(game, rng);
    const float where[3] = {game.balls[kCueBall].x, game.balls[kCueBall].y, game.aimAngle};
    placed = fnv1a(where, sizeof where, placed);

    // The whole choice, random search included, on every tenth layout (the
    // search simulates shots to rest).
    if (n % 10 == 0) {
      chooseComputerShot(game, computer, rng);
      const float aim[3] = {computer.plannedAngle, computer.plannedPower, computer.aimTurn};
      chosen = fnv1a(aim, sizeof aim, fnv1a(&rng.state, sizeof rng.state, chosen));
      ++choices;
    }
  }
  // The layouts reach every kind of decision.
  EXPECT_GT(plans, kLayouts / 4);
  EXPECT_GT(nearestShots, kLayouts / 4);
  EXPECT_EQ(choices, kLayouts / 10);
  EXPECT_EQ(planned, 0x9cc0446e461e9ba3ull) << std::hex << planned;
  EXPECT_EQ(nearest, 0xa586c04e4b9540b3ull) << std::hex << nearest;
  EXPECT_EQ(placed, 0x10376a4924e54c22ull) << std::hex << placed;
  EXPECT_EQ(chosen, 0xb551cf0d3a13a8d2ull) << std::hex << chosen;
}

}  // namespace

// Table constants, ball values, the placement tests and the generator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>
#include <type_traits>

#include "app/game.h"

namespace {

// Resets the globals before each test, so balls placed or generator state changed by one test
// cannot leak into the next.
struct TableTest : ::testing::Test {
  void SetUp() override { resetGlobals(); }
  // Sets only position and onTable; the ball's other fields keep what resetGlobals left in them.
  void putBall(int id, float x, float y) {
    game.balls[id].x = x;
    game.balls[id].y = y;
    game.balls[id].onTable = 1;
  }
};

TEST_F(TableTest, BallValues) {
  const int ids[] = {0, 1, 15, 16, 17, 18, 19, 20, 21};
  const int values[] = {0, 1, 1, 2, 3, 4, 5, 6, 7};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(ballValue(ids[k]), values[k]) << "id " << ids[k];
  // Names are indexed by value, not by id: ball 20 is worth 6, so entry 6 must be "pink".
  EXPECT_STREQ(kBallNames[ballValue(20)], "pink");
}

// The ball on, by rule state: the balls 0-21 isBallOn accepts are exactly
// the run ballsOn gives, and the cue ball is never among them.
TEST(BallOn, RuleStates) {
  struct Case {
    const char* name;
    int reds, colourOn, colourIndex;
    int first, count;  // the balls on: first .. first + count - 1
  } cases[] = {
      {"reds while reds remain", 15, 0, 0, 1, 15},
      {"the last red", 1, 0, 3, 1, 15},
      {"any colour after a red", 7, 1, 0, 16, 6},
      {"any colour after the last red", 0, 1, 4, 16, 6},
      {"the yellow first in the colours", 0, 0, 0, 16, 1},
      {"then the brown", 0, 0, 2, 18, 1},
      {"the black last", 0, 0, 5, 21, 1},
      {"none once the black has gone", 0, 0, 6, 22, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BallsOn on = ballsOn(c.reds, c.colourOn, c.colourIndex);
    EXPECT_EQ(on.first, c.first);
    EXPECT_EQ(on.count, c.count);
    for (int id = 0; id < kBallCount; ++id) {
      // Half-open run: first 18, count 1 accepts ball 18 alone. In the last case the run starts at
      // 22, past every id, so no ball may be accepted although count is 1.
      const bool inRun = id >= c.first && id < c.first + c.count;
      EXPECT_EQ(isBallOn(id, c.reds, c.colourOn, c.colourIndex), inRun) << "ball " << id;
    }
  }
}

// The balls of a shot in words, as the labels name them on the message
// line and the page reads them out: first hit, then the pots in order; a
// short buffer still ends in a terminator.
TEST(Words, TheBallsOfAShot) {
  struct Case {
    int firstHit;
    std::vector<int> potted;
    int size;
    const char* words;
  } cases[] = {
      {-1, {}, 64, ""},
      {18, {}, 64, "brown hit first"},
      {3, {3}, 64, "red hit first, red potted"},
      {1, {1, 20, 21}, 64, "red hit first, red, pink and black potted"},
      {19, {16, 17}, 20, "blue hit first, yel"},
      {19, {}, 1, ""},
  };
  for (const Case& c : cases) {
    ShotRecord shot = {};
    shot.firstHit = c.firstHit;
    shot.pottedCount = static_cast<int>(c.potted.size());
    for (size_t k = 0; k < c.potted.size(); ++k) shot.potted[k] = c.potted[k];
    char out[64];
    std::memset(out, 'x', sizeof out);
    shotBallsInWords(shot, out, c.size);
    EXPECT_STREQ(out, c.words);
  }
}

TEST_F(TableTest, GeneratorStartsWithTheKnownSequence) {
  EXPECT_EQ(rngNext(rng), 8748534153485358512ull);
  EXPECT_EQ(rngNext(rng), 3040900993826735515ull);
  EXPECT_EQ(rngNext(rng), 3453997556048239312ull);
  // The three draws above advanced the state, so the seed is put back before the float sequence is
  // checked.
  rng.state = kRngSeed;
  const float expected[] = {12549058.0f, 16106904.0f, 4516435.0f};
  // The factor is 2^-24 and each expected integer is below 2^24, so the product is exact in float
  // and EXPECT_EQ needs no tolerance: 12549058 gives about 0.748.
  for (float e : expected) EXPECT_EQ(rngUniform(rng), e * 5.9604645e-8f);
}

TEST_F(TableTest, UniformStaysBelowOne) {
  rng.state = 0xFFFFFFFFFFFFFFFFull;
  for (int i = 0; i < 100000; ++i) {
    float u = rngUniform(rng);
    ASSERT_GE(u, 0.0f);
    // Rounding a wide integer to float can reach exactly 1.0. ASSERT stops at the first bad draw
    // instead of reporting up to 100000.
    ASSERT_LT(u, 1.0f);
  }
}

TEST_F(TableTest, LegalCuePlace) {
  struct Case {
    const char* name;
    float x, y;
    bool legal;
  };
  const Case cases[] = {
      {"centre of the D", 280.0f, 375.0f, true},
      {"just past the baulk line", 285.86f, 375.0f, false},
      {"on the baulk line", 285.85f, 375.0f, true},
      {"outside the arc", 212.0f, 375.0f, false},
      {"just inside the arc", 285.85f - 73.5f, 375.0f, true},
      {"left of the cushion limit", 106.0f, 375.0f, false},
  };
  for (const Case& c : cases) EXPECT_EQ(isLegalCuePlace(game, c.x, c.y), c.legal) << c.name;

  // Object balls block within 14.3; the cue ball itself never does.
  putBall(0, 280.0f, 375.0f);
  EXPECT_TRUE(isLegalCuePlace(game, 280.0f, 375.0f));
  // Near 389 floats are about 0.00003 apart, so the 0.01 margins either side of 14.3 survive
  // rounding.
  putBall(18, 280.0f, 375.0f + 14.29f);
  EXPECT_FALSE(isLegalCuePlace(game, 280.0f, 375.0f));
  game.balls[18].y = 375.0f + 14.31f;
  EXPECT_TRUE(isLegalCuePlace(game, 280.0f, 375.0f));
}

TEST_F(TableTest, SpotFreeIsStrictAndCountsEveryBallOnTheTable) {
  // At the origin 14.3 is exact enough that its square equals the limit.
  putBall(5, 14.3f, 0.0f);
  EXPECT_TRUE(isSpotFree(game, 0.0f, 0.0f, 19)) << "exactly 14.3 away does not block";
  game.balls[5].x = 14.29f;
  EXPECT_FALSE(isSpotFree(game, 0.0f, 0.0f, 19));
  EXPECT_TRUE(isSpotFree(game, 0.0f, 0.0f, 5)) << "a ball never blocks itself";
  game.balls[5].onTable = 0;
  // Offset (2, 1) gives a squared distance of 5, far below 14.3 squared, about 204.5.
  putBall(0, 552.0f, 376.0f);
  EXPECT_FALSE(isSpotFree(game, 550.0f, 375.0f, 19)) << "the cue ball blocks a spot";
}

TEST_F(TableTest, CornerOfTheCushionLimitsIsInsideTheCornerPocket) {
  float dx = kBallMinX - kPockets[0].x;
  float dy = kBallMinY - kPockets[0].y;
  EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 12.73f, 0.01f);
  // Fails if the pocket's radius shrinks to about 12.73 or less, which would leave a ball centre
  // at both limits outside it.
  EXPECT_LT(dx * dx + dy * dy, kPockets[0].radius * kPockets[0].radius);
}

TEST(Records, PlainData) {
  static_assert(std::is_trivially_copyable_v<Game>);
  // Checked at compile time: seven 4-byte fields without padding, so adding a field to Ball stops
  // the build here.
  static_assert(sizeof(Ball) == 28);
  EXPECT_EQ(offsetof(Game, balls), 0u);
}

}  // namespace

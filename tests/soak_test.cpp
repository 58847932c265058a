// Computer against computer at every pair of levels, checking after every
// judged shot that the frame stays consistent (the checks of soak_play.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/game.h"
#include "app/input.h"
#include "platform/headless/headless.h"
#include "soak_play.h"

namespace {

#ifdef NDEBUG
constexpr int kFramesPerPairing = 40;
#else
constexpr int kFramesPerPairing = 4;  // unoptimised builds run a short soak
#endif

TEST(Soak, ComputersPlayConsistentFramesAtEveryPairOfLevels) {
  resetGlobals();
  headless::reset();
  soak::Totals totals;
  for (int level0 = 1; level0 <= 3; ++level0) {
    for (int level1 = 1; level1 <= 3; ++level1) {
      startMatch(level1);
      game.playerLevel[0] = level0;
      for (int frame = 0; frame < kFramesPerPairing; ++frame) {
        const std::string fault = soak::playFrame(totals);
        ASSERT_EQ(fault, "") << "levels " << level0 << "/" << level1 << " frame " << frame;
        onKeyDown(Key::Enter, true);  // next frame, the other player breaks
        ASSERT_EQ(game.state, BallInHand);
      }
    }
  }
  RecordProperty("frames", static_cast<int>(totals.frames));
  RecordProperty("shots", static_cast<int>(totals.shots));
  std::printf("soak: %ld frames, %ld shots\n", totals.frames, totals.shots);
  EXPECT_EQ(totals.frames, 9 * kFramesPerPairing);
}

}  // namespace

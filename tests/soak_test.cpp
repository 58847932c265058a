// Computer against computer at every pair of levels, checking after every
// judged shot that the frame stays consistent (the checks of soak_play.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/game.h"
#include "app/input.h"
#include "platform/headless/headless.h"
#include "soak_play.h"
#include "test_support.h"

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
        const soak::FrameEnd end = soak::playFrame(totals);
        ASSERT_NE(end.kind, soak::FrameEnd::Violation)
            << "levels " << level0 << "/" << level1 << " frame " << frame << ": " << end.what;
        // A stalemate is the computers' own limit, not a fault: a new frame.
        if (end.kind == soak::FrameEnd::Stalemate) {
          std::printf("stalemate, levels %d/%d frame %d: %s\n", level0, level1, frame,
                      end.what.c_str());
          newFrame(frame % 2 == 0 ? 1 : 0);
          continue;
        }
        onKeyDown(Key::Enter, true);  // next frame, the other player breaks
        ASSERT_EQ(game.state, BallInHand);
      }
    }
  }
  RecordProperty("frames", static_cast<int>(totals.frames));
  RecordProperty("shots", static_cast<int>(totals.shots));
  std::printf("soak: %ld frames, %ld stalemates, %ld shots\n", totals.frames, totals.stalemates,
              totals.shots);
  EXPECT_EQ(totals.frames + totals.stalemates, 9 * kFramesPerPairing);
}

// Two Hard computers, the blue on beside the top middle pocket and the cue
// ball in hand: every shot the computer weighs is rejected, its fallback
// goes in-off from the D, and the other does the same, for ever. A human
// would break the loop, so the computers keep their fallback; the soak
// calls the frame a stalemate, every shot of it still consistent, and
// stops long before the limit that would make it a fault.
TEST(Soak, HardComputersLoopingOnTheBlueAreAStalemateNotAFault) {
  resetGlobals();
  headless::reset();
  startMatch(3);
  game.playerLevel[0] = 3;
  newFrame(0);
  for (int i = 1; i < kBallCount; ++i) game.balls[i].onTable = 0;
  game.redsLeft = 0;
  game.colourOn = 0;
  game.colourIndex = 19 - kFirstColour;
  test_support::put(game, 19, 565.0f, 158.0f);
  test_support::put(game, 20, kColourSpots[4].x, kColourSpots[4].y);
  test_support::put(game, 21, kColourSpots[5].x, kColourSpots[5].y);
  ASSERT_EQ(game.state, BallInHand);
  soak::Totals totals;
  const soak::FrameEnd end = soak::playFrame(totals);
  EXPECT_EQ(end.kind, soak::FrameEnd::Stalemate) << end.what;
  EXPECT_NE(end.what.find(" shots without a ball down (300 fouls)"), std::string::npos) << end.what;
  EXPECT_EQ(totals.shots, soak::kStalemateShots);
  EXPECT_EQ(totals.stalemates, 1);
  EXPECT_EQ(totals.frames, 0);
}

}  // namespace

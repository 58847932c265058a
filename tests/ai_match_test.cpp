// Two computer players through the whole game loop: frames end, and the
// same generator state plays the same frame again.
#include <cstring>

#include <gtest/gtest.h>

#include "app/game.h"
#include "platform/headless/headless.h"

namespace {

// Plays one frame of Hard against Medium through updateGame; returns the
// number of game frames it took, or -1 if it had not ended after 100000.
int playFrame(int breaker) {
  newFrame(breaker);
  app.computer.computerPhase = Think;
  app.computer.computerTimer = 0.0f;
  for (int n = 0; n < 100000; ++n) {
    if (game.state == FrameOver) return n;
    updateGame(0.05f);
    EXPECT_TRUE(game.state != Aiming || game.balls[0].onTable) << "aiming without the cue ball";
  }
  return -1;
}

TEST(ComputerMatch, TwoComputersFinishTheirFramesAndRepeatThemExactly) {
  resetGlobals();
  headless::reset();
  startMatch(2);
  game.playerLevel[0] = 3;
  int frames[2];
  Game ends[2];
  for (int f = 0; f < 2; ++f) {
    frames[f] = playFrame(f);
    ASSERT_GT(frames[f], 0) << "frame " << f;
    ends[f] = game;
    EXPECT_GE(game.winner, 0);
    EXPECT_NE(game.score[0], game.score[1]);
  }
  EXPECT_EQ(game.framesWon[0] + game.framesWon[1], 2);

  // Same start, same play.
  resetGlobals();
  headless::reset();
  startMatch(2);
  game.playerLevel[0] = 3;
  for (int f = 0; f < 2; ++f) {
    EXPECT_EQ(playFrame(f), frames[f]);
    EXPECT_EQ(std::memcmp(&game, &ends[f], sizeof game), 0) << "frame " << f;
  }
}

}  // namespace

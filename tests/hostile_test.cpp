// The whole program over the headless backend under hard conditions: a
// scripted match that must end in the same bytes in every build, a window
// minimized for a long time, and long stalls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "app/game.h"
#include "test_support.h"
#include "app/input.h"
#include "platform/headless/headless.h"

namespace {

using test_support::fnv1a;

struct HostileTest : ::testing::Test {
  void SetUp() override {
    resetGlobals();
    headless::reset();
    headless::setTime(50.0);
  }
};

// A simple human: places the cue ball in the D, points at the first red on
// the table, charges for chargeFrames iterations and releases.
struct ScriptedHuman {
  int chargeFrames = 0;
  int charged = 0;
  void act(int iteration) {
    if (!app.view.inGame || !app.view.humanToAct) return;
    if (game.state == BallInHand) {
      onLeftButtonDown(250 + iteration % 30, 360 + iteration % 40);
      onLeftButtonUp(250, 360);
      return;
    }
    if (game.state != Aiming) return;
    if (!app.view.charging) {
      int target = 21;
      for (int i = 1; i <= 21; ++i) {
        if (game.balls[i].onTable) {
          target = i;
          break;
        }
      }
      onMouseMove(static_cast<int>(game.balls[target].x), static_cast<int>(game.balls[target].y));
      onLeftButtonDown(static_cast<int>(game.balls[target].x),
                       static_cast<int>(game.balls[target].y));
      chargeFrames = 10 + iteration % 50;
      charged = 0;
    } else if (++charged >= chargeFrames) {
      onLeftButtonUp(0, 0);
    }
  }
};

TEST_F(HostileTest, AScriptedMatchEndsInTheRecordedBytes) {
  int iteration = 0;
  ScriptedHuman human;
  std::function<void()> tick = [&] {
    ++iteration;
    if (iteration == 2) onKeyDown(Key::Num2, true);  // against the computer, Medium
    if (iteration == 3) onKeyDown(Key::X, true);
    human.act(iteration);
    if (iteration % 500 == 0) headless::advanceTime(0.5);  // an occasional stall
    if (iteration == 2500) {
      onCloseRequested();
    } else {
      headless::queueEvent(tick);
    }
  };
  headless::queueEvent(tick);
  ASSERT_EQ(runGame(), 0);
  EXPECT_TRUE(app.view.inGame);
  EXPECT_GT(game.score[0] + game.score[1], 0) << "the match got somewhere";
  const uint64_t digest = fnv1a(&game, sizeof game);
  // Recorded once. Every build type, compiler and sanitizer must reproduce
  // it: the simulation, the computer and the input mapping are exact.
  EXPECT_EQ(digest, 0x34c8bb07b1b42bf6ull) << std::hex << digest << std::dec << " score " << game.score[0]
                            << "-" << game.score[1] << " state " << game.state;
}

// Minimized for a minute in the middle of a shot: the loop keeps running
// without presenting, the mouse mapping stays, and afterwards the shot goes
// on at most one capped frame further, with no catch-up.
TEST_F(HostileTest, MinimizedForAMinuteDoesNotCatchUpAfterwards) {
  int iteration = 0;
  float elapsedBefore = 0.0f;
  float elapsedAfter = 0.0f;
  float scaleWhileMinimized = 0.0f;
  size_t presentsWhileMinimized = 0;
  std::function<void()> tick = [&] {
    ++iteration;
    if (iteration == 1) {
      headless::setClientSize(2200, 740);
      app.view.inGame = true;
      game.state = Rolling;
      game.balls[5] = Ball{150.0f, 375.0f, 1400.0f, 0.0f, 1, 0.0f, 0.0f};
    }
    if (iteration == 3) {
      headless::setClientSize(0, 0);
      presentsWhileMinimized = headless::presents().size();
    }
    if (iteration > 3 && iteration < 20) headless::advanceTime(60.0 / 16);
    if (iteration == 20) {
      scaleWhileMinimized = app.viewScale;
      presentsWhileMinimized = headless::presents().size() - presentsWhileMinimized;
      headless::setClientSize(1100, 740);
      elapsedBefore = game.shot.elapsed;
    }
    if (iteration == 21) elapsedAfter = game.shot.elapsed;
    if (iteration == 21) {
      onCloseRequested();
    } else {
      headless::queueEvent(tick);
    }
  };
  headless::queueEvent(tick);
  ASSERT_EQ(runGame(), 0);
  EXPECT_EQ(presentsWhileMinimized, 0u);
  EXPECT_EQ(scaleWhileMinimized, 1.0f) << "the mapping of the last present is kept";
  EXPECT_LE(elapsedAfter - elapsedBefore, 0.05f + kStep);
}

// A stall of several seconds reaches the simulation as one capped frame: the
// game slows down instead of jumping ahead.
TEST_F(HostileTest, AStallOfSecondsSlowsTheGameInsteadOfJumping) {
  int iteration = 0;
  float before = 0.0f;
  float after = 0.0f;
  std::function<void()> tick = [&] {
    ++iteration;
    if (iteration == 1) {
      app.view.inGame = true;
      game.state = Rolling;
      game.balls[5] = Ball{150.0f, 375.0f, 1400.0f, 0.0f, 1, 0.0f, 0.0f};
    }
    if (iteration == 5) {
      before = game.shot.elapsed;
      headless::advanceTime(8.0);
    }
    if (iteration == 6) {
      after = game.shot.elapsed;
      onCloseRequested();
    } else {
      headless::queueEvent(tick);
    }
  };
  headless::queueEvent(tick);
  ASSERT_EQ(runGame(), 0);
  EXPECT_GT(after, before);
  EXPECT_LE(after - before, 0.05f + kStep);
}

}  // namespace

// The main loop over the headless backend: start-up order, a render and a
// present when something changed, the frame-time cap, pacing and the way
// out.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/game.h"
#include "app/input.h"
#include "platform/headless/headless.h"
#include "render/render.h"

namespace {

struct MainLoopTest : ::testing::Test {
  void SetUp() override {
    resetGlobals();
    headless::reset();
    headless::setTime(100.0);
  }
};

// The menu is presented during start-up, before any event is drained: it
// is the frame the loop would draw, and the loop does not draw it again.
TEST_F(MainLoopTest, StartsUpIntoTheMenuWithTheWindowShown) {
  bool shownBeforeFirstPump = false;
  int presentsBeforeFirstPump = -1;
  bool menuOnScreen = false;
  headless::queueEvent([&] {
    shownBeforeFirstPump = headless::windowShown();
    presentsBeforeFirstPump = static_cast<int>(headless::presents().size());
    const std::vector<uint32_t> presented(video.canvas.pixels, video.canvas.pixels + kTableW * kTableH);
    renderFrame(video.canvas, game, app.view);
    menuOnScreen = std::equal(presented.begin(), presented.end(), video.canvas.pixels) &&
                   presented[kTableW * kTableH / 2] != 0u;
    onCloseRequested();
  });
  EXPECT_EQ(runGame(), 0);
  EXPECT_TRUE(shownBeforeFirstPump);
  EXPECT_EQ(presentsBeforeFirstPump, 1);
  EXPECT_TRUE(menuOnScreen);
  EXPECT_EQ(headless::presents().size(), 1u) << "the first iteration finds the menu shown";
  EXPECT_EQ(headless::windowRequest().title, "Feltwick");
  EXPECT_EQ(headless::windowRequest().w, 1100);
  EXPECT_EQ(headless::windowRequest().h, 740);
  EXPECT_EQ(headless::windowRequest().iconSize, 64);
  EXPECT_FALSE(app.view.inGame);
  EXPECT_EQ(app.view.guideMode, 2);
  EXPECT_EQ(app.view.menuHover, -1);
  EXPECT_EQ(app.viewScale, 1.0f);
}

TEST_F(MainLoopTest, NoDisplayEndsWithAFailureAndNoWindow) {
  headless::setDisplayAvailable(false);
  testing::internal::CaptureStderr();
  EXPECT_NE(runGame(), 0);
  const std::string err = testing::internal::GetCapturedStderr();
#if !defined(__EMSCRIPTEN__)
  // Emscripten's runtime sends stderr to the console past the file
  // descriptor that the capture redirects.
  EXPECT_NE(err.find("no display"), std::string::npos) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line";
#endif
  EXPECT_FALSE(headless::windowShown());
  EXPECT_TRUE(headless::presents().empty());
}

// A close arriving while events drain still lets the iteration render and
// present before the loop ends.
TEST_F(MainLoopTest, CloseDuringDrainingFinishesTheIteration) {
  headless::queueEvent([] {
    onMouseMove(500, 370);  // onto the row of Medium: a new frame
    onCloseRequested();
  });
  EXPECT_EQ(runGame(), 0);
  EXPECT_EQ(app.view.menuHover, 1);
  EXPECT_EQ(headless::presents().size(), 2u) << "the start-up menu, then the hovered row";
  EXPECT_EQ(headless::sleeps(), std::vector<int>{15});
}

// In the menu nothing is simulated. Every iteration sleeps out its 15 ms,
// but a frame is rendered and presented only when what it is drawn from
// changed; a new client area presents the same frame again.
TEST_F(MainLoopTest, MenuSimulatesNothingAndPresentsOnlyWhatChanged) {
  constexpr uint32_t kMark = 0x123456u;
  int iterations = 0;
  std::vector<size_t> presentsAtStart;
  bool markKept = false;
  std::function<void()> tick = [&] {
    presentsAtStart.push_back(headless::presents().size());
    if (iterations == 0) {
      game.state = Rolling;
      game.balls[5].onTable = 1;
      game.balls[5].x = 500.0f;
      game.balls[5].vx = 300.0f;
    }
    if (iterations == 4) onMouseMove(500, 370);  // onto the row of Medium
    if (iterations == 6) {
      video.canvas.pixels[0] = kMark;
      headless::setClientSize(2200, 740);
    }
    if (iterations == 7) markKept = video.canvas.pixels[0] == kMark;
    if (++iterations == 8) onCloseRequested();
    else headless::queueEvent(tick);
  };
  headless::queueEvent(tick);
  EXPECT_EQ(runGame(), 0);
  // The first present is the start-up menu.
  EXPECT_EQ(presentsAtStart, (std::vector<size_t>{1, 2, 2, 2, 2, 3, 3, 4}));
  EXPECT_EQ(app.view.menuHover, 1);
  EXPECT_TRUE(markKept) << "a resize presents the frame without rendering it again";
  ASSERT_EQ(headless::presents().size(), 4u) << "nothing new after the resize";
  EXPECT_TRUE(headless::presents().back().barsX);
  EXPECT_EQ(headless::sleeps(), std::vector<int>(8, 15));
  EXPECT_EQ(game.balls[5].x, 500.0f);
  EXPECT_EQ(game.balls[5].vx, 300.0f);
}

// What decides a new frame: the records it is drawn from, game and
// app.view, compared whole. A row for every field of the view and for the
// game's fields the frame draws, each of which alone asks for a new frame;
// and a row for every other field of app, none of which does.
static_assert(sizeof(View) == 56 + kNoticeSize, "a new field of View needs its row below");
TEST_F(MainLoopTest, OnlyWhatAFrameShowsAsksForANewOne) {
  struct Case {
    const char* name;
    void (*change)();
    bool newFrame;
  };
  const Case cases[] = {
      {"nothing", [] {}, false},
      // The view, field by field.
      {"the menu hover", [] { app.view.menuHover = 2; }, true},
      {"the mouse's x", [] { app.view.mouseX += 1; }, true},
      {"the mouse's y", [] { app.view.mouseY += 1; }, true},
      {"the charge's power", [] { app.view.power += 0.01f; }, true},
      {"the guide mode", [] { app.view.guideMode = 1; }, true},
      {"the sound switch", [] { app.view.soundEnabled = 0; }, true},
      {"the power set in steps", [] { app.view.powerSteps = 3; }, true},
      {"the ball labels", [] { app.view.ballLabels = 1; }, true},
      {"touch words", [] { app.view.touch = 1; }, true},
      {"in a match", [] { app.view.inGame = true; }, true},
      {"the help", [] { app.view.helpVisible = true; }, true},
      {"charging", [] { app.view.charging = true; }, true},
      {"the human to act", [] { app.view.humanToAct = true; }, true},
      {"the replay mark", [] { app.view.replayMark = 1; }, true},
      {"arranging", [] { app.view.arranging = 1; }, true},
      {"the ball picked up", [] { app.view.arrangeBall = 4; }, true},
      {"the help's page", [] { app.view.helpPage = 1; }, true},
      {"the notice", [] { app.view.notice[0] = 'N'; }, true},
      // The game.
      {"a ball's x", [] { game.balls[3].x += 0.001f; }, true},
      {"a ball's y", [] { game.balls[3].y += 0.001f; }, true},
      {"a ball on the table", [] { game.balls[0].onTable = 1; }, true},
      {"the state", [] { game.state = Aiming; }, true},
      {"the player to play", [] { game.currentPlayer = 1; }, true},
      {"a player's level", [] { game.playerLevel[1] = 2; }, true},
      {"a score", [] { game.score[1] = 4; }, true},
      {"the break", [] { game.currentBreak = 5; }, true},
      {"a best break", [] { game.bestBreak[0] = 9; }, true},
      {"frames won", [] { game.framesWon[1] = 1; }, true},
      {"reds left", [] { game.redsLeft = 14; }, true},
      {"a colour on", [] { game.colourOn = 1; }, true},
      {"the colour index", [] { game.colourIndex = 3; }, true},
      {"the aim", [] { game.aimAngle += 0.0001f; }, true},
      {"the computer's power bar", [] { game.computerPower = 0.5f; }, true},
      {"side spin", [] { game.spinSide = 0.25f; }, true},
      {"top spin", [] { game.spinTop = -0.25f; }, true},
      {"the message", [] { game.message[0] = 'F'; }, true},
      {"the message's colour", [] { game.messageIsFoul = 1; }, true},
      {"the winner", [] { game.winner = 1; }, true},
      // The game is compared whole: what no frame draws of it counts too.
      {"the shot record", [] { game.shot.firstHit = 4; }, true},
      {"a sound cue", [] { game.soundPocket = 1; }, true},
      // The rest of app: no frame draws any of it.
      {"the computer's phase", [] { app.computer.computerPhase = BuildPower; }, false},
      {"the computer's timer", [] { app.computer.computerTimer += 0.015f; }, false},
      {"the computer's planned angle", [] { app.computer.plannedAngle = 1.0f; }, false},
      {"the computer's planned power", [] { app.computer.plannedPower = 0.5f; }, false},
      {"the computer's aim start", [] { app.computer.aimStartAngle = 1.0f; }, false},
      {"the computer's cue turn", [] { app.computer.aimTurn = 0.5f; }, false},
      {"the look-ahead", [] { app.computer.lookahead.balls[3].x += 1.0f; }, false},
      {"the quit request", [] { app.quitRequested = true; }, false},
      {"the last mouse angle", [] { app.lastMouseAngle = 1.0f; }, false},
      {"the spin drag", [] { app.spinDragging = true; }, false},
      {"the arranging drag", [] { app.arrangeDragging = true; }, false},
      {"the shots kept", [] { app.shots.count = 1; app.shots.shots[0].power = 0.5f; }, false},
      {"power by position", [] { app.powerByPosition = true; }, false},
      {"the next breaker", [] { app.nextBreaker = 1; }, false},
      {"the step accumulator", [] { app.stepAccumulator += kStep; }, false},
      {"the step memory", [] { app.liveStep.started = 1; app.liveStep.xs[2] = 9.0f; }, false},
      {"the present's scale", [] { app.viewScale = 2.0f; }, false},
      {"the present's offset", [] { app.viewOffsetX = 3.0f; app.viewOffsetY = 4.0f; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetGlobals();
    forgetShownFrame();
    EXPECT_TRUE(frameInputsChanged()) << "nothing shown yet";
    noteFrameShown();
    c.change();
    EXPECT_EQ(frameInputsChanged(), c.newFrame);
    noteFrameShown();
    EXPECT_FALSE(frameInputsChanged());
  }
}

// A stall reaches the game as 0.05 s, however long, from just past the cap
// up: a charge grows by 0.05 / 1.5 and a rolling ball moves 0.05 s (23
// whole steps) on, never the whole stall.
TEST_F(MainLoopTest, StallIsCappedAtOneTwentiethOfASecond) {
  for (double stall : {0.051, 0.07, 0.09, 0.099, 0.2, 3.0}) {
    SCOPED_TRACE(stall);
    SetUp();
    headless::queueEvent([stall] {
      app.view.inGame = true;
      game.state = Aiming;
      game.balls[kCueBall].onTable = 1;
      app.view.charging = true;
      app.view.power = 0.0f;
      headless::advanceTime(stall);
      onCloseRequested();
    });
    EXPECT_EQ(runGame(), 0);
    EXPECT_EQ(app.view.power, 0.05f / 1.5f);
    EXPECT_TRUE(app.view.humanToAct);

    SetUp();
    headless::queueEvent([stall] {
      app.view.inGame = true;
      game.state = Rolling;
      game.balls[5] = Ball{200.0f, 375.0f, 1200.0f, 0.0f, 1, 0.0f, 0.0f};
      headless::advanceTime(stall);
      onCloseRequested();
    });
    EXPECT_EQ(runGame(), 0);
    EXPECT_EQ(static_cast<int>(game.shot.elapsed / kStep + 0.5f), 23);
  }
}

TEST_F(MainLoopTest, SleepsTheRestOfFifteenMilliseconds) {
  struct Case {
    double elapsedMs;
    int sleepMs;
  };
  const Case cases[] = {{0.0, 15}, {0.4, 14}, {3.7, 11}, {13.0, 2},  {13.5, 1},
                        {14.2, 1}, {14.99, 1}, {15.0, 0}, {40.0, 0}};
  for (const Case& c : cases) EXPECT_EQ(frameSleepMs(c.elapsedMs), c.sleepMs) << c.elapsedMs;
}

// An uncovered window shows the last frame again: a present, no new frame.
TEST_F(MainLoopTest, ExposeOnlyPresentsAgain) {
  video.canvas.pixels[0] = 0x123456u;
  onExposed();
  ASSERT_EQ(headless::presents().size(), 1u);
  EXPECT_TRUE(headless::presents()[0].oneToOne);
  EXPECT_EQ(video.canvas.pixels[0], 0x123456u);
}

}  // namespace

namespace {

TEST(WindowIcon, RedBallOnTransparencyAndTheBackBufferLeftClean) {
  resetGlobals();
  std::vector<uint32_t> pixels(kIconSize * kIconSize);
  std::vector<uint8_t> alpha(kIconSize * kIconSize);
  paintWindowIcon(video.canvas, pixels.data(), alpha.data());
  const int corners[] = {0, kIconSize - 1, kIconSize * (kIconSize - 1), kIconSize * kIconSize - 1};
  for (int i : corners) EXPECT_EQ(alpha[i], 0) << i;
  const int centre = (kIconSize / 2) * kIconSize + kIconSize / 2;
  EXPECT_EQ(alpha[centre], 255);
  const uint32_t c = pixels[centre + 10 * kIconSize + 10];  // below right of the highlight
  EXPECT_GT((c >> 16) & 255u, 2 * ((c >> 8) & 255u)) << std::hex << c;
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) ASSERT_EQ(video.canvas.pixels[y * kTableW + x], 0u);
  }
}

}  // namespace

// The question the game asks in its own window when the platform has no box
// of its own, as iterations of the main loop: it answers to keys and
// clicks, it is drawn over the last frame and repainted while open, the
// game stands still meanwhile, and nothing done while it is open reaches
// the game, during or after it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/input.h"
#include "app/question.h"
#include "platform/headless/headless.h"
#include "render/render.h"

namespace {

const char* const kLeaveText = "Leave this frame and return to the main menu?";

// Steps that run one per event pump, in order, wherever the pump is: the
// main loop's or the question's.
using Steps = std::vector<std::function<void()>>;

void queueStep(const std::shared_ptr<Steps>& steps, size_t i) {
  if (i >= steps->size()) return;
  headless::queueEvent([steps, i] {
    // Queued first: a step that opens the question pumps the next one.
    queueStep(steps, i + 1);
    (*steps)[i]();
  });
}

void script(Steps steps) { queueStep(std::make_shared<Steps>(std::move(steps)), 0); }

int questionTexts() {
  int n = 0;
  for (const headless::TextCall& t : headless::textCalls()) n += t.text == kLeaveText;
  return n;
}

struct QuestionTest : ::testing::Test {
  void SetUp() override {
    resetGlobals();
    headless::reset();
    headless::setNativeQuestionBox(false);
    headless::setTime(50.0);
  }
  // A two-player frame with the cue ball placed and player 0 aiming.
  static void aiming() {
    startMatch(0);
    game.balls[kCueBall] = {250.0f, 375.0f, 0.0f, 0.0f, 1, 0.0f, 0.0f};
    game.state = Aiming;
    game.aimAngle = 0.25f;
  }
};

// A click on the spin ball, A, a mouse move over the table and a Space held
// while the question is open do nothing, then or after No.
TEST_F(QuestionTest, InputWhileOpenNeverReachesTheGame) {
  bool openThroughout = true;
  bool closedAfter = false;
  size_t presentsAtAsk = 0;
  script({
      [&] {
        aiming();
        presentsAtAsk = headless::presents().size();
        onKeyDown(Key::Escape, true);
      },
      [&] {
        onKeyUp(Key::Escape);
        onLeftButtonDown(1000, 690);
        onMouseMove(1012, 700);
        onLeftButtonUp(1012, 700);
      },
      [&] { onKeyDown(Key::A, true); onKeyUp(Key::A); },
      [&] { onMouseMove(700, 200); },
      [&] { onKeyDown(Key::Space, true); },
      [&] { onRightButtonDown(); onKeyDown(Key::X, true); onKeyDown(Key::H, true); },
      [&] {
        openThroughout = openThroughout && app.question.open;
        onKeyUp(Key::Space);
        onKeyDown(Key::N, true);
      },
      [&] {
        closedAfter = !app.question.open;
        onCloseRequested();
      },
  });
  ASSERT_EQ(runGame(), 0);
  EXPECT_TRUE(openThroughout);
  EXPECT_TRUE(closedAfter);
  EXPECT_TRUE(app.view.inGame) << "answered No";
  EXPECT_EQ(game.state, Aiming) << "no shot from the Space";
  EXPECT_FALSE(app.view.charging);
  EXPECT_EQ(game.spinSide, 0.0f);
  EXPECT_EQ(game.spinTop, 0.0f);
  EXPECT_EQ(app.view.guideMode, 2);
  EXPECT_FALSE(app.view.helpVisible);
  EXPECT_EQ(game.aimAngle, 0.25f);
  EXPECT_TRUE(headless::questions().empty()) << "the platform's own box is not used";
  EXPECT_GE(questionTexts(), 1);
  EXPECT_GT(headless::presents().size(), presentsAtAsk + 1) << "drawn, then the frame again";
}

// A key held across the answer never asks again, however the platform
// reports it afterwards; let go and pressed again, it does.
TEST_F(QuestionTest, AHeldKeyNeitherAnswersNorAsksAgain) {
  for (Key asking : {Key::Escape, Key::C}) {
    SCOPED_TRACE(asking == Key::Escape ? "Esc" : "C");
    SetUp();
    bool openAfterRepeats = false;
    bool reopened = true;
    bool askedAgain = false;
    script({
        [&] {
          aiming();
          onKeyDown(asking, true);
        },
        [&] {
          for (int i = 0; i < 5; ++i) onKeyDown(asking, false);
          // As a backend whose state was reset by a focus change says it.
          onKeyDown(asking, true);
        },
        [&] {
          openAfterRepeats = app.question.open;
          onKeyDown(Key::N, true);
        },
        [&] { onKeyDown(asking, true); },
        [&] {
          reopened = app.question.open;
          onKeyUp(asking);
        },
        [&] { onKeyDown(asking, true); },
        [&] {
          askedAgain = app.question.open;
          onKeyDown(Key::N, true);
        },
        [&] { onCloseRequested(); },
    });
    ASSERT_EQ(runGame(), 0);
    EXPECT_TRUE(openAfterRepeats) << "a held key does not answer";
    EXPECT_FALSE(reopened) << "a held key does not ask again";
    EXPECT_TRUE(askedAgain) << "a new press asks";
    EXPECT_EQ(game.state, Aiming);
    EXPECT_TRUE(app.view.inGame);
  }
}

// The answers, by key and by click in a window scaled by 1.5 with bars
// above and below, each acted on (Yes leaves the frame for the menu); a
// press let go off its button answers nothing.
TEST_F(QuestionTest, KeysAndClicksAnswer) {
  // Back-buffer centres of the buttons and their client points at 1.5.
  constexpr int kYesX = 660 * 3 / 2, kNoX = 776 * 3 / 2, kButtonY = 430 * 3 / 2 + 185;
  struct Case {
    const char* name;
    std::function<void()> act;
    bool yes;
  };
  const Case cases[] = {
      {"Y", [] { onKeyDown(Key::Y, true); }, true},
      {"Enter", [] { onKeyDown(Key::Enter, true); }, true},
      {"N", [] { onKeyDown(Key::N, true); }, false},
      {"Esc", [] { onKeyDown(Key::Escape, true); }, false},
      {"click on Yes",
       [] {
         onLeftButtonDown(kYesX, kButtonY);
         onLeftButtonUp(kYesX, kButtonY);
       },
       true},
      {"click on No",
       [] {
         onLeftButtonDown(kNoX, kButtonY);
         onLeftButtonUp(kNoX, kButtonY);
       },
       false},
      {"pressed on No, let go on Yes, then Y",
       [] {
         onLeftButtonDown(kNoX, kButtonY);
         onMouseMove(kYesX, kButtonY);
         onLeftButtonUp(kYesX, kButtonY);
         if (app.question.answer < 0) onKeyDown(Key::Y, true);
       },
       true},
      {"the window closed", [] { onCloseRequested(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    aiming();
    headless::setClientSize(1650, 1480);
    renderFrame(video.canvas, game, app.view);
    present();
    const std::vector<uint32_t> before(video.canvas.pixels, video.canvas.pixels + kTableW * kTableH);
    openQuestion("Feltwick", kLeaveText, QuestionAction::LeaveFrame);
    // One iteration shows the question, the next takes the answer.
    runIteration();
    EXPECT_TRUE(app.question.open);
    EXPECT_NE(std::memcmp(before.data(), video.canvas.pixels, kSurfaceBytes), 0) << "the panel is drawn";
    int answers = 0;
    headless::queueEvent([&] {
      ++answers;
      c.act();
    });
    const bool goOn = runIteration();
    EXPECT_EQ(goOn, std::string(c.name) != "the window closed");
    EXPECT_EQ(answers, 1) << "one pump was enough";
    EXPECT_FALSE(app.question.open);
    EXPECT_EQ(app.view.inGame, !c.yes) << "Yes leaves the frame, No stays";
    EXPECT_EQ(std::memcmp(before.data(), video.canvas.pixels, kSurfaceBytes), 0)
        << "the frame under the question is put back";
    EXPECT_TRUE(frameInputsChanged()) << "the next iteration shows the frame again";
  }
}

// The panel is drawn over the last frame, with the hovered button lit, and
// presented again at a new window size while it is open; the game stands
// still meanwhile.
TEST_F(QuestionTest, DrawnOverTheLastFrameAndRepaintedWhileOpen) {
  aiming();
  // A shot rolling: a ball that would move if the game ran.
  game.state = Rolling;
  game.balls[1].vx = 100.0f;
  renderFrame(video.canvas, game, app.view);
  present();
  const std::vector<uint32_t> frame(video.canvas.pixels, video.canvas.pixels + kTableW * kTableH);
  const Game still = game;
  std::vector<uint32_t> shown, hovered;
  std::vector<PresentPlan> plans;
  openQuestion("Feltwick", kLeaveText, QuestionAction::LeaveFrame);
  runIteration();
  script({
      [&] {
        shown.assign(video.canvas.pixels, video.canvas.pixels + kTableW * kTableH);
        onMouseMove(660, 430);
      },
      [&] {
        hovered.assign(video.canvas.pixels, video.canvas.pixels + kTableW * kTableH);
        headless::setClientSize(2200, 1480);
      },
      [&] {
        plans = headless::presents();
        onKeyDown(Key::N, true);
      },
  });
  for (int i = 0; i < 10 && app.question.open; ++i) {
    headless::advanceTime(0.02);
    runIteration();
  }
  EXPECT_FALSE(app.question.open);
  EXPECT_TRUE(app.view.inGame);
  EXPECT_EQ(std::memcmp(&still, &game, sizeof game), 0) << "nothing moved while it was open";

  std::memcpy(video.canvas.pixels, frame.data(), kSurfaceBytes);
  drawQuestionPanel(video.canvas, "Feltwick", kLeaveText, kNoButton, kNoButton);
  EXPECT_EQ(std::memcmp(shown.data(), video.canvas.pixels, kSurfaceBytes), 0);
  std::memcpy(video.canvas.pixels, frame.data(), kSurfaceBytes);
  drawQuestionPanel(video.canvas, "Feltwick", kLeaveText, kYesButton, kNoButton);
  EXPECT_EQ(std::memcmp(hovered.data(), video.canvas.pixels, kSurfaceBytes), 0);
  EXPECT_NE(shown, hovered) << "the hovered button is lit";
  EXPECT_NE(shown[10 * kTableW + 10], frame[10 * kTableW + 10]) << "the frame behind is dimmed";
  ASSERT_GE(plans.size(), 3u);
  EXPECT_EQ(plans.back().clientW, 2200);
  EXPECT_EQ(plans.back().scale, 2.0f);
}

TEST(QuestionButtons, HitRectangles) {
  struct Case {
    int x, y, button;
  };
  const Case cases[] = {{610, 412, kYesButton},     {709, 447, kYesButton},
                        {710, 430, kNoButton},      {726, 430, kNoAnswerButton},
                        {825, 447, kNoAnswerButton}, {826, 430, kNoButton},
                        {660, 411, kNoButton},      {660, 448, kNoButton}};
  for (const Case& c : cases) EXPECT_EQ(questionButtonAt(c.x, c.y), c.button) << c.x << ", " << c.y;
}

}  // namespace

// The question box the game draws itself: its iterations of the main loop
// and the input it takes while open.
#include "app/question.h"

#include <cstring>

#include "app/game.h"
#include "platform/platform.h"
#include "render/render.h"

namespace {

// Client coordinates to back-buffer pixels by the last present's mapping,
// as the game's own mouse handling maps them; app.view.mouseX and mouseY stay
// as they were, for the game.
int buttonAtClient(int x, int y) {
  const int bx = static_cast<int>((static_cast<float>(x) - app.viewOffsetX) / app.viewScale);
  const int by = static_cast<int>((static_cast<float>(y) - app.viewOffsetY) / app.viewScale);
  return questionButtonAt(bx, by, app.view.touch != 0);
}

void answer(bool yes) {
  if (app.question.answer < 0) app.question.answer = yes ? 1 : 0;
}

void questionKeyDown(Key key, bool firstPress) {
  if (!firstPress) return;
  switch (key) {
    case Key::Y:
    case Key::Enter: answer(true); break;
    case Key::N:
    case Key::Escape: answer(false); break;
    default: break;
  }
}

}  // namespace

void questionInput(const InputEvent& e) {
  QuestionBox& q = app.question;
  switch (e.kind) {
    case InputEvent::Kind::KeyDown: questionKeyDown(e.key, e.firstPress); break;
    case InputEvent::Kind::MouseMove:
    case InputEvent::Kind::PointerPlaced: q.hover = buttonAtClient(e.x, e.y); break;
    case InputEvent::Kind::LeftDown:
      q.hover = buttonAtClient(e.x, e.y);
      q.pressed = q.hover;
      break;
    case InputEvent::Kind::LeftUp:
      // A button answers when the press that went down on it is let go on
      // it, as on a platform's own box.
      q.hover = buttonAtClient(e.x, e.y);
      if (q.pressed != kNoButton && q.pressed == q.hover) answer(q.pressed == kYesButton);
      q.pressed = kNoButton;
      break;
    case InputEvent::Kind::TouchMove: q.hover = buttonAtClient(e.x, e.y); break;
    case InputEvent::Kind::Tap:
      // A finger's tap is a press and a release on the same spot.
      q.hover = buttonAtClient(e.x, e.y);
      if (q.hover != kNoButton) answer(q.hover == kYesButton);
      q.pressed = kNoButton;
      break;
    case InputEvent::Kind::KeyUp:
    case InputEvent::Kind::RightDown:
    case InputEvent::Kind::Wheel:
    case InputEvent::Kind::Nudge:
    case InputEvent::Kind::PowerSet:
    case InputEvent::Kind::PowerRelease: break;
  }
}

void openQuestion(const char* title, const char* text, QuestionAction onYes) {
  QuestionBox& q = app.question;
  q.open = true;
  q.title = title;
  q.text = text;
  q.onYes = onYes;
  q.answer = -1;
  q.hover = kNoButton;
  q.pressed = kNoButton;
  q.drawnHover = -1;
  q.drawnPressed = -1;
  std::memcpy(q.held, q.down, sizeof q.held);
  std::memcpy(q.frameUnder, video.canvas.pixels, sizeof q.frameUnder);
}

void runQuestion() {
  QuestionBox& q = app.question;
  if (app.quitRequested) answer(false);
  if (q.answer < 0) {
    const bool changed = q.hover != q.drawnHover || q.pressed != q.drawnPressed;
    if (changed) {
      copySurface(video.canvas, q.frameUnder);
      drawQuestionPanel(video.canvas, q.title, q.text, q.hover, q.pressed, app.view.touch != 0);
      q.drawnHover = q.hover;
      q.drawnPressed = q.pressed;
    }
    presentFrame(changed);
    return;
  }
  copySurface(video.canvas, q.frameUnder);
  q.open = false;
  forgetShownFrame();
  if (q.answer == 1) doQuestionAction(q.onYes);
}

void doQuestionAction(QuestionAction action) {
  switch (action) {
    case QuestionAction::LeaveFrame: returnToMenu(); break;
    case QuestionAction::Concede: concedeFrame(); break;
  }
}

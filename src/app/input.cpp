// Input: window events turned into changes of game and app. Nothing is drawn
// here; the main loop renders every iteration. Continuous input (power
// growth, arrow-key aim) is the frame update's job.
#include "app/input.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "app/game.h"
#include "app/shots.h"
#include "app/question.h"
#include "platform/platform.h"
#include "state/layout.h"
#include "state/float_math.h"

namespace {

constexpr const char* kTitle = "Feltwick";

constexpr float kAimDeadZoneSq = 100.0f;  // no aiming within 10 px of the cue ball
constexpr float kFineAimRate = 0.12f;     // cue turn per mouse turn with Shift
constexpr float kMinShotPower = 0.04f;    // a shorter charge is dropped

// Menu row (or key 1-5) to the level of the match: Easy, Medium, Hard, two
// players, then the practice table.
constexpr int kRowLevel[kMenuRows] = {1, 2, 3, 0, kNoOpponent};
constexpr int kArrangeStep = 1;        // px an arrow key moves the ball picked up
constexpr int kArrangeStepShift = 10;  // with Shift

bool humanToPlay() { return isHuman(game.currentPlayer); }

bool humanAiming() {
  return app.view.inGame && game.state == Aiming && humanToPlay() && !app.view.helpVisible &&
         !app.view.arranging;
}

// Client coordinates to back-buffer pixels with the last present's mapping.
void mapMouse(int x, int y) {
  app.view.mouseX = static_cast<int>((static_cast<float>(x) - app.viewOffsetX) / app.viewScale);
  app.view.mouseY = static_cast<int>((static_cast<float>(y) - app.viewOffsetY) / app.viewScale);
}

// What a held button or key was doing ends.
void dropHeldActions() {
  app.view.charging = false;
  app.spinDragging = false;
  app.arrangeDragging = false;
}

// A question box takes the keyboard focus, as any modal window does: a
// charge in progress is dropped and a spin drag ends, whatever the answer,
// so a Space released while the box was open plays no shot. Without a box
// of the platform's own the game asks in its window, and a Yes acts once
// it is given.
void ask(const char* question, QuestionAction onYes) {
  dropHeldActions();
  if (!platformHasNativeQuestionBox()) {
    openQuestion(kTitle, question, onYes);
  } else if (platformAskYesNo(kTitle, question)) {
    doQuestionAction(onYes);
  }
}

// The key state the question box keeps; Other stands for many keys and is
// never kept.
void noteKey(Key key, bool down) {
  if (key == Key::Other) return;
  const int k = static_cast<int>(key);
  app.question.down[k] = down;
  if (!down) app.question.held[k] = false;
}

void beginCharge() {
  if (!humanAiming() || app.view.charging) return;
  app.view.charging = true;
  app.view.power = 0.0f;
}

void releaseCharge() {
  const float p = app.view.power;
  app.view.charging = false;
  if (p > kMinShotPower && humanAiming()) strikeLive(p);
}

// ---- Shots without holding ---------------------------------------------------
//
// PageUp, PageDown and the wheel set the power in steps that stay from shot
// to shot, and Enter strikes at it; a held charge goes on as before and
// wins while it is held.

float steppedPower() {
  return static_cast<float>(app.view.powerSteps) / static_cast<float>(kPowerSteps);
}

// The human to play may set the power while placing the cue ball too, but
// not while a charge is held.
void stepPower(int steps) {
  const bool toAct = game.state == Aiming || game.state == BallInHand;
  if (!app.view.inGame || !toAct || !humanToPlay() || app.view.helpVisible || app.view.charging) {
    return;
  }
  const int by = steps < -kPowerSteps ? -kPowerSteps : (steps > kPowerSteps ? kPowerSteps : steps);
  const int n = app.view.powerSteps + by;
  app.view.powerSteps = n < 0 ? 0 : (n > kPowerSteps ? kPowerSteps : n);
}

// Where Enter puts the cue ball in hand: the point the preview shows when
// it is legal, else the cue ball's own starting spot, else the first legal
// point of a walk over the D from the baulk line outwards.
bool keyboardPlacement(float* x, float* y) {
  clampPlacement(app.view.mouseX, app.view.mouseY, x, y);
  if (isLegalCuePlace(game, *x, *y)) return true;
  *x = kRack[kCueBall].x;
  *y = kRack[kCueBall].y;
  if (isLegalCuePlace(game, *x, *y)) return true;
  constexpr float kWalk = 7.0f;  // px between the points tried
  for (int across = 0; across <= 10; ++across) {
    for (int along = 0; along <= 20; ++along) {
      // 0, +1, -1, +2, -2 ... steps from the D's centre line.
      const int off = (along + 1) / 2 * (along % 2 == 1 ? 1 : -1);
      *x = kBaulkX - kWalk * static_cast<float>(across);
      *y = kDCentreY + kWalk * static_cast<float>(off);
      if (isLegalCuePlace(game, *x, *y)) return true;
    }
  }
  return false;
}

// Enter while a human plays: places the cue ball in hand, or strikes at
// the power set in steps (none set, nothing happens).
void enterKey() {
  if (!humanToPlay()) return;
  if (game.state == BallInHand) {
    float x = 0.0f;
    float y = 0.0f;
    if (!keyboardPlacement(&x, &y)) return;
    placeCueBall(game, x, y);
    app.lastMouseAngle = game.aimAngle;
  } else if (humanAiming() && !app.view.charging && steppedPower() > kMinShotPower) {
    strikeLive(steppedPower());
  }
}

// Dragging up gives top spin, down screw, sideways side; the dot stays
// inside the widget's disc however far the mouse goes.
void applySpinFromMouse() {
  float sx = static_cast<float>(app.view.mouseX - kSpinWidgetX) / kSpinWidgetRadius;
  float sy = static_cast<float>(app.view.mouseY - kSpinWidgetY) / kSpinWidgetRadius;
  const float r = std::sqrt(sx * sx + sy * sy);
  if (r > kSpinLimit) {
    const float k = kSpinLimit / r;
    sx = sx * k;
    sy = sy * k;
  }
  game.spinSide = sx;
  game.spinTop = -sy;
}

// The mouse's angle around the cue ball; false within the dead zone, where
// the mouse neither aims nor starts a fine turn.
bool mouseAngle(float* a) {
  const float dx = static_cast<float>(app.view.mouseX) - game.balls[kCueBall].x;
  const float dy = static_cast<float>(app.view.mouseY) - game.balls[kCueBall].y;
  if (dx * dx + dy * dy < kAimDeadZoneSq) return false;
  *a = gameAtan2(dy, dx);
  return true;
}

void aimFromMouse() {
  float a = 0.0f;
  if (!mouseAngle(&a)) return;
  if (platformKeyHeld(HeldKey::Shift)) {
    float d = a - app.lastMouseAngle;
    while (d > kPi) d -= kTwoPi;
    while (d < -kPi) d += kTwoPi;
    game.aimAngle += kFineAimRate * d;
  } else {
    game.aimAngle = a;
  }
  app.lastMouseAngle = a;
}

// The press point is pulled into the baulk area first (as the preview
// shows it), so a click right of the D tries the nearest point on the baulk
// line.
void placeCueBallAtMouse() {
  float x = 0.0f;
  float y = 0.0f;
  clampPlacement(app.view.mouseX, app.view.mouseY, &x, &y);
  if (!isLegalCuePlace(game, x, y)) return;
  placeCueBall(game, x, y);
  app.lastMouseAngle = game.aimAngle;
}

// ---- Arranging the practice table ------------------------------------------------

// The next ball on the table after the one picked up, in id order.
void pickNextBall() {
  for (int k = 1; k <= kBallCount; ++k) {
    const int id = (app.view.arrangeBall + k + kBallCount) % kBallCount;
    if (game.balls[id].onTable) {
      app.view.arrangeBall = id;
      return;
    }
  }
  app.view.arrangeBall = -1;
}

void nudgeBall(int dx, int dy) {
  const int id = app.view.arrangeBall;
  if (id < 0) return;
  const int step = platformKeyHeld(HeldKey::Shift) ? kArrangeStepShift : kArrangeStep;
  const Ball& b = game.balls[id];
  arrangeBallTo(id, b.x + static_cast<float>(dx * step), b.y + static_cast<float>(dy * step));
}

// The keys while arranging; true when the key was one of them.
bool arrangeKey(Key key) {
  switch (key) {
    case Key::Tab: pickNextBall(); return true;
    case Key::Left: nudgeBall(-1, 0); return true;
    case Key::Right: nudgeBall(1, 0); return true;
    case Key::Up: nudgeBall(0, -1); return true;
    case Key::Down: nudgeBall(0, 1); return true;
    case Key::P:
      if (!putBackBall()) setNotice("No potted ball to put back, or no room for it");
      return true;
    case Key::K: clearReds(); return true;
    case Key::N: reRack(); return true;
    default: return false;
  }
}

// A press while arranging: on a ball it picks the ball up (the drag moves
// it); elsewhere it puts the ball picked up there, if the place is free.
// The cue ball in hand is placed in the D as ever.
void arrangePress() {
  const float x = static_cast<float>(app.view.mouseX);
  const float y = static_cast<float>(app.view.mouseY);
  const int id = ballAt(x, y);
  if (id >= 0) {
    app.view.arrangeBall = id;
    app.arrangeDragging = true;
  } else if (app.view.arrangeBall >= 0) {
    arrangeBallTo(app.view.arrangeBall, x, y);
  } else if (game.state == BallInHand) {
    placeCueBallAtMouse();
  }
}

// ---- Shots kept: retry, replay, codes ----------------------------------------------

// The keys of the shots kept, in a match; true when the key was one of them.
bool shotKey(Key key) {
  const bool ctrl = platformKeyHeld(HeldKey::Ctrl);
  switch (key) {
    case Key::U:
    case Key::Backspace:
      if (canRetry()) retryShot();
      return true;
    case Key::R:
      if (canReplay()) startReplay(platformKeyHeld(HeldKey::Shift));
      return true;
    case Key::C:
      if (!ctrl) return false;
      copyShotCode();
      return true;
    case Key::V:
      if (!ctrl) return false;
      pasteShotCode();
      return true;
    default:
      return false;
  }
}

// Keys during a replay: Esc ends it, Q switches the quarter speed; the
// match hears nothing else.
void replayKey(Key key) {
  if (key == Key::Escape) {
    endReplay();
  } else if (key == Key::Q) {
    app.replay.quarter = !app.replay.quarter;
  }
}

void menuKey(Key key) {
  switch (key) {
    case Key::Num1: startMatch(kRowLevel[0]); break;
    case Key::Num2: startMatch(kRowLevel[1]); break;
    case Key::Num3: startMatch(kRowLevel[2]); break;
    case Key::Num4: startMatch(kRowLevel[3]); break;
    case Key::Num5: startMatch(kRowLevel[4]); break;
    case Key::Escape: app.quitRequested = true; break;
    case Key::V:
      if (platformKeyHeld(HeldKey::Ctrl)) pasteShotCode();
      break;
    default: break;
  }
}

void frameOverKey(Key key) {
  if (key == Key::M) {
    returnToMenu();
  } else if (key == Key::Enter) {
    // A practice table has one player, who breaks every rack.
    app.nextBreaker = isPractice(game) ? 0 : 1 - app.nextBreaker;
    newFrame(app.nextBreaker);
    app.stepAccumulator = 0.0f;
  }
}

void playKey(Key key) {
  switch (key) {
    case Key::A:
      app.view.guideMode = (app.view.guideMode + 1) % 3;
      break;
    case Key::C:
      // A practice table has nobody to concede to.
      if (game.state == Aiming && humanToPlay() && !isPractice(game)) {
        ask("Concede this frame?", QuestionAction::Concede);
      }
      break;
    case Key::S:
      app.view.soundEnabled = !app.view.soundEnabled;
      break;
    case Key::X:
      game.spinSide = 0.0f;
      game.spinTop = 0.0f;
      break;
    case Key::L:
      app.view.ballLabels = app.view.ballLabels == 0 ? 1 : 0;
      break;
    case Key::Space:
      beginCharge();
      break;
    case Key::T:
      if (isPractice(game)) toggleArranging();
      break;
    case Key::Enter:
      enterKey();
      break;
    default:
      break;
  }
}

void gameKeyDown(Key key, bool firstPress) {
  if (firstPress) setNotice("");
  if (app.replay.active) {
    if (firstPress) replayKey(key);
    return;
  }
  if (!app.view.inGame) {
    menuKey(key);
    return;
  }
  if (key == Key::H && firstPress) {
    app.view.helpVisible = !app.view.helpVisible;
    app.view.helpPage = 0;
    return;
  }
  if (app.view.helpVisible) {
    if (key == Key::Escape) app.view.helpVisible = false;
    if (key == Key::Tab && firstPress) app.view.helpPage ^= 1;
    return;
  }
  if (key == Key::Escape && firstPress) {
    if (app.view.charging) {
      app.view.charging = false;
    } else if (game.state == FrameOver) {
      returnToMenu();
    } else {
      ask("Leave this frame and return to the main menu?", QuestionAction::LeaveFrame);
    }
    return;
  }
  if (firstPress && shotKey(key)) return;
  // Arrows repeat while held, as the aim's do.
  if (app.view.arranging && (firstPress || key == Key::Left || key == Key::Right ||
                             key == Key::Up || key == Key::Down)) {
    if (!canArrange()) app.view.arranging = 0;
    if (app.view.arranging && arrangeKey(key)) return;
  }
  if (game.state == FrameOver) {
    frameOverKey(key);
    return;
  }
  // A held PageUp or PageDown goes on stepping, as a held key repeats.
  if (key == Key::PageUp || key == Key::PageDown) {
    stepPower(key == Key::PageUp ? 1 : -1);
    return;
  }
  if (firstPress) playKey(key);
}

void gameMouseMove(int x, int y) {
  mapMouse(x, y);
  if (!app.view.inGame) {
    app.view.menuHover = menuRowAt(app.view.mouseX, app.view.mouseY);
    return;
  }
  if (app.spinDragging) {
    applySpinFromMouse();
    return;
  }
  if (app.arrangeDragging) {
    arrangeBallTo(app.view.arrangeBall, static_cast<float>(app.view.mouseX),
                  static_cast<float>(app.view.mouseY));
    return;
  }
  if (humanAiming()) aimFromMouse();
}

void gameLeftButtonDown(int x, int y) {
  mapMouse(x, y);
  setNotice("");
  if (app.replay.active) {
    endReplay();
    return;
  }
  if (!app.view.inGame) {
    const int row = menuRowAt(app.view.mouseX, app.view.mouseY);
    if (row >= 0) startMatch(kRowLevel[row]);
    return;
  }
  if (app.view.helpVisible || game.state == FrameOver || !humanToPlay()) return;
  if (app.view.arranging && canArrange()) {
    arrangePress();
    return;
  }
  // 64-bit: a tiny window maps the mouse tens of millions of pixels away.
  const int64_t dx = app.view.mouseX - kSpinWidgetX;
  const int64_t dy = app.view.mouseY - kSpinWidgetY;
  if (dx * dx + dy * dy < kSpinGrabSq) {
    app.spinDragging = true;
    applySpinFromMouse();
  } else if (game.state == Aiming) {
    beginCharge();
  } else if (game.state == BallInHand) {
    placeCueBallAtMouse();
  }
}

void gamePointerPlaced(int x, int y) {
  if (!platformKeyHeld(HeldKey::Shift) || !app.view.inGame || app.spinDragging || !humanAiming()) {
    gameMouseMove(x, y);
    return;
  }
  mapMouse(x, y);
  float a = 0.0f;
  if (mouseAngle(&a)) app.lastMouseAngle = a;
}

void gameInput(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::KeyDown: gameKeyDown(e.key, e.firstPress); break;
    case InputEvent::Kind::KeyUp:
      if (e.key == Key::Space && app.view.charging) releaseCharge();
      break;
    case InputEvent::Kind::MouseMove: gameMouseMove(e.x, e.y); break;
    case InputEvent::Kind::LeftDown: gameLeftButtonDown(e.x, e.y); break;
    case InputEvent::Kind::LeftUp:
      mapMouse(e.x, e.y);
      app.spinDragging = false;
      app.arrangeDragging = false;
      if (app.view.charging) releaseCharge();
      break;
    case InputEvent::Kind::PointerPlaced: gamePointerPlaced(e.x, e.y); break;
    case InputEvent::Kind::RightDown:
      if (app.replay.active) endReplay();
      app.view.charging = false;
      break;
    case InputEvent::Kind::Wheel: stepPower(e.x); break;
  }
}

// The one place input is routed: an open question takes all of it, and
// nothing then reaches the game.
void route(const InputEvent& e) {
  if (app.question.open) {
    questionInput(e);
  } else {
    gameInput(e);
  }
}

}  // namespace

void onKeyDown(Key key, bool firstPress) {
  // A key held since a question opened is the same press, however the
  // platform reports it once the question is gone.
  if (app.question.held[static_cast<int>(key)]) firstPress = false;
  noteKey(key, true);
  route({InputEvent::Kind::KeyDown, key, firstPress, 0, 0});
}

void onKeyUp(Key key) {
  noteKey(key, false);
  route({InputEvent::Kind::KeyUp, key, false, 0, 0});
}

void onMouseMove(int x, int y) { route({InputEvent::Kind::MouseMove, Key::Other, false, x, y}); }

void onLeftButtonDown(int x, int y) {
  platformCaptureMouse(true);
  route({InputEvent::Kind::LeftDown, Key::Other, false, x, y});
}

void onLeftButtonUp(int x, int y) {
  platformCaptureMouse(false);
  route({InputEvent::Kind::LeftUp, Key::Other, false, x, y});
}

void onPointerPlaced(int x, int y) {
  route({InputEvent::Kind::PointerPlaced, Key::Other, false, x, y});
}

void onRightButtonDown() { route({InputEvent::Kind::RightDown, Key::Other, false, 0, 0}); }

void onWheel(int notches) { route({InputEvent::Kind::Wheel, Key::Other, false, notches, 0}); }

// The keys are let go where the game does not see it: none counts as down
// or held any more.
void onFocusLost() {
  dropHeldActions();
  std::memset(app.question.down, 0, sizeof app.question.down);
  std::memset(app.question.held, 0, sizeof app.question.held);
  app.question.pressed = kNoButton;
}

void onCloseRequested() { app.quitRequested = true; }

void onExposed() { present(); }

ControlsView controlsView() {
  ControlsView v{};
  v.inGame = app.view.inGame;
  v.frameOver = app.view.inGame && game.state == FrameOver;
  v.helpVisible = app.view.helpVisible;
  v.humanAiming = humanAiming();
  v.charging = app.view.charging;
  v.guideMode = app.view.guideMode;
  v.soundEnabled = app.view.soundEnabled != 0;
  v.spinSide = game.spinSide;
  v.spinTop = game.spinTop;
  v.questionOpen = app.question.open;
  v.powerSteps = app.view.powerSteps;
  v.ballLabels = app.view.ballLabels != 0;
  v.announcement = app.announcer.text;
  v.announcements = app.announcer.count;
  v.practice = app.view.inGame && isPractice(game);
  v.canArrange = canArrange();
  v.arranging = app.view.arranging != 0;
  v.canRetry = canRetry();
  v.canReplay = canReplay();
  v.replaying = app.replay.active;
  v.hasShot = app.view.inGame && app.shots.count > 0;
  return v;
}

bool openShotCodeText(const char* text, int len) {
  if (app.question.open) return false;
  return openShotCode(text, len);
}

int lastShotCodeText(char* out, int size) {
  if (size < kShotCodeBufferSize) return 0;
  return lastShotCode(out);
}

// Input: window events turned into changes of game and app. Nothing is drawn
// here; the main loop renders every iteration. Continuous input (power
// growth, arrow-key aim) is the frame update's job.
#include "app/input.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/game.h"
#include "app/shots.h"
#include "app/question.h"
#include "platform/platform.h"
#include "state/helpers.h"
#include "state/layout.h"
#include "state/float_math.h"

namespace {

constexpr const char* kTitle = "Feltwick";

constexpr float kAimDeadZoneSq = 100.0f;  // no aiming within 10 px of the cue ball
constexpr float kFineAimRate = 0.12f;     // cue turn per mouse turn with Shift
constexpr float kMinShotPower = 0.04f;    // a shorter charge is dropped

// Fingers: the cue turns by travel across the aim line.
constexpr float kTouchAimRate = 0.0017f;  // rad per CSS px, just under 0.1 degree
constexpr float kTouchFineShare = 0.1f;   // of that with fine aim
constexpr float kNudgeStep = 0.00087f;    // rad, 0.05 degree
constexpr float kTravelUnit = 0.01f;      // CSS px per unit of reported travel

// The power control: a dead start, then the soft shots with a stopping
// distance that grows about evenly along the way (it goes as (p + 0.02)
// to the 1.5), then the rest up to full power.
constexpr float kPowerDeadEnd = 0.05f;    // of the way: up to here no shot
constexpr float kPowerSoftEnd = 0.62f;    // of the way: the soft shots end here
constexpr float kSoftTopPower = 0.16f;    // a roll just past the far cushion from the D
constexpr float kRollOffset = 0.02f;
constexpr float kRollExponent = 1.5f;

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
  app.powerByPosition = false;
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


// Back-buffer point of client (x, y) by the last present, as floats.
void toBuffer(int x, int y, float* bx, float* by) {
  *bx = (static_cast<float>(x) - app.viewOffsetX) / app.viewScale;
  *by = (static_cast<float>(y) - app.viewOffsetY) / app.viewScale;
}

// The cue ball in hand goes to the D's place nearest the finger (its
// pixel, as the mouse's click and the shadow take it); the prompt then says
// what comes next.
void placeCueBallNear(int x, int y) {
  mapMouse(x, y);
  float px = 0.0f;
  float py = 0.0f;
  if (!nearestLegalCuePlace(game, static_cast<float>(app.view.mouseX), static_cast<float>(app.view.mouseY), &px,
                            &py)) {
    return;
  }
  placeCueBall(game, px, py);
  app.lastMouseAngle = game.aimAngle;
  std::snprintf(game.message, kMessageSize, "%s to play - drag to aim, slide along Power to shoot",
                playerDisplayName(game, game.currentPlayer).text);
  game.messageIsFoul = 0;
}

// The object ball on the table whose centre is nearest (bx, by), within
// reach of its edge; -1 none.
int objectBallAt(float bx, float by, float reach) {
  int best = -1;
  float bestSq = (kBallRadius + reach) * (kBallRadius + reach);
  for (int id = 1; id < kBallCount; ++id) {
    const Ball& b = game.balls[id];
    if (!b.onTable) continue;
    const float d = (b.x - bx) * (b.x - bx) + (b.y - by) * (b.y - by);
    if (d <= bestSq) {
      bestSq = d;
      best = id;
    }
  }
  return best;
}

float touchAimShare() { return platformKeyHeld(HeldKey::Shift) ? kTouchFineShare : 1.0f; }


void gameTap(int x, int y, int slop) {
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
  if (app.view.helpVisible) {
    app.view.helpVisible = false;
    return;
  }
  if (game.state == FrameOver || !humanToPlay() || app.view.charging) return;
  if (game.state == BallInHand) {
    placeCueBallNear(x, y);
    return;
  }
  if (game.state != Aiming) return;
  float bx = 0.0f;
  float by = 0.0f;
  toBuffer(x, y, &bx, &by);
  const float reach = app.viewScale > 0.0f ? static_cast<float>(slop) / app.viewScale : 0.0f;
  const int id = objectBallAt(bx, by, reach);
  if (id < 0) return;
  const Ball& cue = game.balls[kCueBall];
  game.aimAngle = gameAtan2(game.balls[id].y - cue.y, game.balls[id].x - cue.x);
}

void gameTouchMove(int x, int y, int dx, int dy) {
  mapMouse(x, y);
  if (!app.view.inGame) {
    app.view.menuHover = menuRowAt(app.view.mouseX, app.view.mouseY);
    return;
  }
  if (!humanAiming()) return;
  // Travel along the aim line turns nothing; across it, the line's far end
  // follows the finger.
  const float mx = static_cast<float>(dx) * kTravelUnit;
  const float my = static_cast<float>(dy) * kTravelUnit;
  const float across = my * gameCos(game.aimAngle) - mx * gameSin(game.aimAngle);
  game.aimAngle += kTouchAimRate * touchAimShare() * across;
}

void gamePowerSet(int position) {
  if (!app.view.charging) {
    if (!humanAiming()) return;
    app.view.charging = true;
  }
  app.powerByPosition = true;
  app.view.power = powerAtPosition(position);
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
    case InputEvent::Kind::Tap: gameTap(e.x, e.y, e.dx); break;
    case InputEvent::Kind::TouchMove: gameTouchMove(e.x, e.y, e.dx, e.dy); break;
    case InputEvent::Kind::Nudge:
      if (humanAiming()) game.aimAngle += kNudgeStep * touchAimShare() * static_cast<float>(e.x);
      break;
    case InputEvent::Kind::PowerSet: gamePowerSet(e.x); break;
    case InputEvent::Kind::PowerRelease:
      if (app.view.charging && app.powerByPosition) releaseCharge();
      break;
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
  route({InputEvent::Kind::KeyDown, key, firstPress, 0, 0, 0, 0});
}

void onKeyUp(Key key) {
  noteKey(key, false);
  route({InputEvent::Kind::KeyUp, key, false, 0, 0, 0, 0});
}

void onMouseMove(int x, int y) { route({InputEvent::Kind::MouseMove, Key::Other, false, x, y, 0, 0}); }

void onLeftButtonDown(int x, int y) {
  platformCaptureMouse(true);
  route({InputEvent::Kind::LeftDown, Key::Other, false, x, y, 0, 0});
}

void onLeftButtonUp(int x, int y) {
  platformCaptureMouse(false);
  route({InputEvent::Kind::LeftUp, Key::Other, false, x, y, 0, 0});
}

void onPointerPlaced(int x, int y) {
  route({InputEvent::Kind::PointerPlaced, Key::Other, false, x, y, 0, 0});
}

void onRightButtonDown() { route({InputEvent::Kind::RightDown, Key::Other, false, 0, 0, 0, 0}); }

void onWheel(int notches) { route({InputEvent::Kind::Wheel, Key::Other, false, notches, 0, 0, 0}); }

// The keys are let go where the game does not see it: none counts as down
// or held any more.
void onFocusLost() {
  dropHeldActions();
  std::memset(app.question.down, 0, sizeof app.question.down);
  std::memset(app.question.held, 0, sizeof app.question.held);
  app.question.pressed = kNoButton;
}

void onTouchWords(bool on) { app.view.touch = on ? 1 : 0; }

void onTap(int x, int y, int slop) { route({InputEvent::Kind::Tap, Key::Other, false, x, y, slop, 0}); }

void onTouchMove(int x, int y, int dx, int dy) {
  route({InputEvent::Kind::TouchMove, Key::Other, false, x, y, dx, dy});
}

void onAimNudge(int steps) { route({InputEvent::Kind::Nudge, Key::Other, false, steps, 0, 0, 0}); }

float powerAtPosition(int position) {
  const int p = position < 0 ? 0 : (position > kPowerPositions ? kPowerPositions : position);
  const float u = static_cast<float>(p) / static_cast<float>(kPowerPositions);
  if (u <= kPowerDeadEnd) return kMinShotPower * u / kPowerDeadEnd;
  const float softRoll = gamePow(kSoftTopPower + kRollOffset, kRollExponent);
  const float lowRoll = gamePow(kMinShotPower + kRollOffset, kRollExponent);
  if (u <= kPowerSoftEnd) {
    // The stopping distance grows evenly with the way along the soft part.
    const float t = (u - kPowerDeadEnd) / (kPowerSoftEnd - kPowerDeadEnd);
    return gamePow(lowRoll + (softRoll - lowRoll) * t, 1.0f / kRollExponent) - kRollOffset;
  }
  // Beyond, a square that leaves at the soft part's own slope and ends at 1.
  const float slope = (softRoll - lowRoll) / (kPowerSoftEnd - kPowerDeadEnd) /
                      (kRollExponent * gamePow(kSoftTopPower + kRollOffset, kRollExponent - 1.0f));
  const float span = 1.0f - kPowerSoftEnd;
  const float bend = (1.0f - kSoftTopPower - slope * span) / (span * span);
  const float t = u - kPowerSoftEnd;
  return clampf(kSoftTopPower + slope * t + bend * t * t, 0.0f, 1.0f);
}

void onPowerSet(int position) { route({InputEvent::Kind::PowerSet, Key::Other, false, position, 0, 0, 0}); }

void onPowerRelease() { route({InputEvent::Kind::PowerRelease, Key::Other, false, 0, 0, 0, 0}); }

void onCloseRequested() { app.quitRequested = true; }

void onExposed() { present(); }

ControlsView controlsView() {
  // Cleared whole, padding too: the page's side compares views byte for byte.
  ControlsView v;
  std::memset(&v, 0, sizeof v);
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
  v.power = app.view.charging ? app.view.power : 0.0f;
  v.powerByPosition = app.view.charging && app.powerByPosition;
  v.aimAngle = game.aimAngle;
  for (int p = 0; p < 2; ++p) {
    std::snprintf(v.names[p], sizeof v.names[p], "%s", playerDisplayName(game, p).text);
    v.score[p] = game.score[p];
    v.framesWon[p] = game.framesWon[p];
  }
  v.currentPlayer = game.currentPlayer;
  v.currentBreak = game.currentBreak;
  if (game.state != FrameOver) {
    const BallsOn on = ballsOn(game.redsLeft, game.colourOn, game.colourIndex);
    const int first = on.first > kBlackBall ? kBlackBall : on.first;
    const char* word = on.count > 1 ? (on.first == 1 ? "red" : "a colour") : kBallNames[ballValue(first)];
    std::snprintf(v.ballOn, sizeof v.ballOn, "%s", word);
  }
  std::snprintf(v.message, sizeof v.message, "%s", game.message);
  v.messageIsFoul = game.messageIsFoul != 0;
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

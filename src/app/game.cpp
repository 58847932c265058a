// The application record and the state update of one game frame.
#include "app/game.h"

#include <cstdlib>
#include <cstring>

#include "ai/computer.h"
#include "app/question.h"
#include "audio/sound.h"
#include "platform/platform.h"
#include "rules/referee.h"
#include "state/helpers.h"

Game game;
App app;
Rng rng = {kRngSeed};
Video video;

void resetGlobals() {
  std::memset(&game, 0, sizeof game);
  // The frame under a question (most of App) is written whole whenever a
  // question opens, before anything reads it: clearing it would only make
  // the kernel hand over and zero megabytes of fresh pages at start-up.
  char* const whole = reinterpret_cast<char*>(&app);
  char* const under = reinterpret_cast<char*>(app.question.frameUnder);
  char* const after = under + sizeof app.question.frameUnder;
  std::memset(whole, 0, static_cast<size_t>(under - whole));
  std::memset(after, 0, static_cast<size_t>(whole + sizeof app - after));
  app.view.menuHover = -1;
  app.view.guideMode = 2;
  app.view.soundEnabled = 1;
  app.view.arrangeBall = -1;
  app.computer.computerPhase = Think;
  app.viewScale = 1.0f;
  app.lanes = runLanes();
  // Every loop of the frame, its backgrounds' painting and its text, at
  // the run's width.
  video.canvas.lanes = app.lanes;
  video.backgrounds.painter.lanes = app.lanes;
  rng.state = kRngSeed;
}

LaneWidth runLanes() {
  static const LaneWidth lanes = [] {
    LaneWidth widest = LaneWidth::Plain;
#if defined(__SSE2__)
    widest = LaneWidth::Four;
#endif
    if (cpuRunsAvx2()) widest = LaneWidth::Eight;
    const char* v = std::getenv("FELTWICK_LANES");
    LaneWidth cap = LaneWidth::Eight;
    if (v != nullptr && std::strcmp(v, "four") == 0) cap = LaneWidth::Four;
    if (v != nullptr && std::strcmp(v, "plain") == 0) cap = LaneWidth::Plain;
    return static_cast<int>(cap) < static_cast<int>(widest) ? cap : widest;
  }();
  return lanes;
}

float capFrameTime(double seconds) {
  if (seconds > 0.05) return kFrameTimeCap;
  return static_cast<float>(seconds);
}

bool isHuman(int player) { return game.playerLevel[player] <= 0; }

// The computer's turn; a shot it strikes is kept as a human's is. It
// strikes from its build-up phase with the planned aim and a centred tip,
// drawing nothing before the strike, so the start is the game and the
// generator as the turn found them with that aim and spin.
static void computerTurnKeepingShot(float t) {
  const bool mayStrike = game.state == Aiming && app.computer.computerPhase == BuildPower;
  ShotStart start = mayStrike ? shotStartOf(game, rng, 0.0f) : ShotStart{};
  computerTurn(game, app.computer, rng, t);
  if (!mayStrike || game.state != Rolling) return;
  start.game.aimAngle = app.computer.plannedAngle;
  start.game.spinSide = 0.0f;
  start.game.spinTop = 0.0f;
  start.game.computerPower = app.computer.plannedPower;
  start.power = app.computer.plannedPower;
  noteShotStart(start);
}

// Fixed steps for the frame's time; the first step at rest is judged and no
// further step runs in this frame.
static void updateRolling(float t) {
  app.stepAccumulator += t;
  bool judged = false;
  for (int steps = 0; app.stepAccumulator >= kStep && steps < kMaxStepsPerFrame; ++steps) {
    advanceShot(game, app.liveStep);
    app.stepAccumulator -= kStep;
    if (ballsAtRest(game)) {
      app.stepAccumulator = 0.0f;
      judgeShot(game, rng);
      consumeFoulCue(game, app.view, app.sound);
      judged = true;
      break;
    }
  }
  if (!judged && app.stepAccumulator > kAccumulatorDrop) app.stepAccumulator = 0.0f;
}

static void updateHumanAiming(float t) {
  if (app.view.charging && !app.powerByPosition) {
    app.view.power = clampf(app.view.power + t / 1.5f, 0.0f, 1.0f);
  }
  float rate = 0.55f;
  if (platformKeyHeld(HeldKey::Ctrl)) {
    rate = 0.03f;
  } else if (platformKeyHeld(HeldKey::Shift)) {
    rate = 0.09f;
  }
  if (platformKeyHeld(HeldKey::Left)) game.aimAngle -= rate * t;
  if (platformKeyHeld(HeldKey::Right)) game.aimAngle += rate * t;
}

void updateGame(float t) {
  // Read once: a shot judged in this frame may hand the turn over, but the
  // rest of the frame still acts for the player who was to play.
  const int level = game.playerLevel[game.currentPlayer];
  const GameState state = game.state;
  if (state == Rolling) {
    updateRolling(t);
  } else if ((state == BallInHand || state == Aiming) && level > 0) {
    computerTurnKeepingShot(t);
  } else if (state == Aiming && !app.view.arranging) {
    updateHumanAiming(t);
  }
  // A shot struck or judged in this frame ends any charge in progress and
  // hands a fresh turn to whoever plays next.
  if (game.state != state) {
    app.view.charging = false;
    restartComputerTurn(app.computer);
  }
  app.view.humanToAct = (game.state == BallInHand || game.state == Aiming) && level <= 0;
  consumeSoundCues(game, app.view, app.sound);
}

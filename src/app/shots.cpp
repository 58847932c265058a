// The shots kept, retry, the instant replay, the practice table's
// arranging and shot codes. See app/shots.h.
#include "app/shots.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "ai/computer.h"
#include "app/game.h"
#include "audio/sound.h"
#include "platform/platform.h"
#include "rules/referee.h"
#include "state/float_math.h"

namespace {

constexpr float kPickRadiusSq = 9.0f * 9.0f;  // a press this near a ball's centre picks it up
constexpr char kShotPrefix[] = "#shot=";
constexpr int kShotPrefixLength = sizeof kShotPrefix - 1;
// Longer clipboard text is not a code; read a little more than the longest
// so that it is refused as too long rather than cut to fit.
constexpr int kClipboardRead = 1024;

bool twoHumans() { return game.playerLevel[0] <= 0 && game.playerLevel[1] == 0; }

bool betweenShots() {
  return game.state == Aiming || game.state == BallInHand || game.state == FrameOver;
}

const ShotStart& lastShot() { return app.shots.shots[app.shots.count - 1]; }

void beginReplayShot() {
  Replay& r = app.replay;
  const ShotStart& s = app.shots.shots[r.index];
  r.game = s.game;
  r.rng.state = s.rngState;
  r.phase = ReplayAim;
  r.timer = 0.0f;
  r.accumulator = 0.0f;
  std::memset(&r.step, 0, sizeof r.step);
}

void finishReplay() {
  Replay& r = app.replay;
  r.active = false;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016" PRIx64, r.hash);
  platformShotReplayed(hex);
}

// The replay's steps for dt of replay time, as the live loop runs them.
void rollReplay(float dt) {
  Replay& r = app.replay;
  r.accumulator += dt;
  bool judged = false;
  for (int steps = 0; r.accumulator >= kStep && steps < kMaxStepsPerFrame; ++steps) {
    advanceShot(r.game, r.step);
    r.accumulator -= kStep;
    if (ballsAtRest(r.game)) {
      r.accumulator = 0.0f;
      judgeShot(r.game, r.rng);
      consumeFoulCue(r.game, app.view, app.sound);
      r.hash = tableHash(r.game);
      r.phase = ReplayRest;
      r.timer = 0.0f;
      judged = true;
      break;
    }
  }
  if (!judged && r.accumulator > kAccumulatorDrop) r.accumulator = 0.0f;
}

// The nearest free place to (x, y) for ball id, on rings 2 px apart out to
// 200 px; false when none.
bool nearestFreePlace(int id, float x, float y, float* outX, float* outY) {
  if (isLegalBallPlace(game, id, x, y)) {
    *outX = x;
    *outY = y;
    return true;
  }
  for (int ring = 1; ring <= 100; ++ring) {
    const float r = 2.0f * static_cast<float>(ring);
    const int points = 8 * ring;
    for (int k = 0; k < points; ++k) {
      const float a = kTwoPi * static_cast<float>(k) / static_cast<float>(points);
      const float px = x + r * gameCos(a);
      const float py = y + r * gameSin(a);
      if (isLegalBallPlace(game, id, px, py)) {
        *outX = px;
        *outY = py;
        return true;
      }
    }
  }
  return false;
}

bool placeBack(int id, float x, float y) {
  float px = 0.0f;
  float py = 0.0f;
  if (!nearestFreePlace(id, x, y, &px, &py)) return false;
  Ball& b = game.balls[id];
  b = Ball{};
  b.x = px;
  b.y = py;
  b.onTable = 1;
  return true;
}

// What a change of the table leaves: no charge, the step memory finds the
// new layout itself.
void afterArranging() {
  app.view.charging = false;
  app.stepAccumulator = 0.0f;
}

}  // namespace

// ---- Shots and retry --------------------------------------------------------------

void noteShotStart(const ShotStart& start) {
  ShotHistory& h = app.shots;
  if (h.count == kBreakShots) {
    std::memmove(&h.shots[0], &h.shots[1], sizeof h.shots[0] * (kBreakShots - 1));
    h.count -= 1;
  }
  h.shots[h.count++] = start;
}

void strikeLive(float power) {
  noteShotStart(shotStartOf(game, rng, power));
  strikeCue(game, rng, power);
}

void forgetShots() { app.shots.count = 0; }

bool canRetry() {
  return app.view.inGame && !app.replay.active && app.shots.count > 0 && betweenShots() &&
         !app.view.charging && (isPractice(game) || twoHumans());
}

void retryShot() {
  if (!canRetry()) return;
  const ShotStart& s = lastShot();
  game = s.game;
  rng.state = s.rngState;
  // The shot is taken back: the one before is the last again, so a second
  // retry goes a shot further back.
  app.shots.count -= 1;
  app.view.charging = false;
  app.view.power = 0.0f;
  app.view.arrangeBall = -1;
  app.stepAccumulator = 0.0f;
  restartComputerTurn(app.computer);
}

// ---- Replay ----------------------------------------------------------------------

bool canReplay() {
  return app.view.inGame && !app.replay.active && app.shots.count > 0 && betweenShots() &&
         !app.view.charging;
}

void startReplay(bool wholeBreak) {
  if (!canReplay()) return;
  Replay& r = app.replay;
  const bool quarter = r.quarter;
  std::memset(&r, 0, sizeof r);
  r.active = true;
  r.quarter = quarter;
  r.last = app.shots.count - 1;
  r.index = r.last;
  // Back to the shot that began the break (or the oldest kept).
  while (wholeBreak && r.index > 0 && app.shots.shots[r.index].game.currentBreak != 0) r.index -= 1;
  beginReplayShot();
}

void endReplay() {
  // Cut short, the replay reached no table of its own: the page is told
  // nothing (its hash would be the last shot's, or none at all).
  app.replay.active = false;
}

void updateReplay(float t) {
  Replay& r = app.replay;
  if (!r.active) return;
  const float dt = r.quarter ? t * kQuarterSpeed : t;
  if (r.phase == ReplayAim) {
    r.timer += dt;
    if (r.timer >= kReplayAimTime) {
      strikeShot(app.shots.shots[r.index], r.game, r.rng);
      r.phase = ReplayRoll;
      r.accumulator = 0.0f;
    }
  } else if (r.phase == ReplayRoll) {
    rollReplay(dt);
  } else {
    r.timer += dt;
    if (r.timer >= kReplayRestTime) {
      if (r.index < r.last) {
        r.index += 1;
        beginReplayShot();
      } else {
        finishReplay();
      }
    }
  }
  consumeSoundCues(r.game, app.view, app.sound);
}

View replayView() {
  View v = app.view;
  v.charging = false;
  v.power = 0.0f;
  v.helpVisible = false;
  v.humanToAct = false;
  v.arranging = 0;
  v.arrangeBall = -1;
  v.replayMark = app.replay.quarter ? 2 : 1;
  return v;
}

// ---- Practice ---------------------------------------------------------------------

void startPractice() {
  startMatch(kNoOpponent);
}

bool canArrange() {
  return app.view.inGame && isPractice(game) && !app.replay.active && !app.view.charging &&
         (game.state == Aiming || game.state == BallInHand);
}

void toggleArranging() {
  if (app.view.arranging) {
    app.view.arranging = 0;
  } else if (canArrange()) {
    app.view.arranging = 1;
  }
  app.view.arrangeBall = -1;
}

int ballAt(float x, float y) {
  int best = -1;
  float bestD = kPickRadiusSq;
  for (int id = 0; id < kBallCount; ++id) {
    const Ball& b = game.balls[id];
    if (!b.onTable) continue;
    const float dx = b.x - x;
    const float dy = b.y - y;
    const float d = dx * dx + dy * dy;
    if (d < bestD) {
      bestD = d;
      best = id;
    }
  }
  return best;
}

bool arrangeBallTo(int id, float x, float y) {
  if (!canArrange() || id < 0 || id >= kBallCount) return false;
  Ball& b = game.balls[id];
  if (!b.onTable || !isLegalBallPlace(game, id, x, y)) return false;
  b.x = x;
  b.y = y;
  b.vx = 0.0f;
  b.vy = 0.0f;
  afterArranging();
  return true;
}

bool putBackBall() {
  if (!canArrange()) return false;
  const bool colourPhase = game.redsLeft == 0 && game.colourOn == 0;
  if (colourPhase && game.colourIndex > 0) {
    // The colours go back from the last potted, so those left stay a run
    // from the ball on up.
    const int k = game.colourIndex - 1;
    if (!placeBack(kFirstColour + k, kColourSpots[k].x, kColourSpots[k].y)) return false;
    game.colourIndex = k;
    afterArranging();
    return true;
  }
  if (colourPhase && game.colourIndex != 0) return false;
  for (int id = 1; id < kFirstColour; ++id) {
    if (game.balls[id].onTable) continue;
    if (!placeBack(id, kRack[id].x, kRack[id].y)) return false;
    game.redsLeft += 1;
    afterArranging();
    return true;
  }
  return false;
}

bool clearReds() {
  if (!canArrange() || game.redsLeft == 0) return false;
  for (int id = 1; id < kFirstColour; ++id) game.balls[id].onTable = 0;
  game.redsLeft = 0;
  if (game.colourOn == 0) game.colourIndex = 0;
  if (app.view.arrangeBall >= 1 && app.view.arrangeBall < kFirstColour) app.view.arrangeBall = -1;
  afterArranging();
  return true;
}

void reRack() {
  if (!app.view.inGame || !isPractice(game) || app.replay.active) return;
  const int32_t arranging = app.view.arranging;
  newFrame(0);
  // Re-racked while arranging, the player goes on arranging the new rack.
  app.view.arranging = arranging;
  app.nextBreaker = 0;
  app.view.arrangeBall = -1;
  afterArranging();
}

// ---- Shot codes ---------------------------------------------------------------------

void setNotice(const char* text) {
  std::snprintf(app.view.notice, sizeof app.view.notice, "%s", text);
}

int lastShotCode(char* out) {
  out[0] = '\0';
  if (app.shots.count == 0) return 0;
  return encodeShotCode(lastShot(), out);
}

void copyShotCode() {
  char code[kShotCodeBufferSize];
  if (lastShotCode(code) == 0) {
    setNotice("No shot to copy yet");
  } else if (platformSetClipboardText(code)) {
    setNotice("Shot code copied - Ctrl+V opens it on a practice table");
  } else {
    setNotice("The clipboard could not be written");
  }
}

bool openShotCode(const char* text, int len) {
  if (len < 0) len = 0;
  // A whole link, or the code alone, with spaces or a line end around it.
  int begin = 0;
  for (int i = 0; i + kShotPrefixLength <= len; ++i) {
    if (std::memcmp(text + i, kShotPrefix, kShotPrefixLength) == 0) begin = i + kShotPrefixLength;
  }
  int end = len;
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  ShotCode code;
  const ShotCodeError e = readShotCode(text + begin, static_cast<size_t>(end - begin), &code);
  if (e != ShotCodeError::None) {
    setNotice(shotCodeErrorLine(e));
    return false;
  }
  if (app.replay.active) app.replay.active = false;
  startPractice();
  game = code.start.game;
  rng.state = code.start.rngState;
  std::snprintf(game.message, kMessageSize, "%s", "Shot code opened - the shot is yours to try");
  forgetShots();
  noteShotStart(code.start);
  app.view.arranging = 0;
  app.view.arrangeBall = -1;
  setNotice("");
  startReplay(false);
  return true;
}

void pasteShotCode() {
  char text[kClipboardRead];
  const int n = platformGetClipboardText(text, sizeof text);
  if (n < 0) {
    setNotice("The clipboard holds no text");
    return;
  }
  openShotCode(text, n);
}

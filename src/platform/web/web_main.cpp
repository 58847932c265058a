// The web page's entry point: the game's loop, one iteration per animation
// frame. The frame time is measured inside the iteration from the clock,
// as on the desktop, so a 60, 120 or 144 Hz display plays the same game;
// nothing ever sleeps. A hidden tab gets no iterations, and the first one
// after it is capped like any long frame.
//
// Esc in the menu ends the run as it ends the desktop game: the voices are
// closed and the loop stops, the last frame stays on the page with a line
// that says how to play again, and the next key, click or touch starts a
// new run (and only that). Leaving the page ends the run too.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "app/input.h"
#include "platform/web/web_backend.h"

namespace {

bool running = false;
ControlsView shownControls;  // as the page's buttons last showed it
bool controlsShown = false;

EM_JS(int, jsPageHidden, (), { return document.hidden ? 1 : 0; });

// How long iterations take, for the page's own measurements.
EM_JS(void, jsNoteIteration, (double ms), {
  const s = Module.feltwickStats;
  s.iterations += 1;
  s.iterationMs += ms;
});

EM_JS(void, jsShowControls, (int inGame, int frameOver, int helpVisible, int humanAiming, int charging,
                             int guideMode, int soundEnabled, float spinSide, float spinTop,
                             int questionOpen, int powerSteps, int ballLabels,
                             const char* announcement, int announcements, int shots, float power,
                             int powerByPosition, float aimAngle), {
  Module.feltwickPage.showControls({inGame: !!inGame, frameOver: !!frameOver, helpVisible: !!helpVisible,
                                    humanAiming: !!humanAiming, charging: !!charging, guideMode: guideMode,
                                    soundEnabled: !!soundEnabled, spinSide: spinSide, spinTop: spinTop,
                                    questionOpen: !!questionOpen, powerSteps: powerSteps,
                                    ballLabels: !!ballLabels, announcement: UTF8ToString(announcement),
                                    announcements: announcements,
                                    practice: !!(shots & 1), canArrange: !!(shots & 2),
                                    arranging: !!(shots & 4), canRetry: !!(shots & 8),
                                    canReplay: !!(shots & 16), replaying: !!(shots & 32),
                                    hasShot: !!(shots & 64), power: power,
                                    powerByPosition: !!powerByPosition, aimAngle: aimAngle});
});

// The scoreboard in the page's own type.
EM_JS(void, jsShowBoard, (const char* name0, const char* name1, int score0, int score1, int frames0,
                          int frames1, int currentPlayer, int currentBreak, const char* ballOn,
                          const char* message, int messageIsFoul), {
  Module.feltwickPage.showBoard({names: [UTF8ToString(name0), UTF8ToString(name1)], score: [score0, score1],
                                 framesWon: [frames0, frames1], currentPlayer: currentPlayer,
                                 currentBreak: currentBreak, ballOn: UTF8ToString(ballOn),
                                 message: UTF8ToString(message), messageIsFoul: !!messageIsFoul});
});

// The shots' switches as bits, for the page.
int shotBits(const ControlsView& v) {
  return (v.practice ? 1 : 0) | (v.canArrange ? 2 : 0) | (v.arranging ? 4 : 0) |
         (v.canRetry ? 8 : 0) | (v.canReplay ? 16 : 0) | (v.replaying ? 32 : 0) |
         (v.hasShot ? 64 : 0);
}

EM_JS(void, jsRunEnded, (), { Module.feltwickPage.ended(); });

// The text after #shot= in the page's address into out (at most size - 1
// bytes, as the paste's), -1 when the address has none.
EM_JS(int, jsShotInAddress, (char* out, int size), {
  const hash = window.location.hash || "";
  if (!hash.startsWith('#shot=')) return -1;
  let text = hash.substring(6);
  try {
    text = decodeURIComponent(text);
  } catch (e) {
  }
  const n = Math.min(text.length, size - 1);
  for (let i = 0; i < n; ++i) {
    const c = text.charCodeAt(i);
    HEAPU8[out + i] = c < 128 ? c : 63;
  }
  HEAPU8[out + n] = 0;
  return n;
});

bool sameControls(const ControlsView& a, const ControlsView& b) {
  return a.inGame == b.inGame && a.frameOver == b.frameOver && a.helpVisible == b.helpVisible &&
         a.humanAiming == b.humanAiming && a.charging == b.charging && a.guideMode == b.guideMode &&
         a.soundEnabled == b.soundEnabled && a.spinSide == b.spinSide && a.spinTop == b.spinTop &&
         a.questionOpen == b.questionOpen && a.powerSteps == b.powerSteps &&
         a.ballLabels == b.ballLabels && a.announcements == b.announcements &&
         shotBits(a) == shotBits(b) && a.power == b.power && a.powerByPosition == b.powerByPosition &&
         a.aimAngle == b.aimAngle;
}

bool sameBoard(const ControlsView& a, const ControlsView& b) {
  for (int p = 0; p < 2; ++p) {
    if (std::strcmp(a.names[p], b.names[p]) != 0 || a.score[p] != b.score[p] ||
        a.framesWon[p] != b.framesWon[p]) {
      return false;
    }
  }
  return a.currentPlayer == b.currentPlayer && a.currentBreak == b.currentBreak &&
         a.frameOver == b.frameOver && std::strcmp(a.ballOn, b.ballOn) == 0 &&
         std::strcmp(a.message, b.message) == 0 && a.messageIsFoul == b.messageIsFoul;
}

// The buttons follow the game only when something they show has changed.
void updateControls() {
  const ControlsView v = controlsView();
  const bool controls = !controlsShown || !sameControls(v, shownControls);
  const bool board = !controlsShown || !sameBoard(v, shownControls);
  if (!controls && !board) return;
  shownControls = v;
  controlsShown = true;
  if (controls) {
    jsShowControls(v.inGame, v.frameOver, v.helpVisible, v.humanAiming, v.charging, v.guideMode,
                   v.soundEnabled, v.spinSide, v.spinTop, v.questionOpen, v.powerSteps, v.ballLabels,
                   v.announcement, v.announcements, shotBits(v), v.power, v.powerByPosition,
                   v.aimAngle);
  }
  if (board) {
    jsShowBoard(v.names[0], v.names[1], v.score[0], v.score[1], v.framesWon[0], v.framesWon[1],
                v.currentPlayer, v.currentBreak, v.ballOn, v.message, v.messageIsFoul);
  }
}

void endRun() {
  if (!running) return;
  running = false;
  shutDownGame();
  jsRunEnded();
}

EM_BOOL onAnimationFrame(double, void*) {
  if (!running) return EM_FALSE;
  if (jsPageHidden()) return EM_TRUE;
  const double start = emscripten_get_now();
  const bool goOn = runIteration();
  jsNoteIteration(emscripten_get_now() - start);
  updateControls();
  if (!goOn) {
    endRun();
    return EM_FALSE;
  }
  return EM_TRUE;
}

bool startRun() {
  if (!startGame()) return false;
  running = true;
  controlsShown = false;
  updateControls();
  emscripten_request_animation_frame_loop(onAnimationFrame, nullptr);
  return true;
}

}  // namespace

// A key, click or touch: starts a new run after one ended with Esc, and
// does nothing else: Esc would end the new run at once, 1-4 or a tap on a
// row start a match. 1 while a run goes on (the game may take the
// gesture), 0 when it started one.
extern "C" EMSCRIPTEN_KEEPALIVE int feltwickWebGesture() {
  if (running) return 1;
  web::dropEvents();
  startRun();
  return 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void feltwickWebPageClosing() { endRun(); }

// A page opened at a shot's link plays that shot first, on a practice
// table (a code it refuses says so in the frame; the menu stays).
void openShotInAddress() {
  static char text[1024];
  const int n = jsShotInAddress(text, sizeof text);
  if (n >= 0) openShotCodeText(text, n);
}

int main() {
  web::installEvents();
  if (startRun()) openShotInAddress();
  // The runtime stays alive for the animation frames.
  return 0;
}

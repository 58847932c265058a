// The web page's entry point: the game's loop, one iteration per animation
// frame. The frame time is measured inside the iteration from the clock,
// as on the desktop, so a 60, 120 or 144 Hz display plays the same game;
// nothing ever sleeps. A hidden tab gets no iterations, and the first one
// after it is capped like any long frame.
//
// Esc in the menu ends the run as it ends the desktop game: the voices are
// closed and the loop stops, the last frame stays on the page, and the next
// key or click starts a new run (and only that). Leaving the page ends the run too.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "app/input.h"
#include "platform/web/web_backend.h"

namespace {

bool running = false;

EM_JS(int, jsPageHidden, (), { return document.hidden ? 1 : 0; });

// How long iterations take, for the page's own measurements.
EM_JS(void, jsNoteIteration, (double ms), {
  const s = Module.feltwickStats;
  s.iterations += 1;
  s.iterationMs += ms;
});

void endRun() {
  if (!running) return;
  running = false;
  shutDownGame();
}

EM_BOOL onAnimationFrame(double, void*) {
  if (!running) return EM_FALSE;
  if (jsPageHidden()) return EM_TRUE;
  const double start = emscripten_get_now();
  const bool goOn = runIteration();
  jsNoteIteration(emscripten_get_now() - start);
  if (!goOn) {
    endRun();
    return EM_FALSE;
  }
  return EM_TRUE;
}

bool startRun() {
  if (!startGame()) return false;
  running = true;
  emscripten_request_animation_frame_loop(onAnimationFrame, nullptr);
  return true;
}

}  // namespace

// A key or click: starts a new run after one ended with Esc, and does
// nothing else: Esc would end the new run at once, 1-4 or a click on a row
// start a match.
extern "C" EMSCRIPTEN_KEEPALIVE void feltwickWebGesture() {
  if (running) return;
  web::dropEvents();
  startRun();
}

extern "C" EMSCRIPTEN_KEEPALIVE void feltwickWebPageClosing() { endRun(); }

int main() {
  web::installEvents();
  startRun();
  // The runtime stays alive for the animation frames.
  return 0;
}

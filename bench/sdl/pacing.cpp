// Measures the desktop loop as it really runs: the game's own runGame on the
// current display, driven by SDL events pushed from a timer thread. Prints
// the loop's iterations per second, its CPU share, the presents per second
// and the cost of one present: idle in the main menu, while a human aims
// (guide on FULL) with the mouse moving and with it still, and while the
// balls roll. With a size the window is made that large first (the screen
// must hold it).
//
//   DISPLAY=:1 ./feltwick_pacing [WIDTHxHEIGHT]
#include <SDL.h>
#include <time.h>

#include <atomic>
#include <cstdio>

#include "app/game.h"
#include "app/input.h"
#include "platform/sdl/sdl_backend.h"
#include "../pacing_report.h"

namespace {

double seconds(clockid_t clock) {
  timespec ts;
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

PacingMark mark() {
  sdl::PresentStats& s = sdl::presentStats();
  return {seconds(CLOCK_MONOTONIC), seconds(CLOCK_PROCESS_CPUTIME_ID), s.pumps.load(),
          s.presents.load(), static_cast<double>(s.presentNs.load()) * 1e-9};
}

PacingMark marks[8];
std::atomic<int> step{0};

// The window size asked for, and where a back-buffer point lies in it (the
// game's own present plan: scaled to fit, centred).
int windowW = 1100, windowH = 740;
SDL_threadID mainThread = 0;

int clientX(double x) {
  const double s = SDL_min(windowW / 1100.0, windowH / 740.0);
  return static_cast<int>((windowW - static_cast<int>(s * 1100.0)) / 2 + x * s);
}
int clientY(double y) {
  const double s = SDL_min(windowW / 1100.0, windowH / 740.0);
  return static_cast<int>((windowH - static_cast<int>(s * 740.0)) / 2 + y * s);
}

void pushKey(SDL_Keycode sym, Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.key.windowID = SDL_GetWindowID(sdl::window());
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  SDL_PushEvent(&e);
}

void pushButton(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.windowID = SDL_GetWindowID(sdl::window());
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = clientX(x);
  e.button.y = clientY(y);
  SDL_PushEvent(&e);
}

void pushClick(int x, int y) {
  pushButton(SDL_MOUSEBUTTONDOWN, x, y);
  pushButton(SDL_MOUSEBUTTONUP, x, y);
}

// While aiming the mouse circles the cue ball, so the cue and the guide are
// redrawn in every frame as they are when a player aims.
std::atomic<bool> circling{false};
Uint32 circle(Uint32 interval, void*) {
  static int k = 0;
  if (!circling) return interval;
  const double a = 0.02 * k++;
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(sdl::window());
  e.motion.x = clientX(250 + 200.0 * SDL_cos(a));
  e.motion.y = clientY(375 + 200.0 * SDL_sin(a));
  SDL_PushEvent(&e);
  return interval;
}

// 1 s to settle, 3 s idle in the menu, a two-player match with the cue ball
// placed, 1 s to settle, 3 s of aiming with the mouse moving, 3 s with it
// still, a shot at half power, 2 s of the balls rolling, then quit.
Uint32 script(Uint32, void*) {
  switch (step++) {
    case 0: marks[0] = mark(); return 3000;
    case 1:
      marks[1] = mark();
      pushKey(SDLK_4, SDL_KEYDOWN);
      pushKey(SDLK_4, SDL_KEYUP);
      return 300;
    case 2:
      pushClick(250, 375);
      circling = true;
      return 1000;
    case 3: marks[2] = mark(); return 3000;
    case 4:
      marks[3] = mark();
      circling = false;
      return 500;
    case 5: marks[4] = mark(); return 3000;
    case 6:
      marks[5] = mark();
      pushButton(SDL_MOUSEBUTTONDOWN, 700, 375);
      return 750;
    case 7: pushButton(SDL_MOUSEBUTTONUP, 700, 375); return 200;
    case 8: marks[6] = mark(); return 2000;
    default: {
      marks[7] = mark();
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
      return 0;
    }
  }
}

// Starts the script once the game has initialised SDL, from the first
// window event (the window being shown); the window is resized there too,
// on the game's own thread, which is the one pumping the window's events.
int onFirstEvent(void*, SDL_Event* e) {
  static bool started = false;
  if (!started && e->type == SDL_WINDOWEVENT && SDL_ThreadID() == mainThread) {
    started = true;
    if (windowW != 1100 || windowH != 740) {
      SDL_SetWindowPosition(sdl::window(), 0, 0);
      SDL_SetWindowSize(sdl::window(), windowW, windowH);
    }
    SDL_AddTimer(1000, script, nullptr);
    SDL_AddTimer(15, circle, nullptr);
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::sscanf(argv[1], "%dx%d", &windowW, &windowH) != 2) {
    std::fprintf(stderr, "usage: feltwick_pacing [WIDTHxHEIGHT]\n");
    return 2;
  }
  mainThread = SDL_ThreadID();
  // The event watch needs the events subsystem before runGame opens the
  // window; the game's own SDL_Init then only adds to it.
  SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER);
  SDL_AddEventWatch(onFirstEvent, nullptr);
  const int status = runGame();
  if (status != 0 || step < 10) {
    std::fprintf(stderr, "pacing: the run did not finish its script\n");
    return 1;
  }
  if (game.state == BallInHand || game.state == Idle) {
    std::fprintf(stderr, "pacing: the cue ball was not placed (state %d)\n", game.state);
    return 1;
  }
  int w = 0, h = 0;
  SDL_GetWindowSize(sdl::window(), &w, &h);
  std::printf("window %d x %d\n", w, h);
  reportPacing("menu", marks[0], marks[1]);
  reportPacing("aiming", marks[2], marks[3]);
  reportPacing("aim, still", marks[4], marks[5]);
  reportPacing("rolling", marks[6], marks[7]);
  return 0;
}

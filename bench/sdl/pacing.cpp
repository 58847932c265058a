// Measures the desktop loop as it really runs: the game's own runGame on the
// current display, driven by SDL events pushed from a timer thread. Prints
// the CPU share while idle in the main menu, then the loop's iterations per
// second and the cost of one present while a human aims (guide on FULL).
//
//   DISPLAY=:1 ./feltwick_pacing
#include <SDL.h>
#include <time.h>

#include <atomic>
#include <cstdio>

#include "app/game.h"
#include "platform/sdl/sdl_backend.h"

namespace {

struct Mark {
  double wall;     // s
  double cpu;      // s of process CPU time
  uint64_t presents;
  uint64_t presentNs;
};

double seconds(clockid_t clock) {
  timespec ts;
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

Mark mark() {
  sdl::PresentStats& s = sdl::presentStats();
  return {seconds(CLOCK_MONOTONIC), seconds(CLOCK_PROCESS_CPUTIME_ID), s.presents.load(),
          s.presentNs.load()};
}

Mark marks[4];
std::atomic<int> step{0};

void pushKey(SDL_Keycode sym, Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.key.windowID = SDL_GetWindowID(sdl::window());
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  SDL_PushEvent(&e);
}

void pushClick(int x, int y) {
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(sdl::window());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
}

// 1 s to settle, 3 s idle in the menu, a two-player match with the cue ball
// placed, 1 s to settle, 3 s of aiming, then quit.
Uint32 script(Uint32, void*) {
  switch (step++) {
    case 0: marks[0] = mark(); return 3000;
    case 1:
      marks[1] = mark();
      pushKey(SDLK_4, SDL_KEYDOWN);
      pushKey(SDLK_4, SDL_KEYUP);
      return 300;
    case 2: pushClick(250, 375); return 1000;
    case 3: marks[2] = mark(); return 3000;
    default: {
      marks[3] = mark();
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
      return 0;
    }
  }
}

// Starts the script once the game has initialised SDL, from the first
// window event (the window being shown).
int onFirstEvent(void*, SDL_Event* e) {
  static bool started = false;
  if (!started && e->type == SDL_WINDOWEVENT) {
    started = true;
    SDL_AddTimer(1000, script, nullptr);
  }
  return 1;
}

}  // namespace

int main() {
  // The event watch needs the events subsystem before runGame opens the
  // window; the game's own SDL_Init then only adds to it.
  SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER);
  SDL_AddEventWatch(onFirstEvent, nullptr);
  const int status = runGame();
  if (status != 0 || step < 5) {
    std::fprintf(stderr, "pacing: the run did not finish its script\n");
    return 1;
  }
  if (game.state != Aiming) {
    std::fprintf(stderr, "pacing: the cue ball was not placed (state %d)\n", game.state);
    return 1;
  }
  const Mark& m0 = marks[0];
  const Mark& m1 = marks[1];
  const Mark& a0 = marks[2];
  const Mark& a1 = marks[3];
  const double menuWall = m1.wall - m0.wall;
  const double aimWall = a1.wall - a0.wall;
  const uint64_t aimPresents = a1.presents - a0.presents;
  std::printf("menu idle: %.1f %% of one core (%.2f s CPU in %.2f s), %.1f iterations/s\n",
              100.0 * (m1.cpu - m0.cpu) / menuWall, m1.cpu - m0.cpu, menuWall,
              static_cast<double>(m1.presents - m0.presents) / menuWall);
  std::printf("aiming: %.1f iterations/s, %.1f %% of one core\n",
              static_cast<double>(aimPresents) / aimWall, 100.0 * (a1.cpu - a0.cpu) / aimWall);
  std::printf("present: %.3f ms each (mean of %llu)\n",
              aimPresents ? static_cast<double>(a1.presentNs - a0.presentNs) / aimPresents / 1e6 : 0.0,
              static_cast<unsigned long long>(aimPresents));
  return 0;
}

// Measures the desktop loop as it really runs: the game's own runGame on the
// current display, driven by SDL events pushed from a timer thread. Prints
// the loop's iterations per second, its CPU share, the presents per second
// and the cost of one present: idle in the main menu, while a human aims
// (guide on FULL) with the mouse moving and with it still, and while the
// balls roll. With a size the window is made that large first (the screen
// must hold it).
//
//   DISPLAY=:1 ./feltwick_pacing [WIDTHxHEIGHT]
//   ./feltwick_pacing --compare
//
// --compare starts an X server of its own and, at 1100 x 740, 1600 x 1000
// and 2200 x 1480, measures beside the game a trivial SDL2 program that
// pushes a whole window-sized frame every 15 ms (--floor WIDTHxHEIGHT), and
// prints the game's aiming and rolling costs as ratios to it. On a machine
// shared with other work a single pair swings by half, so each size takes
// three pairs in turn and prints the medians, with the spread of the ratios.
#include <SDL.h>
#include <fcntl.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/input.h"
#include "platform/sdl/sdl_backend.h"
#include "pacing_report.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include "xvfb_support.h"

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

// The floor: a window of the size given and a whole frame pushed into it
// every 15 ms (less the time the push took): copied from memory into the window surface (the cheapest way
// SDL has to show a frame) and sent. Two frames take turns, so that every
// push changes every pixel. Measured over 3 s after 1 s to settle.
int floorProgram() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("Feltwick floor", 0, 0, windowW, windowH, SDL_WINDOW_SHOWN);
  if (w == nullptr) return 1;
  const size_t pixels = static_cast<size_t>(windowW) * static_cast<size_t>(windowH);
  std::vector<uint32_t> frames[2] = {std::vector<uint32_t>(pixels, 0x146E46u),
                                     std::vector<uint32_t>(pixels, 0x0E241Cu)};
  PacingMark from{}, to{};
  uint64_t pushed = 0;
  const double start = seconds(CLOCK_MONOTONIC);
  for (bool measuring = false;;) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
    }
    SDL_Surface* s = SDL_GetWindowSurface(w);
    if (s == nullptr || SDL_LockSurface(s) != 0) return 1;
    const uint32_t* frame = frames[pushed++ % 2].data();
    for (int y = 0; y < s->h && y < windowH; ++y) {
      std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                  frame + static_cast<size_t>(y) * windowW,
                  static_cast<size_t>(s->w < windowW ? s->w : windowW) * 4);
    }
    SDL_UnlockSurface(s);
    SDL_UpdateWindowSurface(w);
    const double now = seconds(CLOCK_MONOTONIC);
    if (!measuring && now - start >= 1.0) {
      measuring = true;
      from = {now, seconds(CLOCK_PROCESS_CPUTIME_ID), pushed, pushed, 0.0};
    } else if (measuring && now - start >= 4.0) {
      to = {now, seconds(CLOCK_PROCESS_CPUTIME_ID), pushed, pushed, 0.0};
      break;
    }
    // The rest of 15 ms, as the game's loop sleeps.
    const double spent = seconds(CLOCK_MONOTONIC) - now;
    if (spent < 0.015) SDL_Delay(static_cast<Uint32>((0.015 - spent) * 1e3));
  }
  reportPacing("floor", from, to);
  return 0;
}

// The share of one core on the line of the report that starts with what.
double coreShare(const std::string& report, const char* what) {
  for (size_t at = 0; at < report.size();) {
    const size_t end = report.find('\n', at);
    const std::string line = report.substr(at, end - at);
    if (line.rfind(what, 0) == 0) {
      const size_t iterations = line.find("iterations/s,");
      if (iterations != std::string::npos) return std::atof(line.c_str() + iterations + 13);
    }
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return -1.0;
}

// Runs this program with args on the display; its standard output.
std::string runSelf(const char* self, const std::string& display, const std::string& size,
                    const char* mode) {
  int out[2];
  if (pipe(out) != 0) return "";
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    if (mode != nullptr) {
      execl(self, self, mode, size.c_str(), static_cast<char*>(nullptr));
    } else {
      execl(self, self, size.c_str(), static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buf[512];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(out[0]);
  waitpid(pid, nullptr, 0);
  return text;
}

constexpr int kPairs = 3;

struct Spread {
  double low, median, high;
};
Spread spread(const double (&values)[kPairs]) {
  double v[kPairs];
  std::copy(values, values + kPairs, v);
  std::sort(v, v + kPairs);
  return {v[0], v[kPairs / 2], v[kPairs - 1]};
}

int compare(const char* self) {
  if (!xvfb::executable("/usr/bin/Xvfb")) {
    std::fprintf(stderr, "pacing: Xvfb is needed\n");
    return 1;
  }
  xvfb::XServer server;
  if (!server.start("2400x1600x24")) {
    std::fprintf(stderr, "pacing: Xvfb did not start\n");
    return 1;
  }
  std::printf("%% of one core under Xvfb, the game against a trivial full-window push every 15 ms\n"
              "(medians of %d pairs; the ratios' spread in brackets)\n", kPairs);
  std::printf("%-12s %7s %8s %17s %8s %17s\n", "window", "floor", "aiming", "ratio", "rolling",
              "ratio");
  bool ok = true;
  for (const char* size : {"1100x740", "1600x1000", "2200x1480"}) {
    double floor[kPairs], aiming[kPairs], rolling[kPairs], aimRatio[kPairs], rollRatio[kPairs];
    bool reported = true;
    for (int k = 0; k < kPairs && reported; ++k) {
      floor[k] = coreShare(runSelf(self, server.display, size, "--floor"), "floor");
      const std::string game = runSelf(self, server.display, size, nullptr);
      aiming[k] = coreShare(game, "aiming");
      rolling[k] = coreShare(game, "rolling");
      reported = floor[k] > 0.0 && aiming[k] >= 0.0 && rolling[k] >= 0.0;
      if (!reported) std::fprintf(stderr, "pacing: a run at %s did not report\n%s", size, game.c_str());
      aimRatio[k] = aiming[k] / floor[k];
      rollRatio[k] = rolling[k] / floor[k];
    }
    if (!reported) {
      ok = false;
      continue;
    }
    const Spread a = spread(aimRatio), r = spread(rollRatio);
    std::printf("%-12s %7.1f %8.1f %5.1fx (%.1f-%.1f) %8.1f %5.1fx (%.1f-%.1f)\n", size,
                spread(floor).median, spread(aiming).median, a.median, a.low, a.high,
                spread(rolling).median, r.median, r.low, r.high);
    std::fflush(stdout);
  }
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--compare") == 0) return compare(argv[0]);
  const bool floor = argc == 3 && std::strcmp(argv[1], "--floor") == 0;
  const char* size = floor ? argv[2] : argc > 1 ? argv[1] : nullptr;
  if ((argc > 2 && !floor) || (size != nullptr && std::sscanf(size, "%dx%d", &windowW, &windowH) != 2)) {
    std::fprintf(stderr, "usage: feltwick_pacing [WIDTHxHEIGHT] | --floor WIDTHxHEIGHT | --compare\n");
    return 2;
  }
  if (floor) return floorProgram();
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

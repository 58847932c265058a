// Start-up time of the real game against a trivial SDL2 program, both on
// one X server of their own started here: from the exec until the first
// frame is on the screen (the window mapped and its centre no longer the
// black of a fresh window), over several alternating rounds. Prints the
// medians and their ratio. Not a test: it only reports.
//
//   feltwick_startup [ROUNDS [GAME]]
//
// GAME is the program to time (the game built beside this tool by default),
// so that two builds can be compared on the same machine.
// Sound goes to SDL's dummy driver in both, so a machine without a sound
// card does not charge the game for a device that fails to open.
#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

// Last: it brings Xlib, whose macros would break the headers above.
#include "xvfb_support.h"

namespace {

using xvfb::Clock;

constexpr int kW = 1100;
constexpr int kH = 740;
constexpr const char* kTitle = "Feltwick";

// The trivial program: a window and one frame of one colour, presented the
// way the game presents (the window surface, without a GL context behind
// it), so that the difference is the game's own start-up. The frame is
// shown again whenever the window is exposed, then it waits to be ended.
int trivialProgram() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kW, kH,
                                   SDL_WINDOW_SHOWN);
  if (w == nullptr) return 1;
  auto present = [w] {
    SDL_Surface* s = SDL_GetWindowSurface(w);
    if (s == nullptr) return false;
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 20, 120, 70));
    return SDL_UpdateWindowSurface(w) == 0;
  };
  if (!present()) return 1;
  for (;;) {
    SDL_Event e;
    while (SDL_WaitEvent(&e)) {
      if (e.type == SDL_QUIT) return 0;
      if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                        e.window.event == SDL_WINDOWEVENT_SHOWN))
        present();
    }
  }
}

// A window can go between listing and asking about it; that is no error here.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// Whether our window is mapped and its centre shows a drawn frame (a new
// window is black).
bool framePresented(Display* x) {
  const Window w = xvfb::findWindow(x, kTitle, kW, kH, 0, 0);
  if (w == 0) return false;
  const std::vector<uint32_t> centre = xvfb::screenshot(x, w, 1, 1, kW / 2, kH / 2);
  return !centre.empty() && centre[0] != 0;
}

// Seconds from the fork to the first frame on screen; negative on failure.
double timeToFirstFrame(Display* x, const std::string& display, const char* path,
                        const char* arg) {
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execl(path, path, arg, static_cast<char*>(nullptr));
    _exit(127);
  }
  double seconds = -1.0;
  const auto give_up = start + std::chrono::seconds(20);
  while (Clock::now() < give_up) {
    if (framePresented(x)) {
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
      break;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return -1.0;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  // Until the window is gone, so the next round starts from a bare screen.
  while (xvfb::findWindow(x, kTitle, kW, kH, 0, 0) != 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return seconds;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--trivial") == 0) return trivialProgram();
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const char* game_path = argc > 2 ? argv[2] : FELTWICK_GAME_PATH;
  if (access("/usr/bin/Xvfb", X_OK) != 0) {
    std::fprintf(stderr, "feltwick_startup: Xvfb is needed\n");
    return 1;
  }
  xvfb::XServer server;
  if (!server.start()) {
    std::fprintf(stderr, "feltwick_startup: Xvfb did not start\n");
    return 1;
  }
  Display* x = XOpenDisplay(server.display.c_str());
  if (x == nullptr) return 1;
  XSetErrorHandler(ignoreXError);
  std::vector<double> trivial, game;
  for (int r = 0; r < rounds; ++r) {
    const double t = timeToFirstFrame(x, server.display, argv[0], "--trivial");
    const double g = timeToFirstFrame(x, server.display, game_path, nullptr);
    if (t < 0.0 || g < 0.0) {
      std::fprintf(stderr, "feltwick_startup: a program showed no frame\n");
      return 1;
    }
    trivial.push_back(t);
    game.push_back(g);
  }
  XCloseDisplay(x);
  const double mt = median(trivial), mg = median(game);
  std::printf("exec to first frame, median of %d rounds under Xvfb:\n", rounds);
  std::printf("  trivial SDL2 window  %7.2f ms\n", mt * 1e3);
  std::printf("  feltwick             %7.2f ms\n", mg * 1e3);
  std::printf("  ratio                %7.2f x\n", mg / mt);
  return 0;
}

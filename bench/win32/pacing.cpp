// Measures the Windows loop as it really runs: the game's own runGame in its
// window, driven by messages posted from a script thread. Prints the loop's
// iterations per second, its CPU share, the presents per second and the
// cost of one present: idle in the main menu, while a human aims (guide on
// FULL) with the mouse moving and with it still, and while the balls roll.
//   feltwick_pacing.exe     (under Wine: wine feltwick_pacing.exe)
#include <windows.h>
#include <mmsystem.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>

#include "app/game.h"
#include "app/input.h"
#include "platform/win32/win32_backend.h"
#include "pacing_report.h"

namespace {

double counterSeconds(uint64_t ticks) {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return static_cast<double>(ticks) / static_cast<double>(f.QuadPart);
}

PacingMark mark() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto hundredNs = [](const FILETIME& t) {
    return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  win32::PresentStats& s = win32::presentStats();
  return {counterSeconds(static_cast<uint64_t>(now.QuadPart)),
          static_cast<double>(hundredNs(kernel) + hundredNs(user)) * 1e-7, s.pumps.load(),
          s.presents.load(), counterSeconds(s.ticks.load())};
}

PacingMark marks[8];
std::atomic<bool> finished{false};

// A back-buffer point in the client area as the game maps it (scaled to
// fit, centred): the window opens at its monitor's scale.
LPARAM at(int x, int y) {
  RECT r{0, 0, 1100, 740};
  GetClientRect(win32::window(), &r);
  const double s = std::fmin(r.right / 1100.0, r.bottom / 740.0);
  const int offX = (r.right - static_cast<int>(s * 1100.0)) / 2;
  const int offY = (r.bottom - static_cast<int>(s * 740.0)) / 2;
  return MAKELPARAM(offX + static_cast<int>(x * s), offY + static_cast<int>(y * s));
}

void post(UINT msg, WPARAM wp, LPARAM lp) { PostMessageA(win32::window(), msg, wp, lp); }

// While aiming the mouse circles the cue ball, so the cue and the guide are
// redrawn in every frame as they are when a player aims.
void aimFor(int ms) {
  static int k = 0;
  for (int t = 0; t < ms; t += 15) {
    const double a = 0.02 * k++;
    post(WM_MOUSEMOVE, 0, at(250 + static_cast<int>(200.0 * std::cos(a)),
                             375 + static_cast<int>(200.0 * std::sin(a))));
    Sleep(15);
  }
}

// 1 s to settle, 3 s idle in the menu, a two-player match with the cue ball
// placed, 1 s to settle, 3 s of aiming, 3 s with the mouse still, a shot at
// half power, 2 s of the balls rolling, then the window's close.
void script() {
  const DWORD start = GetTickCount();
  while ((win32::window() == nullptr || !IsWindowVisible(win32::window())) &&
         GetTickCount() - start < 30000) {
    Sleep(10);
  }
  if (win32::window() == nullptr) return;
  Sleep(1000);
  marks[0] = mark();
  Sleep(3000);
  marks[1] = mark();
  post(WM_KEYDOWN, '4', 1);
  post(WM_KEYUP, '4', 1 | (3u << 30));
  Sleep(300);
  post(WM_LBUTTONDOWN, MK_LBUTTON, at(250, 375));
  post(WM_LBUTTONUP, 0, at(250, 375));
  aimFor(1000);
  marks[2] = mark();
  aimFor(3000);
  marks[3] = mark();
  Sleep(500);
  marks[4] = mark();
  Sleep(3000);
  marks[5] = mark();
  post(WM_MOUSEMOVE, 0, at(700, 375));
  post(WM_LBUTTONDOWN, MK_LBUTTON, at(700, 375));
  Sleep(750);
  post(WM_LBUTTONUP, 0, at(700, 375));
  Sleep(200);
  marks[6] = mark();
  Sleep(2000);
  marks[7] = mark();
  finished = true;
  post(WM_CLOSE, 0, 0);
}

}  // namespace

int main() {
  std::thread driver(script);
  timeBeginPeriod(1);
  const int status = runGame();
  timeEndPeriod(1);
  driver.join();
  if (status != 0 || !finished) {
    std::fprintf(stderr, "pacing: the run did not finish its script\n");
    return 1;
  }
  if (game.state == BallInHand || game.state == Idle) {
    std::fprintf(stderr, "pacing: the cue ball was not placed (state %d)\n", game.state);
    return 1;
  }
  RECT client{};
  GetClientRect(win32::window(), &client);
  std::printf("window %ld x %ld\n", client.right, client.bottom);
  reportPacing("menu", marks[0], marks[1]);
  reportPacing("aiming", marks[2], marks[3]);
  reportPacing("aim, still", marks[4], marks[5]);
  reportPacing("rolling", marks[6], marks[7]);
  std::fflush(stdout);
  return 0;
}

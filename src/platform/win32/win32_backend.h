// Internals shared by the files of the Win32 backend (window, events, the
// pacing measurement); nothing in the core sees this.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>

#include "state/table.h"

namespace win32 {

constexpr int kBufferW = kTableW;  // back buffer, px
constexpr int kBufferH = kTableH;

// The one game window, or null before platformCreateWindow succeeded.
HWND window();

// The resolution the window is shown at (its monitor's on systems that tell
// it per monitor), 96 at 100 %; the system's own for a null window.
UINT windowDpi(HWND window);

// The outer size of a window of this style around a client area, at dpi.
SIZE outerSize(int clientW, int clientH, DWORD style, UINT dpi);

// The smallest outer size of the game window: a client area of 550 x 370
// at 96 dpi, scaled to the window's resolution.
SIZE minimumOuterSize(HWND window);

// Borderless full screen on the window's monitor, and back to where and as
// large as the window was (F11, Alt+Enter).
void toggleFullscreen();
bool fullscreen();

// The window lost what it showed (uncovered): the next present draws all
// of it again.
void invalidateWindow();

// The window procedure (events file); registered with the window class.
LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Running totals of presentation, for measuring the loop from outside it
// (read from another thread, hence atomic).
struct PresentStats {
  std::atomic<uint64_t> pumps{0};     // message pumps: one per loop iteration
  std::atomic<uint64_t> presents{0};  // copies made to the window
  std::atomic<uint64_t> ticks{0};     // performance-counter ticks spent in them
};
PresentStats& presentStats();

}  // namespace win32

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

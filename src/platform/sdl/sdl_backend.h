// Internals shared by the files of the SDL backend (window, events) and read
// by the desktop measurements; nothing in the core sees this.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>

namespace sdl {

// The one game window, or null before platformCreateWindow succeeded.
SDL_Window* window();

// The window lost what it showed (uncovered, resized, restored): the next
// present copies the whole frame again.
void invalidateWindow();

// Running totals of presentation, for measuring the loop from outside it
// (read from another thread, hence atomic).
struct PresentStats {
  std::atomic<uint64_t> pumps{0};        // event pumps: one per loop iteration
  std::atomic<uint64_t> presents{0};     // copies made to the window
  std::atomic<uint64_t> presentNs{0};    // time spent in them, ns
};
PresentStats& presentStats();

}  // namespace sdl

// Internals shared by the files of the SDL backend (window, events, audio)
// and read by the desktop measurements and tests; nothing in the core sees
// this.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace sdl {

// The one game window, or null before platformCreateWindow succeeded.
SDL_Window* window();

// Whether a window manager runs on the display (one that could make the
// window full screen); true where that cannot be asked.
bool windowManagerRuns();

// From now on the libraries' own lines on standard error go nowhere,
// unless FELTWICK_DEBUG=1; the game's own lines (say) still reach the
// standard error the program was given.
void keepOnlyOwnLines();
// One line of the game's on standard error, written whole (the newline is
// added when the format has none).
__attribute__((format(printf, 1, 2))) void say(const char* format, ...);
// Where the game's own lines go, for handlers that can only write().
int ownLinesFd();

// From now on an X protocol error ends the game with one line and status 1
// (the window destroyed from outside, above all), not with Xlib's report
// and exit. Nothing where the window is not on X.
void handleProtocolErrors();

// Closes SDL down at the game's normal end (never from inside exit()).
void closeDown();

// Whether the X server renders directly for its clients (DRI3): without it
// any GL renderer is a software one. False where that cannot be asked.
bool serverRendersDirectly();

// Frames go through renderer, which scales them, from now on (null: back
// to the window surface); false when it gives no texture. The window picks
// an accelerated renderer itself when there is one; the tests hand it SDL's
// software one to check that way on a display without a GPU.
bool presentWithRenderer(SDL_Renderer* renderer);
// The renderer frames go through, or null for the window surface.
SDL_Renderer* renderer();

// Whether Xlib opens the X display of that name now (false without Xlib).
bool displayOpens(const char* name);

// The desktop's text resolution as its X resources state it (Xft.dpi), or
// 0 where none is stated.
float xftDpi();

// The desktop's scale: GDK_SCALE where it is set, else Xft.dpi, else the
// display's own resolution, each against 96 dpi; 1 where none says more.
// Kept between 1 and 4, in quarter steps (the display's rounded down).
float desktopScale(const char* gdkScale, float xftDpi, float displayDpi);

// The window lost what it showed (uncovered, resized, restored): the next
// present copies the whole frame again.
void invalidateWindow();

// The largest client area the game draws into, px (an 8K screen): a window
// made larger is shrunk back, since its surface alone would cost gigabytes
// and a stretch into it a whole core.
constexpr int kMaxClientW = 7680;
constexpr int kMaxClientH = 4320;

// Running totals of presentation, for measuring the loop from outside it
// (read from another thread, hence atomic).
struct PresentStats {
  std::atomic<uint64_t> pumps{0};        // event pumps: one per loop iteration
  std::atomic<uint64_t> presents{0};     // copies made to the window
  std::atomic<uint64_t> presentNs{0};    // time spent in them, ns
  std::atomic<uint64_t> surfaceFailures{0};  // window surfaces asked for in vain
};
PresentStats& presentStats();

// A span of the performance counter in ns, exact for any span a uint64_t
// counter can hold (a plain counts * 10^9 overflows after 18 s at 1 GHz).
uint64_t countsToNs(uint64_t counts, uint64_t frequency);

// The format the voices' output was opened with; false while it is closed.
bool audioOutputFormat(SDL_AudioSpec* format);
// Holds the mixer between two samples, so voices started meanwhile start
// together (for tests).
void lockVoices();
void unlockVoices();

}  // namespace sdl

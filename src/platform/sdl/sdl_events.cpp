// Desktop events, live keys, mouse capture, full screen and the clock on
// SDL2 (the game asks its Yes/No questions in its own window). Events become the platform-neutral input calls; nothing here
// changes the game directly.
#include <SDL.h>

#include <vector>

#include "app/input.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

// Letters by key symbol, so they follow the keyboard layout as printed.
Key keyFor(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_1: return Key::Num1;
    case SDLK_2: return Key::Num2;
    case SDLK_3: return Key::Num3;
    case SDLK_4: return Key::Num4;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_SPACE: return Key::Space;
    case SDLK_a: return Key::A;
    case SDLK_c: return Key::C;
    case SDLK_h: return Key::H;
    case SDLK_m: return Key::M;
    case SDLK_s: return Key::S;
    case SDLK_x: return Key::X;
    case SDLK_n: return Key::N;
    case SDLK_y: return Key::Y;
    case SDLK_l: return Key::L;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_5: return Key::Num5;
    case SDLK_u: return Key::U;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_r: return Key::R;
    case SDLK_q: return Key::Q;
    case SDLK_v: return Key::V;
    case SDLK_t: return Key::T;
    case SDLK_p: return Key::P;
    case SDLK_k: return Key::K;
    case SDLK_TAB: return Key::Tab;
    // The arrows are held keys for the aim, and keys for arranging.
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    default: return Key::Other;
  }
}

// Every key as the events handled so far leave it, so that each event sees
// Shift and Ctrl as they were when it happened (SDL's own state already
// holds the end of the whole pending batch).
bool down[SDL_NUM_SCANCODES] = {};

void trackHeld(SDL_Scancode code, bool isDown) {
  if (code >= 0 && code < SDL_NUM_SCANCODES) down[code] = isDown;
}

// Storage for one pump's batch of events, kept between pumps.
std::vector<SDL_Event> spareBatch;

// An expose in this batch has shown the frame, and the window has not
// changed since: a flood of exposes presents once, while one after a resize
// still shows the new mapping to the events behind it.
bool exposeAnswered = false;

bool isFocusLoss(const SDL_Event& e) {
  return e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
}

// Keys with Alt held belong to the window system's shortcuts, not the game.
bool withAlt(const SDL_KeyboardEvent& key) { return (key.keysym.mod & KMOD_ALT) != 0; }

// F11 or Alt+Enter: the window to the whole screen (the desktop's own mode,
// the table kept in proportion with black bars) and back.
bool togglesFullscreen(const SDL_KeyboardEvent& key) {
  if (key.repeat != 0) return false;
  const SDL_Keycode sym = key.keysym.sym;
  return sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && withAlt(key));
}

// Full screen is asked of the window manager; with none (a bare X server)
// nobody would answer, so the window covers the screen itself: no border,
// the display's bounds, and back to where it was.
struct Fullscreen {
  bool byHand = false;
  SDL_Rect before{};  // the window before it covered the screen by hand
};
Fullscreen fullscreen;

void toggleFullscreen() {
  SDL_Window* window = sdl::window();
  if (window == nullptr) return;
  sdl::invalidateWindow();
  if (fullscreen.byHand) {
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, fullscreen.before.w, fullscreen.before.h);
    SDL_SetWindowPosition(window, fullscreen.before.x, fullscreen.before.y);
    fullscreen = Fullscreen{};
    return;
  }
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (full || sdl::windowManagerRuns()) {
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_Rect screen;
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &screen) != 0) return;
  SDL_GetWindowPosition(window, &fullscreen.before.x, &fullscreen.before.y);
  SDL_GetWindowSize(window, &fullscreen.before.w, &fullscreen.before.h);
  fullscreen.byHand = true;
  SDL_SetWindowBordered(window, SDL_FALSE);
  SDL_SetWindowPosition(window, screen.x, screen.y);
  SDL_SetWindowSize(window, screen.w, screen.h);
}

// focusLossPending: a focus loss comes later in this batch. SDL answers a
// focus loss by releasing every held key first; those releases are not the
// player's (a Space let go that way must not shoot), so they are dropped.
void dispatch(const SDL_Event& e, bool focusLossPending) {
  switch (e.type) {
    case SDL_QUIT:
      onCloseRequested();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: onCloseRequested(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          for (bool& d : down) d = false;
          onFocusLost();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          sdl::invalidateWindow();
          if (!exposeAnswered) onExposed();
          exposeAnswered = true;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          sdl::invalidateWindow();
          exposeAnswered = false;
          break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
      trackHeld(e.key.keysym.scancode, true);
      if (togglesFullscreen(e.key)) {
        toggleFullscreen();
      } else if (!withAlt(e.key)) {
        onKeyDown(keyFor(e.key.keysym.sym), e.key.repeat == 0);
      }
      break;
    case SDL_KEYUP:
      trackHeld(e.key.keysym.scancode, false);
      if (!withAlt(e.key) && !focusLossPending) onKeyUp(keyFor(e.key.keysym.sym));
      break;
    case SDL_MOUSEMOTION:
      onMouseMove(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) onLeftButtonDown(e.button.x, e.button.y);
      else if (e.button.button == SDL_BUTTON_RIGHT) onRightButtonDown();
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) onLeftButtonUp(e.button.x, e.button.y);
      break;
    case SDL_MOUSEWHEEL: {
      // Whole notches, away from the player positive whichever way the
      // system turns the scrolling.
      const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      if (notches != 0) onWheel(notches);
      break;
    }
    default:
      break;
  }
}

}  // namespace

// The whole batch is taken from SDL before any event is handled, so that a
// key-up sees a focus loss behind it however long the queue (SDL holds at
// most 65535 events).
void platformPumpEvents() {
  sdl::presentStats().pumps.fetch_add(1, std::memory_order_relaxed);
  // A pump from inside a handler (a modal loop) gets storage of its own.
  std::vector<SDL_Event> batch;
  batch.swap(spareBatch);
  batch.clear();
  SDL_Event e;
  size_t lastFocusLoss = 0;  // one past the last focus loss in the batch
  while (SDL_PollEvent(&e) != 0) {
    batch.push_back(e);
    if (isFocusLoss(e)) lastFocusLoss = batch.size();
  }
  exposeAnswered = false;
  for (size_t i = 0; i < batch.size(); ++i) dispatch(batch[i], i + 1 < lastFocusLoss);
  spareBatch.swap(batch);
}

void platformCaptureMouse(bool capture) { SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE); }

bool platformKeyHeld(HeldKey key) {
  switch (key) {
    case HeldKey::Shift: return down[SDL_SCANCODE_LSHIFT] || down[SDL_SCANCODE_RSHIFT];
    case HeldKey::Ctrl: return down[SDL_SCANCODE_LCTRL] || down[SDL_SCANCODE_RCTRL];
    case HeldKey::Left: return down[SDL_SCANCODE_LEFT];
    case HeldKey::Right: return down[SDL_SCANCODE_RIGHT];
  }
  return false;
}

// SDL's own boxes on X are a bare fallback window (bitmap font, centred on
// the screen, no focus without a window manager, the game not repainted
// behind it): the game asks in its own window instead.
bool platformHasNativeQuestionBox() { return false; }

// Never called while platformHasNativeQuestionBox is false.
bool platformAskYesNo(const char*, const char*) { return false; }

bool platformSetClipboardText(const char* text) { return SDL_SetClipboardText(text) == 0; }

int platformGetClipboardText(char* out, int size) {
  if (size <= 0 || !SDL_HasClipboardText()) return -1;
  char* text = SDL_GetClipboardText();
  if (text == nullptr) return -1;
  int n = 0;
  while (text[n] != '\0' && n < size - 1) {
    out[n] = text[n];
    ++n;
  }
  out[n] = '\0';
  SDL_free(text);
  return n;
}

void platformShotReplayed(const char*) {}

double platformSeconds() {
  static const double period = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) * period;
}

void platformSleepMs(int ms) {
  if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

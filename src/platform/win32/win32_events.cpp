// The window procedure, message draining, live keys, mouse capture, the
// Yes/No boxes and the clock on Win32. Messages become the platform-neutral
// input calls; nothing here changes the game directly or draws.
#include <windowsx.h>
#include <cstring>

#include "app/input.h"
#include "platform/platform.h"
#include "platform/win32/win32_backend.h"

namespace {

// Virtual-key codes: letters and digits are their own capitals.
Key keyFor(WPARAM vk) {
  switch (vk) {
    case '1': return Key::Num1;
    case '2': return Key::Num2;
    case '3': return Key::Num3;
    case '4': return Key::Num4;
    case VK_ESCAPE: return Key::Escape;
    case VK_RETURN: return Key::Enter;
    case VK_SPACE: return Key::Space;
    case 'A': return Key::A;
    case 'C': return Key::C;
    case 'H': return Key::H;
    case 'M': return Key::M;
    case 'S': return Key::S;
    case 'X': return Key::X;
    case 'L': return Key::L;
    case VK_PRIOR: return Key::PageUp;
    case VK_NEXT: return Key::PageDown;
    case '5': return Key::Num5;
    case 'U': return Key::U;
    case VK_BACK: return Key::Backspace;
    case 'R': return Key::R;
    case 'Q': return Key::Q;
    case 'V': return Key::V;
    case 'T': return Key::T;
    case 'P': return Key::P;
    case 'K': return Key::K;
    case 'N': return Key::N;
    case VK_TAB: return Key::Tab;
    // The arrows are held keys for the aim, and keys for arranging.
    case VK_LEFT: return Key::Left;
    case VK_RIGHT: return Key::Right;
    case VK_UP: return Key::Up;
    case VK_DOWN: return Key::Down;
    default: return Key::Other;
  }
}

// Bit 30 of a key message: the key was already down (an auto-repeat).
bool firstPress(LPARAM lp) { return (lp & (1L << 30)) == 0; }

// Bit 29 of a system key message: Alt is held.
bool withAlt(LPARAM lp) { return (lp & (1L << 29)) != 0; }

// A wheel reports in 120ths of a notch (finer on some devices); whole
// notches reach the game, the rest waits for the next turn.
int wheelRest = 0;

// Sent when the window moves to a monitor of another scale (or the scale
// changes), with the rectangle the system suggests.
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

}  // namespace

namespace win32 {

// Keys with Alt arrive as system keys and go to the default handling: they
// are the window system's shortcuts, not the game's, but for Alt+Enter,
// which with F11 toggles full screen.
LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CLOSE:
      // The loop ends after its iteration; the window lives to the exit.
      onCloseRequested();
      return 0;
    case WM_KILLFOCUS:
      onFocusLost();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      win32::invalidateWindow();
      onExposed();
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_KEYDOWN:
      if (wp == VK_F11) {
        if (firstPress(lp)) win32::toggleFullscreen();
        return 0;
      }
      onKeyDown(keyFor(wp), firstPress(lp));
      return 0;
    case WM_SYSKEYDOWN:
      if (wp == VK_RETURN && withAlt(lp)) {
        if (firstPress(lp)) win32::toggleFullscreen();
        return 0;
      }
      return DefWindowProcA(hwnd, msg, wp, lp);
    case WM_SYSCHAR:
      // Alt+Enter was handled as a key; its character would only beep.
      if (wp == '\r') return 0;
      return DefWindowProcA(hwnd, msg, wp, lp);
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lp);
      const SIZE least = win32::minimumOuterSize(hwnd);
      info->ptMinTrackSize.x = least.cx;
      info->ptMinTrackSize.y = least.cy;
      return 0;
    }
    case WM_DPICHANGED: {
      // The back buffer keeps its size; the window takes the system's
      // rectangle, so it covers as much of the new monitor as before.
      if (!win32::fullscreen()) {
        const RECT* r = reinterpret_cast<const RECT*>(lp);
        SetWindowPos(hwnd, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    }
    case WM_KEYUP:
      onKeyUp(keyFor(wp));
      return 0;
    case WM_MOUSEMOVE:
      onMouseMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    case WM_LBUTTONDOWN:
      onLeftButtonDown(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    case WM_LBUTTONUP:
      onLeftButtonUp(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    case WM_RBUTTONDOWN:
      onRightButtonDown();
      return 0;
    case WM_MOUSEWHEEL: {
      wheelRest += GET_WHEEL_DELTA_WPARAM(wp);
      const int notches = wheelRest / WHEEL_DELTA;
      wheelRest -= notches * WHEEL_DELTA;
      if (notches != 0) onWheel(notches);
      return 0;
    }
    default:
      return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

}  // namespace win32

void platformPumpEvents() {
  win32::presentStats().pumps.fetch_add(1, std::memory_order_relaxed);
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

void platformCaptureMouse(bool capture) {
  if (capture) {
    SetCapture(win32::window());
  } else {
    ReleaseCapture();
  }
}

// The state as of the message being handled, so each event sees Shift as it
// was when it happened.
bool platformKeyHeld(HeldKey key) {
  int vk = VK_SHIFT;
  switch (key) {
    case HeldKey::Shift: vk = VK_SHIFT; break;
    case HeldKey::Ctrl: vk = VK_CONTROL; break;
    case HeldKey::Left: vk = VK_LEFT; break;
    case HeldKey::Right: vk = VK_RIGHT; break;
  }
  return (GetKeyState(vk) & 0x8000) != 0;
}

// The system's own box: modal, keyboard-driven, with the question icon.
bool platformHasNativeQuestionBox() { return true; }

bool platformAskYesNo(const char* title, const char* text) {
  return MessageBoxA(win32::window(), text, title, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Windows' own clipboard, as plain ANSI text (a code is ASCII).
bool platformSetClipboardText(const char* text) {
  if (!OpenClipboard(win32::window())) return false;
  EmptyClipboard();
  const size_t n = std::strlen(text) + 1;
  bool done = false;
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, n)) {
    if (void* p = GlobalLock(memory)) {
      std::memcpy(p, text, n);
      GlobalUnlock(memory);
      done = SetClipboardData(CF_TEXT, memory) != nullptr;
    }
    if (!done) GlobalFree(memory);
  }
  CloseClipboard();
  return done;
}

int platformGetClipboardText(char* out, int size) {
  if (size <= 0 || !IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(win32::window())) return -1;
  int n = -1;
  if (HANDLE memory = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(memory))) {
      const size_t limit = GlobalSize(memory);
      n = 0;
      while (static_cast<size_t>(n) < limit && p[n] != '\0' && n < size - 1) {
        out[n] = p[n];
        ++n;
      }
      out[n] = '\0';
      GlobalUnlock(memory);
    }
  }
  CloseClipboard();
  return n;
}

void platformShotReplayed(const char*) {}

double platformSeconds() {
  static const double period = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return 1.0 / static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) * period;
}

void platformSleepMs(int ms) {
  if (ms > 0) Sleep(static_cast<DWORD>(ms));
}

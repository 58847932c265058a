// Keyboard, pointers, the touch controls and focus on the page. The
// handlers (page.js) only queue what happened, with Shift and Ctrl as each
// event saw them; platformPumpEvents turns the queue into the game's input
// calls at the start of an iteration, as the desktop drains its events.
// The game's keys, touches and the right button do nothing else on the
// page: no scrolling, zoom or context menu.
#include <emscripten/emscripten.h>

#include <cmath>
#include <vector>

#include "app/input.h"
#include "platform/platform.h"
#include "platform/web/web_backend.h"
#include "state/layout.h"

namespace {

// What the page's handlers queue.
enum EventType : int {
  KeyDown = 0,    // a: key code, b: 1 on the first press (not a repeat)
  KeyUp = 1,      // a: key code
  MouseMove = 2,  // a, b: client px
  LeftDown = 3,
  LeftUp = 4,
  RightDown = 5,
  FocusLost = 6,  // blur, or the tab hidden
  Placed = 7,     // a finger put down; a, b: client px
  FineAim = 8,    // the fine-aim button; a: 1 on, 0 off
  Wheel = 9,      // a: whole notches, away from the player positive
  Paste = 10,     // text pasted on the page (Ctrl+V): the page holds it
  Share = 11,     // the Share button: the page is handed the last shot's code
  // Fingers (app/input.h's rules for them).
  Tap = 12,            // a, b: client px; c: client px a ball may be missed by
  TouchMove = 13,     // a, b: client px; c, d: travel, hundredths of a CSS px
  Nudge = 14,         // a: steps
  PowerSet = 15,      // a: place on the power control
  PowerRelease = 16,
  TouchWords = 17,    // a: 1 while the touch controls show
};

// Key codes the handlers send (see jsInstall).
enum KeyCode : int {
  CodeOther = 0,
  CodeNum1 = 1, CodeNum2, CodeNum3, CodeNum4,
  CodeEscape, CodeEnter, CodeSpace,
  CodeA, CodeC, CodeH, CodeM, CodeS, CodeX,
  CodeShift, CodeCtrl, CodeLeft, CodeRight,
  CodeN, CodeY,
  CodePageUp, CodePageDown, CodeL,
  CodeNum5, CodeU, CodeBackspace, CodeR, CodeQ, CodeV, CodeT, CodeP, CodeK, CodeTab, CodeUp,
  CodeDown,
};

struct PageEvent {
  int type;
  int a, b;
  bool shift, ctrl;  // held when the event happened
  int c, d;
};

std::vector<PageEvent> queue;
bool held[4] = {};  // by HeldKey
bool fineAim = false;  // the touch controls' Shift

Key keyFor(int code) {
  switch (code) {
    case CodeNum1: return Key::Num1;
    case CodeNum2: return Key::Num2;
    case CodeNum3: return Key::Num3;
    case CodeNum4: return Key::Num4;
    case CodeEscape: return Key::Escape;
    case CodeEnter: return Key::Enter;
    case CodeSpace: return Key::Space;
    case CodeA: return Key::A;
    case CodeC: return Key::C;
    case CodeH: return Key::H;
    case CodeM: return Key::M;
    case CodeS: return Key::S;
    case CodeX: return Key::X;
    case CodeN: return Key::N;
    case CodeY: return Key::Y;
    case CodePageUp: return Key::PageUp;
    case CodePageDown: return Key::PageDown;
    case CodeL: return Key::L;
    case CodeNum5: return Key::Num5;
    case CodeU: return Key::U;
    case CodeBackspace: return Key::Backspace;
    case CodeR: return Key::R;
    case CodeQ: return Key::Q;
    case CodeV: return Key::V;
    case CodeT: return Key::T;
    case CodeP: return Key::P;
    case CodeK: return Key::K;
    case CodeTab: return Key::Tab;
    case CodeLeft: return Key::Left;
    case CodeRight: return Key::Right;
    case CodeUp: return Key::Up;
    case CodeDown: return Key::Down;
    default: return Key::Other;
  }
}

void trackArrows(int code, bool down) {
  if (code == CodeLeft) held[static_cast<int>(HeldKey::Left)] = down;
  if (code == CodeRight) held[static_cast<int>(HeldKey::Right)] = down;
}

// What the page holds of a paste, as bytes (a code is ASCII; anything else
// becomes a byte no code has, so it is refused), at most size - 1 of them.
EM_JS(int, jsTakePasted, (char* out, int size), {
  const text = Module.feltwickPage.pasted || "";
  Module.feltwickPage.pasted = "";
  const n = Math.min(text.length, size - 1);
  for (let i = 0; i < n; ++i) {
    const c = text.charCodeAt(i);
    HEAPU8[out + i] = c < 128 ? c : 63;
  }
  HEAPU8[out + n] = 0;
  return n;
});

EM_JS(void, jsShare, (const char* code), { Module.feltwickPage.share(UTF8ToString(code)); });

// Longer pasted text is not a code: enough to be refused as too long.
constexpr int kPasteBytes = 1024;

void openPasted() {
  static char text[kPasteBytes];
  const int n = jsTakePasted(text, kPasteBytes);
  openShotCodeText(text, n);
}

void shareLastShot() {
  static char code[kPasteBytes];
  if (lastShotCodeText(code, kPasteBytes) > 0) jsShare(code);
}

void dispatch(const PageEvent& e) {
  held[static_cast<int>(HeldKey::Shift)] = e.shift;
  held[static_cast<int>(HeldKey::Ctrl)] = e.ctrl;
  switch (e.type) {
    case KeyDown:
      trackArrows(e.a, true);
      onKeyDown(keyFor(e.a), e.b != 0);
      break;
    case KeyUp:
      trackArrows(e.a, false);
      onKeyUp(keyFor(e.a));
      break;
    case MouseMove: onMouseMove(e.a, e.b); break;
    case LeftDown: onLeftButtonDown(e.a, e.b); break;
    case LeftUp: onLeftButtonUp(e.a, e.b); break;
    case RightDown: onRightButtonDown(); break;
    case Placed: onPointerPlaced(e.a, e.b); break;
    case FineAim: fineAim = e.a != 0; break;
    case Wheel: onWheel(e.a); break;
    case Paste: openPasted(); break;
    case Share: shareLastShot(); break;
    case Tap: onTap(e.a, e.b, e.c); break;
    case TouchMove: onTouchMove(e.a, e.b, e.c, e.d); break;
    case Nudge: onAimNudge(e.a); break;
    case PowerSet: onPowerSet(e.a); break;
    case PowerRelease: onPowerRelease(); break;
    case TouchWords: onTouchWords(e.a != 0); break;
    case FocusLost:
      for (bool& h : held) h = false;
      onFocusLost();
      break;
    default: break;
  }
}

// The page's handlers (page.js), told where the spin ball is.
EM_JS(void, jsInstall, (int spinX, int spinY, float spinRadius, float spinGrab, int powerPositions), {
  Module.feltwickPage.install(spinX, spinY, spinRadius, spinGrab, powerPositions);
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void feltwickWebQueue(int type, int a, int b, int shift, int ctrl, int c,
                                                      int d) {
  // Bounded, should the loop stop taking events (a run ended with Esc).
  if (queue.size() >= 4096) return;
  queue.push_back(PageEvent{type, a, b, shift != 0, ctrl != 0, c, d});
}

namespace web {

void installEvents() {
  jsInstall(kSpinWidgetX, kSpinWidgetY, kSpinWidgetRadius, std::sqrt(static_cast<float>(kSpinGrabSq)),
            kPowerPositions);
}

// Nothing the page saw while no run was going reaches the next one, not
// even the key or click that starts it.
void dropEvents() {
  queue.clear();
  for (bool& h : held) h = false;
}

}  // namespace web

void platformPumpEvents() {
  // The events so far, taken whole before any is handled.
  std::vector<PageEvent> batch;
  batch.swap(queue);
  for (const PageEvent& e : batch) dispatch(e);
}

bool platformKeyHeld(HeldKey key) {
  const int k = static_cast<int>(key);
  if (key == HeldKey::Shift && fineAim) return true;
  return k >= 0 && k < 4 && held[k];
}

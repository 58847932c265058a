// Keyboard, mouse and focus on the page. The handlers only queue what
// happened, with Shift and Ctrl as each event saw them; platformPumpEvents
// turns the queue into the game's input calls at the start of an
// iteration, as the desktop drains its events. The game's keys and the
// right button do nothing else on the page: no scrolling, no context menu.
#include <emscripten/emscripten.h>

#include <vector>

#include "app/input.h"
#include "platform/platform.h"
#include "platform/web/web_backend.h"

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
};

// Key codes the handlers send (see jsInstall).
enum KeyCode : int {
  CodeOther = 0,
  CodeNum1 = 1, CodeNum2, CodeNum3, CodeNum4,
  CodeEscape, CodeEnter, CodeSpace,
  CodeA, CodeC, CodeH, CodeM, CodeS, CodeX,
  CodeShift, CodeCtrl, CodeLeft, CodeRight,
};

struct PageEvent {
  int type;
  int a, b;
  bool shift, ctrl;  // held when the event happened
};

std::vector<PageEvent> queue;
bool held[4] = {};  // by HeldKey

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
    default: return Key::Other;
  }
}

void trackArrows(int code, bool down) {
  if (code == CodeLeft) held[static_cast<int>(HeldKey::Left)] = down;
  if (code == CodeRight) held[static_cast<int>(HeldKey::Right)] = down;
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
    case FocusLost:
      for (bool& h : held) h = false;
      onFocusLost();
      break;
    default: break;
  }
}

EM_JS(void, jsInstall, (), {
  const codeOf = (e) => {
    switch (e.code) {
      case 'Digit1': case 'Numpad1': return 1;
      case 'Digit2': case 'Numpad2': return 2;
      case 'Digit3': case 'Numpad3': return 3;
      case 'Digit4': case 'Numpad4': return 4;
      default: break;
    }
    switch (e.key) {
      case 'Escape': return 5;
      case 'Enter': return 6;
      case ' ': return 7;
      case 'Shift': return 14;
      case 'Control': return 15;
      case 'ArrowLeft': return 16;
      case 'ArrowRight': return 17;
      default: break;
    }
    // Letters by the character they type, so they follow the layout.
    const k = (e.key || "").toLowerCase();
    const letters = {a: 8, c: 9, h: 10, m: 11, s: 12, x: 13};
    return letters[k] || 0;
  };
  // Audio may only start after a gesture; the voices make their context
  // on the first one.
  const gesture = () => {
    if (Module.feltwickAudioGesture) Module.feltwickAudioGesture();
    _feltwickWebGesture();
  };
  const send = (type, a, b, e) => _feltwickWebQueue(type, a, b, e.shiftKey ? 1 : 0, e.ctrlKey ? 1 : 0);
  window.addEventListener('keydown', (e) => {
    // Keys with Alt or the system key belong to the browser and the desktop.
    if (e.altKey || e.metaKey) return;
    const code = codeOf(e);
    if (code !== 0) e.preventDefault();
    send(0, code, e.repeat ? 0 : 1, e);
    gesture();
  });
  window.addEventListener('keyup', (e) => {
    if (e.altKey || e.metaKey) return;
    const code = codeOf(e);
    if (code !== 0) e.preventDefault();
    send(1, code, 0, e);
  });
  const at = (v) => Math.round(v);
  window.addEventListener('mousemove', (e) => send(2, at(e.clientX), at(e.clientY), e));
  window.addEventListener('mousedown', (e) => {
    if (e.button === 0) send(3, at(e.clientX), at(e.clientY), e);
    else if (e.button === 2) send(5, 0, 0, e);
    e.preventDefault();
    gesture();
  });
  window.addEventListener('mouseup', (e) => {
    if (e.button === 0) send(4, at(e.clientX), at(e.clientY), e);
  });
  window.addEventListener('contextmenu', (e) => e.preventDefault());
  window.addEventListener('wheel', (e) => e.preventDefault(), {passive: false});
  window.addEventListener('blur', () => _feltwickWebQueue(6, 0, 0, 0, 0));
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) _feltwickWebQueue(6, 0, 0, 0, 0);
  });
  window.addEventListener('pagehide', () => _feltwickWebPageClosing());
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void feltwickWebQueue(int type, int a, int b, int shift, int ctrl) {
  // Bounded, should the loop stop taking events (a run ended with Esc).
  if (queue.size() >= 4096) return;
  queue.push_back(PageEvent{type, a, b, shift != 0, ctrl != 0});
}

namespace web {

void installEvents() { jsInstall(); }

// Nothing the page saw while no run was going reaches the next one, not
// even the key or click that starts it.
void dropEvents() {
  queue.clear();
  for (bool& h : held) h = false;
}

}  // namespace web

void platformPumpEvents() {
  // Handlers may queue more while a question box is open: take the batch.
  std::vector<PageEvent> batch;
  batch.swap(queue);
  for (const PageEvent& e : batch) dispatch(e);
}

bool platformKeyHeld(HeldKey key) {
  const int k = static_cast<int>(key);
  return k >= 0 && k < 4 && held[k];
}

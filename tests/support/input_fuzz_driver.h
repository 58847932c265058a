// Plays a byte string as a sequence of input events, window sizes, question
// answers and main-loop iterations on the headless backend, checking the
// game's invariants after every event. Used by the bounded fuzz test and by
// the libFuzzer target, so a crash found by one can be replayed by the other.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/game.h"
#include "app/input.h"
#include "platform/headless/headless.h"
#include "render/render.h"
#include "state/layout.h"

namespace fuzz {

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
  bool more() const { return pos < size; }
  uint8_t byte() { return pos < size ? data[pos++] : 0; }
  int16_t i16() { return static_cast<int16_t>(byte() | (byte() << 8)); }
};

// A violated invariant, or an empty string.
inline std::string checkInvariants(size_t questionsBefore, bool repeatKey) {
  if (!std::memchr(game.message, 0, kMessageSize)) return "message not terminated";
  if (!(app.view.power >= 0.0f && app.view.power <= 1.0f)) return "power out of range";
  float spin = std::sqrt(game.spinSide * game.spinSide + game.spinTop * game.spinTop);
  if (!(spin <= 0.95f + 1e-5f)) return "spin beyond its disc";
  if (app.view.guideMode < 0 || app.view.guideMode > 2) return "guide mode out of range";
  if (app.view.powerSteps < 0 || app.view.powerSteps > kPowerSteps) return "power steps out of range";
  if (!std::memchr(app.announcer.text, 0, kAnnouncementSize)) return "announcement not terminated";
  if (app.view.menuHover < -1 || app.view.menuHover >= kMenuRows) return "menu hover out of range";
  if (app.shots.count < 0 || app.shots.count > kBreakShots) return "shots kept out of range";
  if (app.view.arranging && !isPractice(game)) return "arranging off a practice table";
  if (!std::memchr(app.view.notice, 0, kNoticeSize)) return "notice not terminated";
  if (game.currentPlayer != 0 && game.currentPlayer != 1) return "no such player";
  if (game.state < Idle || game.state > FrameOver) return "no such state";
  if (!(app.viewScale > 0.0f) || !std::isfinite(app.viewScale)) return "bad view scale";
  if (!std::isfinite(game.aimAngle)) return "aim angle not finite";
  if (repeatKey && headless::questions().size() != questionsBefore) return "a repeat asked a question";
  for (int i = 0; i < kBallCount; ++i) {
    const Ball& b = game.balls[i];
    if (!b.onTable) continue;
    if (!std::isfinite(b.x) || !std::isfinite(b.y)) return "ball position not finite";
    if (game.state != Rolling &&
        (b.x < kBallMinX || b.x > kBallMaxX || b.y < kBallMinY || b.y > kBallMaxY)) {
      return "ball off the cloth at rest";
    }
  }
  return {};
}

inline Key keyFrom(uint8_t b) {
  // The seeds name keys by their index here: new keys go at the end.
  static const Key keys[] = {Key::Other, Key::Num1,  Key::Num2, Key::Num3, Key::Num4,
                             Key::Escape, Key::Enter, Key::Space, Key::A,   Key::C,
                             Key::H,      Key::M,     Key::S,     Key::X,   Key::PageUp,
                             Key::PageDown, Key::L,   Key::Num5,  Key::U,   Key::Backspace,
                             Key::R,      Key::Q,     Key::V,     Key::T,   Key::P,
                             Key::K,      Key::Tab,   Key::Left,  Key::Right, Key::Up,
                             Key::Down};
  return keys[b % (sizeof keys / sizeof keys[0])];
}

// A client coordinate: anywhere in 16 bits, its extremes, on the window, or
// near the D and the spin widget where the interesting presses are.
inline void point(Reader& in, int* x, int* y) {
  switch (in.byte() % 5) {
    case 0:
      *x = in.i16();
      *y = in.i16();
      return;
    case 1:
      *x = in.byte() % 2 ? 32767 : -32768;
      *y = in.byte() % 2 ? 32767 : -32768;
      return;
    case 2:
      *x = in.i16() % 1200;
      *y = in.i16() % 800;
      return;
    case 3:
      *x = 190 + in.byte() % 110;
      *y = 290 + in.byte() % 170;
      return;
    default:
      *x = 960 + in.byte() % 80;
      *y = 650 + in.byte() % 80;
      return;
  }
}

struct Stats {
  long events = 0;
  long strikes = 0;       // events after which a shot was rolling that was not before
  long frameOvers = 0;    // events that ended in FrameOver from another state
};

// One main-loop iteration of dt seconds, rendering only when asked (it is
// the slow part and holds little that input can reach).
// A replay stands in for the game's update, as in the main loop, and must
// leave the live records as they were; "" or the fault.
inline std::string loopIteration(float dt, bool render) {
  headless::advanceTime(dt);
  std::string fault;
  if (app.replay.active) {
    static Game before;
    before = game;
    const uint64_t rngBefore = rng.state;
    updateReplay(capFrameTime(dt));
    if (std::memcmp(&before, &game, sizeof game) != 0 || rng.state != rngBefore) {
      fault = "a replay changed the live game";
    }
  } else if (app.view.inGame) {
    updateGame(capFrameTime(dt));
  }
  if (render) renderShownFrame();
  present();
  noteAnnouncement();
  return fault;
}

// Starts from a fresh program state, as every input does.
inline void begin() {
  resetGlobals();
  headless::reset();
  std::memset(&game, 0, sizeof game);
}

// Plays one event from the input and checks the invariants after it;
// returns the violation with its event index, or an empty string.
inline std::string step(Reader& in, Stats& st) {
  const uint8_t op = in.byte();
  const size_t questionsBefore = headless::questions().size();
  const GameState stateBefore = game.state;
  bool repeat = false;
  int x = 0, y = 0;
  switch (op % 16) {
    case 0: {
      repeat = in.byte() % 3 == 0;
      onKeyDown(keyFrom(in.byte()), !repeat);
      break;
    }
    case 1: onKeyUp(keyFrom(in.byte())); break;
    case 2:
    case 3:
      point(in, &x, &y);
      onMouseMove(x, y);
      break;
    case 4:
      point(in, &x, &y);
      onLeftButtonDown(x, y);
      break;
    case 5:
      point(in, &x, &y);
      onLeftButtonUp(x, y);
      break;
    case 6: onRightButtonDown(); break;
    case 7: onFocusLost(); break;
    case 8: headless::queueAnswer(in.byte() % 4 != 0); break;
    case 9: {
      static const int sizes[][2] = {{1100, 740}, {0, 0}, {1, 1}, {1101, 741}, {2200, 740},
                                     {1650, 1480}, {32767, 1}, {1, 32767}, {640, 480}};
      const auto& s = sizes[in.byte() % (sizeof sizes / sizeof sizes[0])];
      headless::setClientSize(s[0], s[1]);
      present();
      break;
    }
    case 10: {
      const uint8_t b = in.byte();
      headless::setKeyHeld(static_cast<HeldKey>(b % 4), (b >> 2) % 2 == 1);
      break;
    }
    case 11:
      // A paste now and then: the last shot's code, a code cut short, or text.
      if (in.byte() % 4 == 0) {
        char code[kShotCodeBufferSize];
        const int n = lastShotCodeText(code, sizeof code);
        const uint8_t how = in.byte();
        headless::setClipboard(how % 3 == 0 ? std::string(code, static_cast<size_t>(n))
                                            : how % 3 == 1 ? std::string(code, static_cast<size_t>(n / 2))
                                                           : std::string("not a code"));
        headless::setKeyHeld(HeldKey::Ctrl, true);
        onKeyDown(Key::V, true);
        headless::setKeyHeld(HeldKey::Ctrl, false);
      } else {
        onCloseRequested();
      }
      break;
    default: {
      const uint8_t b = in.byte();
      const float dt = (b % 8 == 0) ? 3.0f : 0.001f * (b % 60);  // stalls too
      const std::string fault = loopIteration(dt, b % 16 == 0);
      if (!fault.empty()) return fault + " after event " + std::to_string(st.events + 1);
      break;
    }
  }
  app.quitRequested = false;  // the fuzzer keeps the program running
  ++st.events;
  if (stateBefore != Rolling && game.state == Rolling) ++st.strikes;
  if (stateBefore != FrameOver && game.state == FrameOver) ++st.frameOvers;
  std::string fault = checkInvariants(questionsBefore, repeat);
  if (!fault.empty()) return fault + " after event " + std::to_string(st.events);
  return {};
}

// Plays the whole input; returns the first violation with its event index,
// or an empty string. Starts from a fresh program state.
inline std::string run(const uint8_t* data, size_t size, Stats* stats = nullptr) {
  begin();
  Reader in{data, size};
  Stats local;
  Stats& st = stats ? *stats : local;
  while (in.more()) {
    std::string fault = step(in, st);
    if (!fault.empty()) return fault;
  }
  return {};
}

}  // namespace fuzz

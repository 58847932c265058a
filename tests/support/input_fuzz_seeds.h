// Seed inputs for the input fuzzer: whole frames played by a scripted
// player in the driver's own byte language, so that mutation starts from
// long sequences that reach every state instead of growing them from
// nothing. Each seed is written while it is played: the script reads the
// game between events and the bytes it chose are those the driver replays.
#pragma once

#include <cstdint>
#include <vector>

#include "input_fuzz_driver.h"

namespace fuzz {

struct SeedWriter {
  std::vector<uint8_t> bytes;
  Stats stats;
  std::string fault;

  // Appends one event and plays it at once.
  void emit(std::initializer_list<uint8_t> event) {
    const size_t at = bytes.size();
    bytes.insert(bytes.end(), event);
    Reader in{bytes.data() + at, bytes.size() - at};
    if (fault.empty()) fault = step(in, stats);
  }
  void emitPoint(uint8_t op, int x, int y) {
    // Point form 2: 16-bit coordinates taken modulo the window's extent.
    emit({op, 2, static_cast<uint8_t>(x & 255), static_cast<uint8_t>(x >> 8),
          static_cast<uint8_t>(y & 255), static_cast<uint8_t>(y >> 8)});
  }
  void key(uint8_t keyIndex) { emit({0, 1, keyIndex}); }  // keyFrom's index
  void iteration() { emit({12, 49}); }                   // 0.049 s, no render
  void renderedIteration() { emit({12, 17}); }           // 0.017 s, rendered
};

// A whole frame at level (0 two players, 1-3 against the computer): the
// player places the cue ball in the D, aims at the first ball on the table,
// charges for a while that varies with the shot and releases; with
// concedeAfter shots played the player concedes instead (C, answered Yes).
// The frame ends in FrameOver, or after maxEvents.
inline std::vector<uint8_t> scriptedFrame(int level, int concedeAfter, size_t maxEvents = 60000) {
  SeedWriter w;
  begin();
  w.key(static_cast<uint8_t>(level == 0 ? 4 : level));
  int shots = 0;
  while (game.state != FrameOver && w.stats.events < static_cast<long>(maxEvents) && w.fault.empty()) {
    if (!app.view.humanToAct) {
      w.iteration();
      continue;
    }
    if (concedeAfter >= 0 && shots >= concedeAfter) {
      w.emit({8, 1});  // the next question is answered Yes
      w.key(9);        // C
      w.iteration();
      continue;
    }
    if (game.state == BallInHand) {
      w.emitPoint(4, 250 + shots % 30, 360 + shots % 40);
      w.emitPoint(5, 250, 360);
      w.renderedIteration();
      continue;
    }
    int target = 21;
    for (int i = 1; i <= 21; ++i) {
      if (game.balls[i].onTable) {
        target = i;
        break;
      }
    }
    const int bx = static_cast<int>(game.balls[target].x), by = static_cast<int>(game.balls[target].y);
    w.emitPoint(2, bx, by);
    w.emitPoint(4, bx, by);
    for (int k = 0; k < 4 + (shots * 7) % 25; ++k) w.iteration();
    w.emitPoint(5, bx, by);
    ++shots;
    while (game.state == Rolling && w.fault.empty()) w.iteration();
    w.renderedIteration();
  }
  return w.bytes;
}

// The seed corpus: frames against each level and between two players, one
// ended by a concession, and the next frame racked with Enter.
inline std::vector<std::vector<uint8_t>> seedCorpus() {
  std::vector<std::vector<uint8_t>> seeds;
  seeds.push_back(scriptedFrame(0, -1));
  seeds.push_back(scriptedFrame(1, -1));
  seeds.push_back(scriptedFrame(3, -1));
  std::vector<uint8_t> conceded = scriptedFrame(2, 3);
  const uint8_t next[] = {0, 1, 6, 12, 49, 12, 16};  // Enter, two iterations
  conceded.insert(conceded.end(), next, next + sizeof next);
  seeds.push_back(conceded);
  return seeds;
}

}  // namespace fuzz

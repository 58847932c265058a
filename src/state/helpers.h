// state: the small helpers every layer uses: packing a pixel, clamping, the
// runs of a word's bits and the widths a pixel loop may take. Includes
// nothing of the game.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// A 0x00RRGGBB pixel from channels already in 0..255.
inline uint32_t pack(int r, int g, int b) {
  return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
         static_cast<uint32_t>(b);
}

// The bits of one type as another (std::bit_cast, which not every library
// the game is built with has yet).
template <class To, class From>
To bitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int clampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Calls run(first, last) for each run of set bits of mask, lowest first
// (the changed blocks of a row, say).
template <typename Run>
void forBitRuns(uint64_t mask, Run run) {
  while (mask != 0) {
    const int first = std::countr_zero(mask);
    const uint64_t rest = ~(mask >> first);
    const int count = rest == 0 ? 64 - first : std::countr_zero(rest);
    run(first, first + count - 1);
    mask = first + count >= 64 ? 0 : mask & ~0ull << (first + count);
  }
}

// How wide one call's pixel loops may go: eight lanes (AVX2), four (SSE2) or
// one (the plain loops). Chosen once for the run above the ground floor and
// handed to each loop that has a choice; every width gives the same pixels.
enum class LaneWidth : int32_t { Plain = 1, Four = 4, Eight = 8 };

// How many times the loops of each width ran, in a record that hands the
// width down: the tests read it to see the width they chose take effect.
struct LaneTally {
  uint32_t plain;
  uint32_t four;
  uint32_t eight;
};
inline void tallyLanes(LaneTally* tally, LaneWidth ran) {
  if (tally == nullptr) return;
  if (ran == LaneWidth::Eight) {
    ++tally->eight;
  } else if (ran == LaneWidth::Four) {
    ++tally->four;
  } else {
    ++tally->plain;
  }
}

// Whether the processor runs AVX2: the eight-lane loops are built for it and
// chosen at run time, so the program runs anywhere. Asked each time: the
// answer is a flag the runtime's start-up filled in before main, so nothing
// here holds state.
inline bool cpuRunsAvx2() {
#if defined(__GNUC__) && defined(__x86_64__)
  return __builtin_cpu_supports("avx2") != 0;
#else
  return false;
#endif
}

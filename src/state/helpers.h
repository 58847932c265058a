// state: the small helpers every layer uses: packing a pixel, clamping, and
// how wide the pixel loops may go. Includes nothing of the game.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdlib>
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
// chosen at run time, so the program runs anywhere. Asked each time (the
// answer is a flag the C runtime keeps), so nothing here holds state.
inline bool cpuRunsAvx2() {
#if defined(__GNUC__) && defined(__x86_64__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
#else
  return false;
#endif
}

// How wide the pixel loops may go: the widest the processor runs (Widest),
// or, to run the narrower paths on a machine that has wider ones, four
// lanes at most (SSE2 on x86-64) or none (the plain loops). The environment
// variable FELTWICK_LANES ("four", "plain"), read once, sets it for a test
// run; the tests may also set it. Every width gives the same pixels.
enum class PixelLanes { Plain, Four, Widest };

inline PixelLanes& lanesSetting() {
  static PixelLanes lanes = [] {
    const char* v = std::getenv("FELTWICK_LANES");
    if (v != nullptr && std::strcmp(v, "plain") == 0) return PixelLanes::Plain;
    if (v != nullptr && std::strcmp(v, "four") == 0) return PixelLanes::Four;
    return PixelLanes::Widest;
  }();
  return lanes;
}
inline PixelLanes lanesAllowed() { return lanesSetting(); }
inline void setLanesAllowed(PixelLanes lanes) { lanesSetting() = lanes; }

// Whether the four-lane loops may run (where the build has them).
inline bool fourLanesAllowed() { return lanesAllowed() != PixelLanes::Plain; }

// Whether the processor runs AVX2, asked once, and the eight-lane loops may
// run: the pixel loops that have an eight-lane form choose it at run time,
// so the program runs anywhere.
inline bool cpuHasAvx2() {
#if defined(__GNUC__) && defined(__x86_64__)
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has && lanesAllowed() == PixelLanes::Widest;
#else
  return false;
#endif
}

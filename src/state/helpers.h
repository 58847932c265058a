// state: the small helpers every layer uses: packing a pixel, clamping, and
// whether the processor runs AVX2. Includes nothing of the game.
#pragma once

#include <cstdint>

// A 0x00RRGGBB pixel from channels already in 0..255.
inline uint32_t pack(int r, int g, int b) {
  return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
         static_cast<uint32_t>(b);
}

inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int clampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Whether the processor runs AVX2, asked once: the pixel loops that have an
// eight-lane form choose it at run time, so the program runs anywhere.
inline bool cpuHasAvx2() {
#if defined(__GNUC__) && defined(__x86_64__)
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
#else
  return false;
#endif
}

// What the two pacing tools (desktop and Windows) take at each mark of their
// script, and the line they print for the span between two marks.
#pragma once

#include <cstdint>
#include <cstdio>

struct PacingMark {
  double wall;            // s
  double cpu;             // s of process CPU time
  uint64_t pumps;         // event pumps: one per loop iteration
  uint64_t presents;
  double presentSeconds;  // spent in those presents
};

inline void reportPacing(const char* what, const PacingMark& a, const PacingMark& b) {
  const double wall = b.wall - a.wall;
  const uint64_t presents = b.presents - a.presents;
  std::printf("%-12s %5.1f iterations/s, %5.1f %% of one core, %5.1f presents/s, present %.3f ms\n",
              what, static_cast<double>(b.pumps - a.pumps) / wall, 100.0 * (b.cpu - a.cpu) / wall,
              static_cast<double>(presents) / wall,
              presents ? (b.presentSeconds - a.presentSeconds) * 1e3 / static_cast<double>(presents)
                       : 0.0);
}

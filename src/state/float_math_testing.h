// state: what the tools and tests see of the float functions beyond their
// header: the log's own approximation without its table of exceptions, and
// the range that table covers.
#pragma once

#include <cstdint>

// The friction law takes the log of 1 + 0.22 v / 115 for v up to 3000 px/s:
// there the game's log answers from a table where its approximation is off
// by a unit in the last place from the recorded results.
constexpr uint32_t kLogExceptionFirst = 0x3f800000u;  // 1
constexpr uint32_t kLogExceptionLast = 0x40d80000u;   // 6.75

// gameLog without the table.
float gameLogApproximation(float x);

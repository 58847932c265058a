// state: the input sets over which the game's float functions are held to
// the results they were recorded with (tests/float_math_test.cpp), and over
// which tools/float_sweep measures them against a C library. Only the tests
// and the tools include this.
#pragma once

#include <cstdint>

#include "state/helpers.h"

namespace float_sweep {

// One block of inputs: count floats from the bit pattern first, stride
// patterns apart; for a function of two floats the second input is the
// block's other, from otherFirst with otherStride, so the pairs walk both
// axes at once.
struct Block {
  const char* function;  // "sin", "cos", "exp", "log", "atan2", "pow"
  const char* what;      // which inputs, for the report
  uint32_t first;
  uint32_t stride;
  uint32_t count;
  uint32_t otherFirst;
  uint32_t otherStride;
  // Whether the recorded digest is the library's. Where the game's function
  // is known to differ from it on some inputs (log outside the friction
  // law's range, pow), the digest is of the game's own results, so the
  // block still holds every build to the same bits.
  bool library = true;
};

inline float inputAt(uint32_t first, uint32_t stride, uint32_t i) {
  return bitCast<float>(first + stride * i);
}

// FNV-1a of the result bits, one block at a time. Every NaN counts as one:
// processors give different bits for the NaN of an invalid operation.
inline uint64_t digestAdd(uint64_t h, float v) {
  const uint32_t u = v != v ? 0x7fc00000u : bitCast<uint32_t>(v);
  for (int k = 0; k < 4; ++k) h = (h ^ ((u >> (8 * k)) & 0xffu)) * 1099511628211ull;
  return h;
}
constexpr uint64_t kDigestStart = 1469598103934665603ull;

// f(x) or f(y, x) over a block, chained into one digest. F1 and F2 are the
// functions of one and of two floats under test.
template <class F1, class F2>
uint64_t blockDigest(const Block& b, F1 one, F2 two) {
  uint64_t h = kDigestStart;
  const bool pair = b.otherStride != 0 || b.otherFirst != 0;
  for (uint32_t i = 0; i < b.count; ++i) {
    const float a = inputAt(b.first, b.stride, i);
    h = digestAdd(h, pair ? two(a, inputAt(b.otherFirst, b.otherStride, i)) : one(a));
  }
  return h;
}

// Positive and negative floats over the ranges the game meets, a range
// beyond them, and the special values. Pairs: atan2(y, x) with both
// operands of either sign up to the table's size and far beyond; pow(h, 34)
// of the ball's highlight, and other exponents.
constexpr uint32_t kNeg = 0x80000000u;
constexpr Block kBlocks[] = {
    {"sin", "|x| < pi/4", 0x39000000u, 97, 1u << 18, 0, 0},
    {"sin", "angles up to 8", 0x3f490fdbu, 13, 1u << 18, 0, 0},
    {"sin", "negative angles", kNeg | 0x3e000000u, 31, 1u << 18, 0, 0},
    {"sin", "phases up to 2^15", 0x41000000u, 211, 1u << 18, 0, 0},
    {"sin", "every exponent", 0x00000001u, 16381, 1u << 17, 0, 0},
    {"cos", "|x| < pi/4", 0x39000000u, 97, 1u << 18, 0, 0},
    {"cos", "angles up to 8", 0x3f490fdbu, 13, 1u << 18, 0, 0},
    {"cos", "negative angles", kNeg | 0x3e000000u, 31, 1u << 18, 0, 0},
    {"cos", "every exponent", 0x00000001u, 16381, 1u << 17, 0, 0},
    {"exp", "sound envelopes", kNeg | 0x38000000u, 83, 1u << 18, 0, 0},
    {"exp", "positive", 0x38000000u, 83, 1u << 18, 0, 0},
    {"exp", "every exponent", 0x00000001u, 32749, 1u << 17, 0, 0},
    {"log", "friction, 1 to 6.75", 0x3f800000u, 21, 1u << 20, 0, 0},
    {"log", "below 1", 0x3c000000u, 97, 1u << 18, 0, 0, false},
    {"log", "every exponent", 0x00000001u, 16381, 1u << 17, 0, 0, false},
    {"atan2", "table offsets", 0x3f800000u, 41, 1u << 18, kNeg | 0x3f800000u, 37},
    {"atan2", "mixed signs", kNeg | 0x3d000000u, 53, 1u << 18, 0x3d000000u, 59},
    {"atan2", "every exponent", 0x00000001u, 32749, 1u << 17, 0x00000007u, 32719},
    {"pow", "highlight h^34", 0x3e800000u, 41, 1u << 16, 0x42080000u, 0, false},
    {"pow", "other exponents", 0x3c000000u, 103, 1u << 16, 0x3e000000u, 509, false},
};

}  // namespace float_sweep

// Measures the game's float functions against the C library of the machine
// it runs on:
//   float_sweep digests            the digest of every block of
//                                  state/float_sweep.h (the test's table):
//                                  the library's, or the game's own where
//                                  the block says so
//   float_sweep count FN FROM TO   inputs from bit pattern FROM to TO (hex)
//                                  where FN (sin cos exp log) differs
//   float_sweep pairs FN N         N pseudo-random pairs where FN (atan2,
//                                  pow: pow(h, 34) with h in (0, 1]) differs
//   float_sweep log-exceptions     the inputs of the friction law's range
//                                  where the game's log before its exceptions
//                                  differs from the library: the table
//                                  src/state/float_log_exceptions.inc
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "state/float_math.h"
#include "state/float_math_testing.h"
#include "state/float_sweep.h"

namespace {

float librarySin(float x) { return std::sin(x); }
float libraryCos(float x) { return std::cos(x); }
float libraryExp(float x) { return std::exp(x); }
float libraryLog(float x) { return std::log(x); }
float libraryAtan2(float y, float x) { return std::atan2(y, x); }
float libraryPow(float x, float y) { return std::pow(x, y); }

using One = float (*)(float);
using Two = float (*)(float, float);

bool same(float a, float b) { return std::memcmp(&a, &b, 4) == 0 || (a != a && b != b); }

int digests() {
  for (const float_sweep::Block& b : float_sweep::kBlocks) {
    const std::string f = b.function;
    One one = f == "sin" ? librarySin : f == "cos" ? libraryCos : f == "exp" ? libraryExp : libraryLog;
    Two two = f == "atan2" ? libraryAtan2 : libraryPow;
    if (!b.library) {
      one = f == "sin" ? gameSin : f == "cos" ? gameCos : f == "exp" ? gameExp : gameLog;
      two = f == "atan2" ? gameAtan2 : gamePow;
    }
    std::printf("    0x%016" PRIx64 "ull,  // %s, %s%s\n", float_sweep::blockDigest(b, one, two), b.function,
                b.what, b.library ? "" : " (the game's own)");
  }
  return 0;
}

int count(const std::string& f, uint32_t from, uint32_t to) {
  One game = f == "sin" ? gameSin : f == "cos" ? gameCos : f == "exp" ? gameExp : gameLog;
  One lib = f == "sin" ? librarySin : f == "cos" ? libraryCos : f == "exp" ? libraryExp : libraryLog;
  uint64_t differ = 0, n = 0;
  for (uint64_t u = from; u <= to; ++u, ++n) {
    float x;
    const uint32_t bits = static_cast<uint32_t>(u);
    std::memcpy(&x, &bits, 4);
    if (!same(game(x), lib(x))) {
      if (differ < 5) std::printf("  %s(%a): game %a, library %a\n", f.c_str(), x, game(x), lib(x));
      ++differ;
    }
  }
  std::printf("%s: %" PRIu64 " of %" PRIu64 " inputs differ\n", f.c_str(), differ, n);
  return 0;
}

int pairs(const std::string& f, uint64_t n) {
  uint64_t s = 0x9e3779b97f4a7c15ull, differ = 0;
  for (uint64_t i = 0; i < n; ++i) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    const float a = static_cast<float>(static_cast<double>(s >> 40) / 16777216.0);
    const float b = static_cast<float>(static_cast<double>((s >> 16) & 0xffffffu) / 16777216.0);
    float g, l, x, y;
    if (f == "atan2") {
      y = a * 2200.0f - 1100.0f;
      x = b * 2200.0f - 1100.0f;
      g = gameAtan2(y, x);
      l = libraryAtan2(y, x);
    } else {
      x = 1.0f - a;
      y = 34.0f;
      g = gamePow(x, y);
      l = libraryPow(x, y);
    }
    if (!same(g, l)) {
      if (differ < 5) std::printf("  %s(%a, %a): game %a, library %a\n", f.c_str(), y, x, g, l);
      ++differ;
    }
  }
  std::printf("%s: %" PRIu64 " of %" PRIu64 " pairs differ\n", f.c_str(), differ, n);
  return 0;
}

int logExceptions() {
  int n = 0;
  for (uint32_t u = kLogExceptionFirst; u <= kLogExceptionLast; ++u) {
    float x;
    std::memcpy(&x, &u, 4);
    const float g = gameLogApproximation(x), l = libraryLog(x);
    if (same(g, l)) continue;
    const bool up = l > g;
    std::printf("0x%07xu,%s", ((u - kLogExceptionFirst) << 1) | (up ? 1u : 0u), ++n % 8 == 0 ? "\n" : " ");
  }
  std::printf("\n");
  std::fprintf(stderr, "%d exceptions\n", n);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "digests") return digests();
  if (mode == "log-exceptions") return logExceptions();
  if (mode == "count" && argc == 5) {
    return count(argv[2], static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 16)),
                 static_cast<uint32_t>(std::strtoul(argv[4], nullptr, 16)));
  }
  if (mode == "pairs" && argc == 4) return pairs(argv[2], std::strtoull(argv[3], nullptr, 10));
  std::fprintf(stderr, "usage: float_sweep digests | count FN FROM TO | pairs FN N\n");
  return 2;
}

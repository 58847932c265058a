// The game's float functions: over large sweeps they give the bits the C
// library of the machine the game was first recorded on gave (digests made
// by tools/float_sweep), in every build and on every processor (where a
// function is known to differ from that library, its own recorded bits);
// and their special values are the usual ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "state/float_math.h"
#include "state/float_sweep.h"

namespace {

using float_sweep::kBlocks;

// The digests, one a block of state/float_sweep.h, in its order: the
// library's, or the game's own where the block says so.
constexpr uint64_t kDigests[] = {
    0xa6fd7952de1aa6a3ull,  // sin, |x| < pi/4
    0x51adbc5647d4c156ull,  // sin, angles up to 8
    0x55cb5989f0ffe157ull,  // sin, negative angles
    0xc55325f98a2e6479ull,  // sin, phases up to 2^15
    0xc4a5ab5c219ee8c8ull,  // sin, every exponent
    0x35fa64a8dd9ac8f5ull,  // cos, |x| < pi/4
    0xc331c7734906d52eull,  // cos, angles up to 8
    0xd31f31917d86bd53ull,  // cos, negative angles
    0x6df313dabc487c62ull,  // cos, every exponent
    0x0628c089dd7aeeaeull,  // exp, sound envelopes
    0xf96bffe8f674b9fcull,  // exp, positive
    0x9bc9dc92d98b3630ull,  // exp, every exponent
    0x567076eee1c569d6ull,  // log, friction, 1 to 6.75
    0x9c253cb018cbd980ull,  // log, below 1 (the game's own)
    0xc0519b7f1e1694c5ull,  // log, every exponent (the game's own)
    0x6f4f66e52b18548dull,  // atan2, table offsets
    0x8fb3b7722d3f7760ull,  // atan2, mixed signs
    0x4a20990ec4a40244ull,  // atan2, every exponent
    0x16b4780a816e67cdull,  // pow, highlight h^34 (the game's own)
    0x54805557f684eb66ull,  // pow, other exponents (the game's own)
};
static_assert(std::size(kDigests) == std::size(kBlocks));

float one(const std::string& f, float x) {
  return f == "sin" ? gameSin(x) : f == "cos" ? gameCos(x) : f == "exp" ? gameExp(x) : gameLog(x);
}
float two(const std::string& f, float a, float b) { return f == "atan2" ? gameAtan2(a, b) : gamePow(a, b); }

TEST(FloatMath, SweepsGiveTheRecordedBits) {
  for (size_t i = 0; i < std::size(kBlocks); ++i) {
    const float_sweep::Block& b = kBlocks[i];
    const std::string f = b.function;
    const uint64_t h = float_sweep::blockDigest(
        b, [&](float x) { return one(f, x); }, [&](float y, float x) { return two(f, y, x); });
    EXPECT_EQ(h, kDigests[i]) << b.function << ", " << b.what << ": 0x" << std::hex << h;
  }
}

uint32_t bits(float v) { return bitCast<uint32_t>(v); }

TEST(FloatMath, SpecialValues) {
  const float inf = std::numeric_limits<float>::infinity();
  const float pi = 0x1.921fb6p+1f, half = 0x1.921fb6p+0f;
  struct Case {
    const char* name;
    float got, want;
  };
  const Case cases[] = {
      {"sin(+0)", gameSin(0.0f), 0.0f},
      {"sin(-0)", gameSin(-0.0f), -0.0f},
      {"sin(tiny)", gameSin(0x1p-100f), 0x1p-100f},
      {"sin odd", gameSin(-2.5f), -gameSin(2.5f)},
      {"sin(pi/2)", gameSin(half), 1.0f},
      {"sin(-pi/2)", gameSin(-half), -1.0f},
      {"cos(0)", gameCos(0.0f), 1.0f},
      {"cos even", gameCos(-2.5f), gameCos(2.5f)},
      {"cos(pi)", gameCos(pi), -1.0f},
      {"exp(0)", gameExp(0.0f), 1.0f},
      {"exp(-inf)", gameExp(-inf), 0.0f},
      {"exp(inf)", gameExp(inf), inf},
      {"exp(89)", gameExp(89.0f), inf},
      {"exp(-104)", gameExp(-104.0f), 0.0f},
      {"log(1)", gameLog(1.0f), 0.0f},
      {"log(0)", gameLog(0.0f), -inf},
      {"log(inf)", gameLog(inf), inf},
      {"log(2^-149)", gameLog(0x1p-149f), -0x1.9d1da0p+6f},
      {"atan2(+0, +0)", gameAtan2(0.0f, 0.0f), 0.0f},
      {"atan2(-0, +0)", gameAtan2(-0.0f, 0.0f), -0.0f},
      {"atan2(+0, -0)", gameAtan2(0.0f, -0.0f), pi},
      {"atan2(-0, -1)", gameAtan2(-0.0f, -1.0f), -pi},
      {"atan2(1, 0)", gameAtan2(1.0f, 0.0f), half},
      {"atan2(-1, 0)", gameAtan2(-1.0f, 0.0f), -half},
      {"atan2(1, 1)", gameAtan2(1.0f, 1.0f), 0x1.921fb6p-1f},
      {"atan2(inf, -inf)", gameAtan2(inf, -inf), 0.75f * pi},
      {"atan2(-1, inf)", gameAtan2(-1.0f, inf), -0.0f},
      {"atan2(1, -inf)", gameAtan2(1.0f, -inf), pi},
      {"atan2(-1e30, 1)", gameAtan2(-1e30f, 1.0f), -half},
      {"pow(x, 0)", gamePow(0.3f, 0.0f), 1.0f},
      {"pow(1, y)", gamePow(1.0f, 1e30f), 1.0f},
      {"pow(2, 10)", gamePow(2.0f, 10.0f), 1024.0f},
      {"pow(-2, 3)", gamePow(-2.0f, 3.0f), -8.0f},
      {"pow(0, 2)", gamePow(0.0f, 2.0f), 0.0f},
      {"pow(0.5, inf)", gamePow(0.5f, inf), 0.0f},
      {"pow(4, 0.5)", gamePow(4.0f, 0.5f), 2.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(bits(c.got), bits(c.want)) << c.name << ": " << c.got;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float invalid[] = {gameSin(inf), gameCos(-inf), gameSin(nan), gameExp(nan), gameLog(-1.0f),
                           gameLog(nan), gameAtan2(nan, 1.0f), gameAtan2(1.0f, nan), gamePow(-2.0f, 0.5f),
                           gamePow(nan, 2.0f)};
  for (float v : invalid) EXPECT_TRUE(std::isnan(v)) << v;
}

}  // namespace

// The game's own float functions. sin, cos, exp, log and pow evaluate in
// double and round once to float, by argument reduction, a small table and
// a short polynomial; atan2 evaluates in float throughout, by the classic
// reduction of atan to four intervals around 1/2, 1, 3/2 and infinity. The
// polynomial coefficients were fitted so that the rounded results equal the
// ones the game was first recorded with (see tests/float_math_test.cpp for
// the sweep that holds them to it), which is why they are not the Taylor
// coefficients. Every operation is written out in the order it must happen.
#include "state/float_math.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

#include "state/float_math_testing.h"
#include "state/helpers.h"

namespace {

// ---- Constants ------------------------------------------------------------

constexpr float kInf = std::numeric_limits<float>::infinity();

// sin(y) ~ y + y^3 (S1 + S2 y^2 + S3 y^4) and cos(y) ~ 1 + y^2 (C1 + ...)
// on |y| <= pi/4.
constexpr double kS1 = -0x1.555545995a89dp-3;
constexpr double kS2 = 0x1.1107605241932p-7;
constexpr double kS3 = -0x1.994eb37db8367p-13;
constexpr double kC1 = -0x1.ffffffd0c6e94p-2;
constexpr double kC2 = 0x1.55553e10a8f8ap-5;
constexpr double kC3 = -0x1.6c087ea042a0ap-10;
constexpr double kC4 = 0x1.993434e6733dap-16;

constexpr double kHalfPi = 0x1.921fb54442d18p0;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// Adding and subtracting 1.5 * 2^52 rounds a double below 2^51 to an integer.
constexpr double kRoundShift = 0x1.8p52;

// 2/pi in binary, 32 bits a word, after a word of zeros (the integer part):
// enough bits for the reduction of the largest float.
constexpr uint32_t kTwoOverPiBits[10] = {0x00000000, 0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0,
                                         0xdb629599, 0x3c439041, 0xfe5163ab, 0xdebbc561, 0x00000000};

// 2^(i/32), i = 0..31, each the double nearest.
constexpr double kExp2Table[32] = {
    0x1.0000000000000p+0, 0x1.059b0d3158574p+0, 0x1.0b5586cf9890fp+0, 0x1.11301d0125b51p+0,
    0x1.172b83c7d517bp+0, 0x1.1d4873168b9aap+0, 0x1.2387a6e756238p+0, 0x1.29e9df51fdee1p+0,
    0x1.306fe0a31b715p+0, 0x1.371a7373aa9cbp+0, 0x1.3dea64c123422p+0, 0x1.44e086061892dp+0,
    0x1.4bfdad5362a27p+0, 0x1.5342b569d4f82p+0, 0x1.5ab07dd485429p+0, 0x1.6247eb03a5585p+0,
    0x1.6a09e667f3bcdp+0, 0x1.71f75e8ec5f74p+0, 0x1.7a11473eb0187p+0, 0x1.82589994cce13p+0,
    0x1.8ace5422aa0dbp+0, 0x1.93737b0cdc5e5p+0, 0x1.9c49182a3f090p+0, 0x1.a5503b23e255dp+0,
    0x1.ae89f995ad3adp+0, 0x1.b7f76f2fb5e47p+0, 0x1.c199bdd85529cp+0, 0x1.cb720dcef9069p+0,
    0x1.d5818dcfba487p+0, 0x1.dfc97337b9b5fp+0, 0x1.ea4afa2a490dap+0, 0x1.f50765b6e4540p+0,
};
// 32 / ln 2, and 2^(r/32) ~ 1 + E2 r + E1 r^2 + E0 r^3 on |r| <= 1/2.
constexpr double kInvLn2x32 = 0x1.71547652b82fep+5;
constexpr double kE0 = 0x1.c6af86fbca57cp-20;
constexpr double kE1 = 0x1.ebfce50ddf61ap-13;
constexpr double kE2 = 0x1.62e42ff0c52c8p-6;
constexpr double kInvLn2 = 0x1.71547652b82fep0;

// ln z for z in [0x3f330000, 2 * 0x3f330000) as floats, in 16 intervals
// of the float's bits: 1/c for a c inside interval i, ln c, and
// ln(1 + r) ~ r + L2 r^2 + L1 r^3 + L0 r^4 for r = z/c - 1.
constexpr uint32_t kLogOffset = 0x3f330000u;
struct LogEntry {
  double invC;
  double logC;
};
constexpr LogEntry kLogTable[16] = {
    {0x1.6572e35521349p+0, -0x1.55d3812ac3e9ep-2},
    {0x1.56a4d6bcee54p+0, -0x1.2a82b7e2e0a90p-2},
    {0x1.48c249f3f8dadp+0, -0x1.00269f82ebcedp-2},
    {0x1.3c2b6173bf019p+0, -0x1.b055a830e8740p-3},
    {0x1.301c82ac4026p+0, -0x1.60b3100ab89bdp-3},
    {0x1.256e5be9816a3p+0, -0x1.177b29433195ep-3},
    {0x1.1b43d34179516p+0, -0x1.9e8959df58d77p-4},
    {0x1.11e30bef8cfd3p+0, -0x1.14a285cbb4aedp-4},
    {0x1.090afbf088ebfp+0, -0x1.1c611f9c2ecf4p-5},
    {0x1.fef010bb186c4p-1, 0x1.1037959ab1acep-9},
    {0x1.e55d34198eef7p-1, 0x1.b5a910a822be0p-5},
    {0x1.c99f2e3cf1264p-1, 0x1.cbe7bc7acaf74p-4},
    {0x1.b16cb25df55f4p-1, 0x1.5535f01e09d4ep-3},
    {0x1.9ba2935c1a2abp-1, 0x1.bed90ecc6a7ebp-3},
    {0x1.87e1935caf2dep-1, 0x1.11c8650c9640ap-2},
    {0x1.75b0cf4812fap-1, 0x1.42742b42704f3p-2},
};
constexpr double kL0 = -0x1.026da0fb5885cp-2;
constexpr double kL1 = 0x1.557407245e3b1p-2;
// Where the approximation is a unit off the recorded results in the
// friction law's range (tools/float_sweep log-exceptions writes the table).
constexpr uint32_t kLogExceptions[] = {
#include "state/float_log_exceptions.inc"
};
constexpr int kLogExceptionCount = static_cast<int>(std::size(kLogExceptions));
constexpr int kLogBucketBits = 12;
constexpr int kLogBuckets = static_cast<int>((kLogExceptionLast - kLogExceptionFirst) >> kLogBucketBits) + 1;
// kLogIndex[b]: the first entry of bucket b or after it.
constexpr auto kLogIndex = [] {
  std::array<uint16_t, kLogBuckets + 1> index{};
  int j = 0;
  for (int b = 0; b <= kLogBuckets; ++b) {
    while (j < kLogExceptionCount && static_cast<int>(kLogExceptions[j] >> (kLogBucketBits + 1)) < b) ++j;
    index[b] = static_cast<uint16_t>(j);
  }
  return index;
}();
static_assert(kLogExceptionCount < 65536);
constexpr double kL2 = -0x1.ffffc895978c9p-2;
constexpr double kLn2 = 0x1.62e42fefa39efp-1;

// atan(x) ~ x - x (z (A0 + A2 w + ...) + w (A1 + A3 w + ...)), z = x^2,
// w = z^2, on |x| <= 7/16; atan at the reduction points 1/2, 1, 3/2 and
// infinity as a float and the float nearest the remainder.
constexpr float kAtan[11] = {0x1.555556p-2f,  -0x1.99999ap-3f, 0x1.24924ap-3f,  -0x1.c71c72p-4f,
                             0x1.745ce6p-4f,  -0x1.3b0f1ap-4f, 0x1.10d59ap-4f,  -0x1.ddd8bcp-5f,
                             0x1.978dbap-5f,  -0x1.2aef32p-5f, 0x1.0a3326p-6f};
constexpr float kAtanHi[4] = {0x1.dac67p-2f, 0x1.921fb6p-1f, 0x1.f730bep-1f, 0x1.921fb6p+0f};
constexpr float kAtanLo[4] = {0x1.586ed4p-28f, -0x1.777a5cp-26f, -0x1.afc12cp-26f, -0x1.777a5cp-25f};
constexpr float kPiF = 0x1.921fb6p+1f;
constexpr float kPiLoF = -0x1.777a5cp-24f;  // pi - kPiF
constexpr float kHalfPiF = 0x1.921fb6p+0f;

// ---- Local functions ------------------------------------------------------

double sinPoly(double y) {
  const double y2 = y * y;
  const double y3 = y * y2;
  const double s1 = kS2 + y2 * kS3;
  const double y5 = y3 * y2;
  const double s = y + y3 * kS1;
  return s + y5 * s1;
}

double cosPoly(double y) {
  const double y2 = y * y;
  const double y4 = y2 * y2;
  const double c2 = kC3 + y2 * kC4;
  const double c1 = 1.0 + y2 * kC1;
  const double y6 = y4 * y2;
  const double c = c1 + y4 * kC2;
  return c + y6 * c2;
}

// 32 bits of 2/pi starting at bit b (bit 0 is the top of the zero word).
uint32_t twoOverPiWindow(int b) {
  const int word = b >> 5, shift = b & 31;
  const uint64_t two = (static_cast<uint64_t>(kTwoOverPiBits[word]) << 32) | kTwoOverPiBits[word + 1];
  return static_cast<uint32_t>(two >> (32 - shift));
}

// |x| * 2/pi = n + r with |r| <= 1/2, for |x| >= 120 finite (bits ax):
// returns r * pi/2 and n mod 4 in quadrant. The product of the 24-bit
// mantissa with 96 bits of 2/pi, taken modulo 4, keeps more than 60
// significant bits of r even where x lies closest to a multiple of pi/2.
double reduceLarge(uint32_t ax, int& quadrant) {
  const int exponent = static_cast<int>(ax >> 23);
  const uint64_t m = (ax & 0x7fffffu) | 0x800000u;
  const int first = exponent - 120;
  const uint64_t p2 = m * twoOverPiWindow(first + 64);
  const uint64_t p1 = m * twoOverPiWindow(first + 32);
  const uint64_t p0 = m * twoOverPiWindow(first);
  const uint64_t l0 = p2 & 0xffffffffu;
  uint64_t carry = (p2 >> 32) + (p1 & 0xffffffffu);
  const uint64_t l1 = carry & 0xffffffffu;
  carry = (carry >> 32) + (p1 >> 32) + (p0 & 0xffffffffu);
  // l2:l1:l0 is (|x| 2/pi mod 4) * 2^94; adding a half rounds n to nearest.
  const uint64_t l2 = (carry & 0xffffffffu) + (uint64_t{1} << 29);
  quadrant = static_cast<int>((l2 >> 30) & 3);
  const int64_t hi = static_cast<int64_t>(l2 & 0x3fffffffu) - (int64_t{1} << 29);
  const uint64_t lo = (l1 << 32) | l0;
  double r;
  if (hi > 0 || hi < -1) {
    r = static_cast<double>(static_cast<int64_t>((static_cast<uint64_t>(hi) << 34) | (lo >> 30))) * 0x1p-64;
  } else if (hi == 0) {
    r = static_cast<double>(lo) * 0x1p-94;
  } else {
    r = -static_cast<double>(~lo + 1) * 0x1p-94;
  }
  return r * kHalfPi;
}

// |x| = n pi/2 + y with |y| <= pi/4: y, and n mod 4 in quadrant. Below 120
// one multiply-subtract with pi/2 in a double is exact enough.
double reduce(uint32_t ax, int& quadrant) {
  if (ax < 0x42f00000u) {
    const double a = static_cast<double>(bitCast<float>(ax));
    double n = a * kTwoOverPi + kRoundShift;
    n -= kRoundShift;
    quadrant = static_cast<int>(n) & 3;
    return a - n * kHalfPi;
  }
  return reduceLarge(ax, quadrant);
}

// s = 2^(k/32) and r with z = k + r, |r| <= 1/2, for |z| < 2^50.
void splitExp2(double z, double& s, double& r) {
  double kd = z + kRoundShift;
  const int64_t k = static_cast<int64_t>(bitCast<uint64_t>(kd) - bitCast<uint64_t>(kRoundShift));
  kd -= kRoundShift;
  r = z - kd;
  s = bitCast<double>(bitCast<uint64_t>(kExp2Table[k & 31]) +
                            (static_cast<uint64_t>(k >> 5) << 52));
}

// 2^(z/32) rounded to float, for |z| < 2^50.
float exp2Scaled(double z) {
  double s, r;
  splitExp2(z, s, r);
  const double e = kE0 * r + kE1;
  const double r2 = r * r;
  double y = kE2 * r + 1.0;
  y = e * r2 + y;
  y = y * s;
  return static_cast<float>(y);
}

// A positive, finite float as 2^e m with m in [sqrt(1/2), sqrt 2): returns
// ln m in double, within a few units of its last place, by
// ln m = 2 atanh((m-1)/(m+1)).
double logMantissa(float x, int& e) {
  uint32_t u = bitCast<uint32_t>(x);
  e = 0;
  if (u < 0x00800000u) {
    u = bitCast<uint32_t>(x * 0x1p23f);
    e = -23;
  }
  e += static_cast<int>(u >> 23) - 127;
  double m = bitCast<float>((u & 0x7fffffu) | 0x3f800000u);
  if (m > 0x1.6a09e667f3bcdp0) {
    m *= 0.5;
    e += 1;
  }
  // 1/23, 1/21, ..., 1/1, each the double nearest.
  constexpr double kOdd[12] = {1.0 / 23, 1.0 / 21, 1.0 / 19, 1.0 / 17, 1.0 / 15, 1.0 / 13,
                               1.0 / 11, 1.0 / 9,  1.0 / 7,  1.0 / 5,  1.0 / 3,  1.0};
  const double q = (m - 1.0) / (m + 1.0), q2 = q * q;
  double s = kOdd[0];
  for (int k = 1; k < 12; ++k) s = kOdd[k] + q2 * s;
  return 2.0 * q * s;
}

float atanReduced(float x) {
  const uint32_t hx = bitCast<uint32_t>(x), ix = hx & 0x7fffffffu;
  int id;
  if (ix >= 0x4c000000u) {
    if (ix > 0x7f800000u) return x + x;
    const float z = kAtanHi[3] + kAtanLo[3];
    return (hx >> 31) != 0 ? -z : z;
  }
  if (ix < 0x3ee00000u) {
    if (ix < 0x39800000u) return x;
    id = -1;
  } else {
    x = bitCast<float>(ix);
    if (ix < 0x3f980000u) {
      if (ix < 0x3f300000u) {
        id = 0;
        x = (2.0f * x - 1.0f) / (2.0f + x);
      } else {
        id = 1;
        x = (x - 1.0f) / (x + 1.0f);
      }
    } else if (ix < 0x401c0000u) {
      id = 2;
      x = (x - 1.5f) / (1.0f + 1.5f * x);
    } else {
      id = 3;
      x = -1.0f / x;
    }
  }
  const float z = x * x, w = z * z;
  const float s1 = z * (kAtan[0] + w * (kAtan[2] + w * (kAtan[4] + w * (kAtan[6] + w * (kAtan[8] + w * kAtan[10])))));
  const float s2 = w * (kAtan[1] + w * (kAtan[3] + w * (kAtan[5] + w * (kAtan[7] + w * kAtan[9]))));
  if (id < 0) return x - x * (s1 + s2);
  const float a = kAtanHi[id] - ((x * (s1 + s2) - kAtanLo[id]) - x);
  return (hx >> 31) != 0 ? -a : a;
}

}  // namespace

// ---- The functions --------------------------------------------------------

float gameSin(float x) {
  const uint32_t ax = bitCast<uint32_t>(x) & 0x7fffffffu;
  if (ax < 0x3f490fdbu) {  // |x| < pi/4
    if (ax < 0x39800000u) return x;
    return static_cast<float>(sinPoly(static_cast<double>(x)));
  }
  if (ax >= 0x7f800000u) return x - x;
  int quadrant;
  const double y = reduce(ax, quadrant);
  double v = (quadrant & 1) != 0 ? cosPoly(y) : sinPoly(y);
  if ((quadrant & 2) != 0) v = -v;
  return static_cast<float>(x < 0.0f ? -v : v);
}

float gameCos(float x) {
  const uint32_t ax = bitCast<uint32_t>(x) & 0x7fffffffu;
  if (ax < 0x3f490fdbu) {
    if (ax < 0x39800000u) return 1.0f;
    return static_cast<float>(cosPoly(static_cast<double>(x)));
  }
  if (ax >= 0x7f800000u) return x - x;
  int quadrant;
  const double y = reduce(ax, quadrant);
  double v = (quadrant & 1) != 0 ? sinPoly(y) : cosPoly(y);
  if (((quadrant + 1) & 2) != 0) v = -v;
  return static_cast<float>(v);
}

float gameAtan2(float y, float x) {
  const uint32_t hx = bitCast<uint32_t>(x), ix = hx & 0x7fffffffu;
  const uint32_t hy = bitCast<uint32_t>(y), iy = hy & 0x7fffffffu;
  if (ix > 0x7f800000u || iy > 0x7f800000u) return x + y;
  if (hx == 0x3f800000u) return atanReduced(y);
  // Bit 0: y negative; bit 1: x negative.
  const int m = static_cast<int>((hy >> 31) & 1) | static_cast<int>((hx >> 30) & 2);
  if (iy == 0) return m < 2 ? y : (m == 2 ? kPiF : -kPiF);
  if (ix == 0) return (hy >> 31) != 0 ? -kHalfPiF : kHalfPiF;
  if (ix == 0x7f800000u) {
    if (iy == 0x7f800000u) {
      const float corner[4] = {0.25f * kPiF, -0.25f * kPiF, 0.75f * kPiF, -0.75f * kPiF};
      return corner[m];
    }
    const float edge[4] = {0.0f, -0.0f, kPiF, -kPiF};
    return edge[m];
  }
  if (iy == 0x7f800000u) return (hy >> 31) != 0 ? -kHalfPiF : kHalfPiF;
  const int k = (static_cast<int>(iy) - static_cast<int>(ix)) >> 23;
  float z;
  if (k > 26) {
    z = kHalfPiF + 0.5f * kPiLoF;
  } else if ((hx >> 31) != 0 && k < -26) {
    z = 0.0f;
  } else {
    z = atanReduced(bitCast<float>(bitCast<uint32_t>(y / x) & 0x7fffffffu));
  }
  switch (m) {
    case 0: return z;
    case 1: return -z;
    case 2: return kPiF - (z - kPiLoF);
    default: return (z - kPiLoF) - kPiF;
  }
}

float gameExp(float x) {
  const uint32_t ax = bitCast<uint32_t>(x) & 0x7fffffffu;
  if (ax >= 0x43480000u) {  // |x| >= 200, infinities, NaN
    if (ax > 0x7f800000u) return x + x;
    return x > 0.0f ? kInf : 0.0f;
  }
  return exp2Scaled(kInvLn2x32 * static_cast<double>(x));
}

float gameLogApproximation(float x) {
  uint32_t u = bitCast<uint32_t>(x);
  if (u - 0x00800000u >= 0x7f800000u - 0x00800000u) {  // 0, subnormal, negative, inf, NaN
    if (u == 0x7f800000u) return x;
    if ((u & 0x7fffffffu) == 0) return -kInf;
    if ((u & 0x7fffffffu) > 0x7f800000u) return x + x;
    if ((u >> 31) != 0) return std::numeric_limits<float>::quiet_NaN();
    u = bitCast<uint32_t>(x * 0x1p23f) - (23u << 23);
  }
  if (u == 0x3f800000u) return 0.0f;
  // x = 2^k z with z in [kLogOffset, 2 kLogOffset), exactly.
  const uint32_t tmp = u - kLogOffset;
  const int i = static_cast<int>((tmp >> 19) % 16);
  const int k = static_cast<int32_t>(tmp) >> 23;
  const double z = bitCast<float>(u - (tmp & 0xff800000u));
  const double r = z * kLogTable[i].invC - 1.0;
  const double y0 = kLogTable[i].logC + static_cast<double>(k) * kLn2;
  const double r2 = r * r;
  double y = kL1 * r + kL2;
  y = kL0 * r2 + y;
  y = y * r2 + (y0 + r);
  return static_cast<float>(y);
}

float gameLog(float x) {
  const float y = gameLogApproximation(x);
  const uint32_t u = bitCast<uint32_t>(x);
  if (u < kLogExceptionFirst || u > kLogExceptionLast) return y;
  // Entries: (bits - first) << 1, and 1 where the result is one unit up;
  // the index gives the few entries of each run of 4096 inputs.
  const uint32_t offset = u - kLogExceptionFirst;
  const int bucket = static_cast<int>(offset >> kLogBucketBits);
  for (int j = kLogIndex[bucket]; j < kLogIndex[bucket + 1]; ++j) {
    if ((kLogExceptions[j] >> 1) != offset) continue;
    const uint32_t bits = bitCast<uint32_t>(y);
    return bitCast<float>((kLogExceptions[j] & 1u) != 0 ? bits + 1 : bits - 1);
  }
  return y;
}

float gamePow(float x, float y) {
  const uint32_t ix = bitCast<uint32_t>(x) & 0x7fffffffu, iy = bitCast<uint32_t>(y) & 0x7fffffffu;
  if (iy == 0 || x == 1.0f) return 1.0f;
  if (ix > 0x7f800000u || iy > 0x7f800000u) return x + y;
  bool negate = false;
  if (bitCast<uint32_t>(x) >> 31) {
    // A negative base has a real power only for an integer exponent.
    const bool integer = iy >= 0x4b800000u || static_cast<float>(static_cast<int32_t>(y)) == y;
    if (!integer) return std::numeric_limits<float>::quiet_NaN();
    negate = iy < 0x4b800000u && (static_cast<int32_t>(y) & 1) != 0;
    x = -x;
  }
  float r;
  if (iy == 0x7f800000u) {
    r = x == 1.0f ? 1.0f : ((x > 1.0f) == (y > 0.0f) ? kInf : 0.0f);
  } else if (ix == 0) {
    r = y > 0.0f ? 0.0f : kInf;
  } else if (ix == 0x7f800000u) {
    r = y > 0.0f ? kInf : 0.0f;
  } else {
    int e;
    const double lm = logMantissa(x, e);
    const double t = static_cast<double>(y) * (static_cast<double>(e) + lm * kInvLn2) * 32.0;
    r = t > 5000.0 ? kInf : (t < -5000.0 ? 0.0f : exp2Scaled(t));
  }
  return negate ? -r : r;
}

// Tints of rectangles, alone or several in a row over one rectangle, with
// the bits of the blend rule applied tint by tint but far fewer operations.
//
// A tint of one colour and one factor maps each channel through a fixed
// table of 256 entries, and a chain of tints through the composition of
// their tables. Every such table rises by 0 or 1 from one entry to the next
// (a factor in [0, 1] moves a channel less than one step per step), so it is
// its first entry plus the number of thresholds reached: a chain that leaves
// few distinct values (a dark panel over a dimmed table) costs a compare per
// threshold on whole bytes. A chain with many values runs the rule itself on
// 16-bit lanes: trunc(n * f) for n in 0..255 equals (n * M) >> 16 for an
// integer M found, and checked, from the float rule. Where neither fits, or
// on a processor without SSE2, the table is applied pixel by pixel, and a
// rectangle too small to repay building the table takes the float rule.
#include <cstring>

#include "render/frame_parts.h"
#include "render/render.h"
#include "render/simd.h"
#include "render/testing.h"
#include "state/helpers.h"

namespace {

// ---- Constants ------------------------------------------------------------------

// Below this many pixels the float rule is cheaper than building a table.
constexpr int kSmallArea = 4096;

// ---- Local functions ----------------------------------------------------------

// The plan's records (TintSteps, TintPlan) are in canvas.h: a canvas keeps
// its plans. A plan is false when a factor outside [0, 1] leaves the
// table's shape (the float rule then runs tint by tint, exactly as written).
using Steps = TintSteps;
using Plan = TintPlan;

Steps makeSteps(const Plan& p);

bool makePlan(const Tint* chain, int n, Plan* plan) {
  for (int c = 0; c < 3; ++c) {
    for (int v = 0; v < 256; ++v) {
      int x = v;
      for (int k = 0; k < n; ++k) {
        const Rgb& to = chain[k].toward;
        const int t = c == 0 ? to.r : (c == 1 ? to.g : to.b);
        x = x + static_cast<int>(static_cast<float>(t - x) * chain[k].factor);
        if (x < 0 || x > 255) return false;
      }
      plan->lut[c][v] = static_cast<uint8_t>(x);
      if (v > 0 && (x < plan->lut[c][v - 1] || x > plan->lut[c][v - 1] + 1)) return false;
    }
  }
  plan->steps = 0;
  for (int c = 0; c < 3; ++c) {
    const int rise = plan->lut[c][255] - plan->lut[c][0];
    if (rise > plan->steps) plan->steps = rise;
  }
  if (plan->steps <= kMaxSteps) plan->thresholds = makeSteps(*plan);
  plan->black = true;
  for (int k = 0; k < n; ++k) {
    const Rgb& to = chain[k].toward;
    plan->black = plan->black && to.r == 0 && to.g == 0 && to.b == 0;
  }
  plan->mulFits = true;
  for (int k = 0; k < n && plan->mulFits; ++k) {
    // M must satisfy q * 65536 <= n * M < (q + 1) * 65536 for every n.
    int64_t lo = 0, hi = 65535;
    for (int v = 1; v < 256; ++v) {
      const int64_t q = static_cast<int>(static_cast<float>(v) * chain[k].factor);
      const int64_t least = (q * 65536 + v - 1) / v;
      const int64_t most = ((q + 1) * 65536 + v - 1) / v - 1;
      if (least > lo) lo = least;
      if (most < hi) hi = most;
    }
    plan->mulFits = lo <= hi;
    plan->mul[k] = static_cast<uint16_t>(lo);
  }
  return true;
}

bool sameChain(const Tint* a, const Tint* b, int n) {
  for (int k = 0; k < n; ++k)
    if (a[k].toward.r != b[k].toward.r || a[k].toward.g != b[k].toward.g ||
        a[k].toward.b != b[k].toward.b || a[k].factor != b[k].factor)
      return false;
  return true;
}

// The plan of chain, made once per cache; null when the chain has no table.
const Plan* findPlan(PlanCache& cache, const Tint* chain, int n) {
  ++cache.clock;
  KeptPlan* oldest = &cache.slots[0];
  for (KeptPlan& k : cache.slots) {
    if (k.n == n && sameChain(k.chain, chain, n)) {
      k.lastUse = cache.clock;
      return k.valid ? &k.plan : nullptr;
    }
    if (k.lastUse < oldest->lastUse) oldest = &k;
  }
  KeptPlan& k = *oldest;
  for (int i = 0; i < n; ++i) k.chain[i] = chain[i];
  k.n = n;
  k.lastUse = cache.clock;
  k.valid = makePlan(chain, n, &k.plan);
  return k.valid ? &k.plan : nullptr;
}

void applyTable(const Plan& p, uint32_t* s, int x0, int y0, int x1, int y1) {
  uint32_t red[256], green[256], blue[256];
  for (int v = 0; v < 256; ++v) {
    red[v] = static_cast<uint32_t>(p.lut[0][v]) << 16;
    green[v] = static_cast<uint32_t>(p.lut[1][v]) << 8;
    blue[v] = p.lut[2][v];
  }
  for (int y = y0; y < y1; ++y) {
    uint32_t* row = s + y * kTableW;
    for (int x = x0; x < x1; ++x) {
      const uint32_t v = row[x];
      row[x] = red[(v >> 16) & 0xFFu] | green[(v >> 8) & 0xFFu] | blue[v & 0xFFu];
    }
  }
}

Steps makeSteps(const Plan& p) {
  Steps st;
  st.base = pack(p.lut[0][0], p.lut[1][0], p.lut[2][0]);
  for (int j = 0; j < p.steps; ++j) st.above[j] = 0x7F7F7F7Fu;
  const int shift[3] = {16, 8, 0};
  for (int c = 0; c < 3; ++c) {
    int j = 0;
    for (int v = 1; v < 256; ++v) {
      if (p.lut[c][v] == p.lut[c][v - 1]) continue;
      const uint32_t byte = static_cast<uint32_t>((v - 1) ^ 0x80) & 0xFFu;
      st.above[j] = (st.above[j] & ~(0xFFu << shift[c])) | (byte << shift[c]);
      ++j;
    }
  }
  return st;
}

#if defined(__SSE2__)
// One pixel through the tables (the row ends of the wide paths).
inline uint32_t tablePixel(const Plan& p, uint32_t v) {
  return pack(p.lut[0][(v >> 16) & 0xFFu], p.lut[1][(v >> 8) & 0xFFu], p.lut[2][v & 0xFFu]);
}

// The compare path's one body for every width: V holds 16 or 32 bytes (four
// or eight pixels), and each byte counts the thresholds its channel has
// passed. kFixed > 0 fixes the count at compile time, so the thresholds stay
// in registers. Inlined into each width's entry, it is built for that
// entry's instructions.
typedef int8_t Bytes16 __attribute__((vector_size(16)));
typedef uint8_t Counts16 __attribute__((vector_size(16)));
#if defined(FELTWICK_AVX2_PATH)
typedef int8_t Bytes32 __attribute__((vector_size(32)));
typedef uint8_t Counts32 __attribute__((vector_size(32)));
#endif

// Every pixel of v set to the word w.
template <class V>
[[gnu::always_inline]] inline void splatWord(V& v, uint32_t w) {
  uint32_t words[sizeof(V) / 4];
  for (uint32_t& x : words) x = w;
  std::memcpy(&v, words, sizeof v);
}

template <class V, class Counts, int kFixed>
[[gnu::always_inline]] inline void stepsRows(const Plan& p, const Steps& st, int steps,
                                             uint32_t* s, int x0, int y0, int x1, int y1) {
  constexpr int kPixels = sizeof(V) / 4;
  const int count = kFixed > 0 ? kFixed : steps;
  V above[kMaxSteps];
  for (int j = 0; j < count; ++j) splatWord(above[j], st.above[j]);
  Counts base;
  splatWord(base, st.base);
  V bias;
  splatWord(bias, 0x80808080u);
  for (int y = y0; y < y1; ++y) {
    uint32_t* row = s + y * kTableW;
    int x = x0;
    for (; x + kPixels <= x1; x += kPixels) {
      V v;
      std::memcpy(&v, row + x, sizeof v);
      v ^= bias;
      Counts o = base;
      // A passed threshold compares as -1: subtracting it counts one.
      for (int j = 0; j < count; ++j) o -= reinterpret_cast<Counts>(v > above[j]);
      std::memcpy(row + x, &o, sizeof o);
    }
    for (; x < x1; ++x) row[x] = tablePixel(p, row[x]);
  }
}

void applySteps4(const Plan& p, const Steps& st, int steps, uint32_t* s, int x0, int y0, int x1,
                 int y1) {
  stepsRows<Bytes16, Counts16, -1>(p, st, steps, s, x0, y0, x1, y1);
}

// One tint on 16-bit lanes: x moves toward t by trunc(|t - x| * f) with the
// sign of t - x, where (n * mul) >> 16 is trunc(n * f).
inline __m128i tint16(__m128i x, __m128i t, __m128i mul) {
  const __m128i up = _mm_mulhi_epu16(_mm_subs_epu16(t, x), mul);
  const __m128i down = _mm_mulhi_epu16(_mm_subs_epu16(x, t), mul);
  return _mm_sub_epi16(_mm_add_epi16(x, up), down);
}

void applyMultiply4(const Tint* chain, int n, const Plan& p, uint32_t* s, int x0, int y0, int x1,
                    int y1) {
  __m128i target[kMaxChain], mul[kMaxChain];
  for (int k = 0; k < n; ++k) {
    const short r = static_cast<short>(chain[k].toward.r), g = static_cast<short>(chain[k].toward.g),
                b = static_cast<short>(chain[k].toward.b);
    target[k] = _mm_setr_epi16(b, g, r, 0, b, g, r, 0);
    mul[k] = _mm_set1_epi16(static_cast<short>(p.mul[k]));
  }
  const __m128i colours = _mm_set1_epi32(0x00FFFFFF);
  const __m128i zero = _mm_setzero_si128();
  for (int y = y0; y < y1; ++y) {
    uint32_t* row = s + y * kTableW;
    int x = x0;
    for (; x + 4 <= x1; x += 4) {
      __m128i* q = reinterpret_cast<__m128i*>(row + x);
      const __m128i v = _mm_and_si128(_mm_loadu_si128(q), colours);
      __m128i lo = _mm_unpacklo_epi8(v, zero);
      __m128i hi = _mm_unpackhi_epi8(v, zero);
      for (int k = 0; k < n; ++k) {
        lo = tint16(lo, target[k], mul[k]);
        hi = tint16(hi, target[k], mul[k]);
      }
      _mm_storeu_si128(q, _mm_packus_epi16(lo, hi));
    }
    for (; x < x1; ++x) row[x] = tablePixel(p, row[x]);
  }
}
#endif

#if defined(FELTWICK_AVX2_PATH)
// The two paths eight pixels at a time where the processor has AVX2; up to
// 12 thresholds the count is fixed.
template <int kFixed>
__attribute__((target("avx2"))) void steps8(const Plan& p, const Steps& st, int steps, uint32_t* s,
                                            int x0, int y0, int x1, int y1) {
  stepsRows<Bytes32, Counts32, kFixed>(p, st, steps, s, x0, y0, x1, y1);
}

// Up to 12 thresholds the count is fixed at compile time (a switch, not a
// table of pointers, so that the object holds no data to fill in).
void applySteps8(const Plan& p, const Steps& st, int steps, uint32_t* s, int x0, int y0, int x1,
                 int y1) {
  switch (steps) {
    case 1: steps8<1>(p, st, steps, s, x0, y0, x1, y1); break;
    case 2: steps8<2>(p, st, steps, s, x0, y0, x1, y1); break;
    case 3: steps8<3>(p, st, steps, s, x0, y0, x1, y1); break;
    case 4: steps8<4>(p, st, steps, s, x0, y0, x1, y1); break;
    case 5: steps8<5>(p, st, steps, s, x0, y0, x1, y1); break;
    case 6: steps8<6>(p, st, steps, s, x0, y0, x1, y1); break;
    case 7: steps8<7>(p, st, steps, s, x0, y0, x1, y1); break;
    case 8: steps8<8>(p, st, steps, s, x0, y0, x1, y1); break;
    case 9: steps8<9>(p, st, steps, s, x0, y0, x1, y1); break;
    case 10: steps8<10>(p, st, steps, s, x0, y0, x1, y1); break;
    case 11: steps8<11>(p, st, steps, s, x0, y0, x1, y1); break;
    case 12: steps8<12>(p, st, steps, s, x0, y0, x1, y1); break;
    default: steps8<-1>(p, st, steps, s, x0, y0, x1, y1); break;
  }
}

__attribute__((target("avx2"))) inline __m256i tint16x16(__m256i x, __m256i t, __m256i mul) {
  const __m256i up = _mm256_mulhi_epu16(_mm256_subs_epu16(t, x), mul);
  const __m256i down = _mm256_mulhi_epu16(_mm256_subs_epu16(x, t), mul);
  return _mm256_sub_epi16(_mm256_add_epi16(x, up), down);
}

// Toward black only the downward half of each tint is left. The chain's
// length is fixed at compile time, so its multipliers stay in registers.
template <bool kBlack, int n>
__attribute__((target("avx2"))) void multiply8(const Tint* chain, const Plan& p, uint32_t* s,
                                               int x0, int y0, int x1, int y1) {
  __m256i target[kMaxChain], mul[kMaxChain];
  for (int k = 0; k < n; ++k) {
    const short r = static_cast<short>(chain[k].toward.r), g = static_cast<short>(chain[k].toward.g),
                b = static_cast<short>(chain[k].toward.b);
    target[k] = _mm256_setr_epi16(b, g, r, 0, b, g, r, 0, b, g, r, 0, b, g, r, 0);
    mul[k] = _mm256_set1_epi16(static_cast<short>(p.mul[k]));
  }
  const __m256i colours = _mm256_set1_epi32(0x00FFFFFF);
  const __m256i zero = _mm256_setzero_si256();
  for (int y = y0; y < y1; ++y) {
    uint32_t* row = s + y * kTableW;
    int x = x0;
    for (; x + 8 <= x1; x += 8) {
      __m256i* q = reinterpret_cast<__m256i*>(row + x);
      const __m256i v = _mm256_and_si256(_mm256_loadu_si256(q), colours);
      // Unpacking and packing within each 128-bit half keeps the order.
      __m256i lo = _mm256_unpacklo_epi8(v, zero);
      __m256i hi = _mm256_unpackhi_epi8(v, zero);
      for (int k = 0; k < n; ++k) {
        if (kBlack) {
          lo = _mm256_sub_epi16(lo, _mm256_mulhi_epu16(lo, mul[k]));
          hi = _mm256_sub_epi16(hi, _mm256_mulhi_epu16(hi, mul[k]));
        } else {
          lo = tint16x16(lo, target[k], mul[k]);
          hi = tint16x16(hi, target[k], mul[k]);
        }
      }
      _mm256_storeu_si256(q, _mm256_packus_epi16(lo, hi));
    }
    for (; x < x1; ++x) row[x] = tablePixel(p, row[x]);
  }
}

template <bool kBlack>
void multiply8By(const Tint* chain, int n, const Plan& p, uint32_t* s, int x0, int y0, int x1,
                 int y1) {
  static_assert(kMaxChain == 4, "one instance per chain length");
  if (n == 1) multiply8<kBlack, 1>(chain, p, s, x0, y0, x1, y1);
  if (n == 2) multiply8<kBlack, 2>(chain, p, s, x0, y0, x1, y1);
  if (n == 3) multiply8<kBlack, 3>(chain, p, s, x0, y0, x1, y1);
  if (n == 4) multiply8<kBlack, 4>(chain, p, s, x0, y0, x1, y1);
}
#endif

void tintInOrder(Canvas& c, int x0, int y0, int x1, int y1, const Tint* chain, int n) {
  for (int k = 0; k < n; ++k)
    tintRectLanes(c, x0, y0, x1, y1, chain[k].toward, chain[k].factor);
}

}  // namespace

void tintRectChainVia(Canvas& c, TintPath path, int x0, int y0, int x1, int y1,
                      const Tint* chain, int n) {
  if (n <= 0 || !canvasWrites(c, x0, y0, x1, y1)) return;
  x0 = clampInt(x0, 0, kTableW);
  x1 = clampInt(x1, 0, kTableW);
  y0 = clampInt(y0, 0, kTableH);
  y1 = clampInt(y1, 0, kTableH);
  uint32_t* s = c.pixels;
  if (n > kMaxChain) {
    tintInOrder(c, x0, y0, x1, y1, chain, n);
    return;
  }
  if (path == TintPath::Auto && (x1 - x0) * (y1 - y0) < kSmallArea) path = TintPath::InOrder;
  const Plan* kept = path == TintPath::InOrder ? nullptr : findPlan(c.plans, chain, n);
  if (!kept) {
    tintInOrder(c, x0, y0, x1, y1, chain, n);
    return;
  }
  const Plan& plan = *kept;
#if defined(__SSE2__)
  if (!fourLanes(c)) {
    applyTable(plan, s, x0, y0, x1, y1);
    return;
  }
  if (path == TintPath::Auto) {
    // Per eight pixels a threshold costs two operations, a tint twelve.
    const bool fewSteps = plan.steps <= kMaxSteps && 2 * plan.steps < 3 + 12 * n;
    path = fewSteps ? TintPath::Steps
                    : (plan.mulFits ? TintPath::Multiply
                                    : (plan.steps <= kMaxSteps ? TintPath::Steps : TintPath::InOrder));
  }
  if (path == TintPath::InOrder) {
    // Wide float lanes beat a table looked up pixel by pixel.
    tintInOrder(c, x0, y0, x1, y1, chain, n);
    return;
  }
  if (path == TintPath::Steps && plan.steps <= kMaxSteps) {
    const Steps& st = plan.thresholds;
#if defined(FELTWICK_AVX2_PATH)
    if (eightLanes(c)) {
      tallyLanes(&c.tally, LaneWidth::Eight);
      applySteps8(plan, st, plan.steps, s, x0, y0, x1, y1);
      return;
    }
#endif
    tallyLanes(&c.tally, LaneWidth::Four);
    applySteps4(plan, st, plan.steps, s, x0, y0, x1, y1);
    return;
  }
  if (path == TintPath::Multiply && plan.mulFits) {
#if defined(FELTWICK_AVX2_PATH)
    if (eightLanes(c)) {
      tallyLanes(&c.tally, LaneWidth::Eight);
      if (plan.black) {
        multiply8By<true>(chain, n, plan, s, x0, y0, x1, y1);
      } else {
        multiply8By<false>(chain, n, plan, s, x0, y0, x1, y1);
      }
      return;
    }
#endif
    tallyLanes(&c.tally, LaneWidth::Four);
    applyMultiply4(chain, n, plan, s, x0, y0, x1, y1);
    return;
  }
#endif
  applyTable(plan, s, x0, y0, x1, y1);
}

void tintRectChain(Canvas& c, int x0, int y0, int x1, int y1, const Tint* chain, int n) {
  tintRectChainVia(c, TintPath::Auto, x0, y0, x1, y1, chain, n);
}

void tintRect(Canvas& c, int x0, int y0, int x1, int y1, Rgb toward, float factor) {
  const Tint one = {toward, factor};
  tintRectChain(c, x0, y0, x1, y1, &one, 1);
}

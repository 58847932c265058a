// The window's copy of what changed: which 32-pixel blocks of each back-buffer
// row differ from the last frame shown, and the linear stretch of only the
// window pixels made from them, so that a frame in which a cue and a guide
// line moved costs about those lines.
#include "platform/stretch/stretch.h"

#include <bit>
#include <cstring>

#include "state/helpers.h"
#include "state/table.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kSrcW = kTableW;  // back buffer, px
constexpr int kSrcH = kTableH;
constexpr int kOne = 128;    // weights are 7-bit fixed point
constexpr int kBlock = stretch::kBlockW;
constexpr int kBlocks = stretch::kBlocksPerRow;
static_assert(kBlocks <= 64, "a row's blocks are the bits of one word");

// The widest the stretch's loops go: SSE2 where the build has it.
LaneWidth widest(LaneWidth lanes) {
#if defined(__SSE2__)
  return lanes == LaneWidth::Plain ? LaneWidth::Plain : LaneWidth::Four;
#else
  (void)lanes;
  return LaneWidth::Plain;
#endif
}

// Source position of every destination pixel centre, 16.16 fixed point:
// the first centre at half a step, less half a pixel. Positions before the
// first source pixel take it whole; past the last pair, the last pixel.
struct Sample {
  int index;   // first of the two source pixels
  int next;    // the second (the first again at an edge)
  int weight;  // of the second, 0..kOne
};

Sample sampleAt(int i, int src, int dst, bool columns) {
  const int step = static_cast<int>((static_cast<int64_t>(src) << 16) / dst);
  const int pos = ((step + 1) >> 1) - (1 << 15) + i * step;
  if (pos < 0) return {0, columns ? 1 : 0, 0};
  const int index = pos >> 16;
  if (index > src - 2) {
    return columns ? Sample{src - 2, src - 1, kOne} : Sample{src - 1, src - 1, 0};
  }
  return {index, index + 1, (pos >> 9) & (kOne - 1)};
}

// The vertical blend of two source rows over columns [from, to): per pixel
// four 16-bit sums (blue, green, red, zero), each below 255 * 128.
void blendColumns([[maybe_unused]] bool wide, const uint32_t* upper, const uint32_t* lower,
                  int weight, int from, int to, uint16_t* sums) {
  const int keep = kOne - weight;
  int x = from;
#if defined(__SSE2__)
  if (wide) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i k = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i w = _mm_set1_epi16(static_cast<short>(weight));
    for (; x + 4 <= to; x += 4) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + x));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + x));
      const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), k),
                                       _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), w));
      const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), k),
                                       _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), w));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 4 * x), lo);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 4 * x + 8), hi);
    }
  }
#endif
  for (; x < to; ++x) {
    const uint32_t a = upper[x] & 0x00FFFFFFu;
    const uint32_t b = lower[x] & 0x00FFFFFFu;
    for (int c = 0; c < 4; ++c) {
      sums[4 * x + c] = static_cast<uint16_t>(static_cast<int>((a >> (8 * c)) & 255u) * keep +
                                              static_cast<int>((b >> (8 * c)) & 255u) * weight);
    }
  }
}

// The horizontal blend of those sums into destination pixels [from, to).
void blendRow([[maybe_unused]] bool wide, const uint16_t* sums, const stretch::Plan& plan,
              int from, int to, uint32_t* out) {
  int x = from;
#if defined(__SSE2__)
  if (wide) {
    for (; x < to; ++x) {
      const int i = plan.col[x];
      const __m128i left = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sums + 4 * i));
      const __m128i right = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sums + 4 * i + 4));
      // (left, right) pairs against (keep, weight): one multiply-add per channel.
      const __m128i sum = _mm_madd_epi16(_mm_unpacklo_epi16(left, right),
                                         _mm_set1_epi32(plan.colPair[x]));
      const __m128i v = _mm_packs_epi32(_mm_srli_epi32(sum, 14), sum);
      out[x] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
    }
    return;
  }
#endif
  for (; x < to; ++x) {
    const int i = plan.col[x];
    const int w = plan.colWeight[x];
    const int k = kOne - w;
    uint32_t pixel = 0;
    for (int c = 0; c < 3; ++c) {
      const uint32_t v =
          static_cast<uint32_t>(sums[4 * i + c] * k + sums[4 * i + 4 + c] * w) >> 14;
      pixel |= v << (8 * c);
    }
    out[x] = pixel;
  }
}

// Whether any of n pixels differ.
bool differ(const uint32_t* a, const uint32_t* b, int n) {
  return std::memcmp(a, b, static_cast<size_t>(n) * sizeof(uint32_t)) != 0;
}

// The blocks among look of a row in which a and b differ.
uint64_t differingBlocks([[maybe_unused]] bool wide, const uint32_t* a, const uint32_t* b,
                         uint64_t look) {
  uint64_t mask = 0;
  for (; look != 0; look &= look - 1) {
    const int block = std::countr_zero(look);
    const int x = block * kBlock;
#if defined(__SSE2__)
    if (wide && x + kBlock <= kSrcW) {
      const auto* p = reinterpret_cast<const __m128i*>(a + x);
      const auto* q = reinterpret_cast<const __m128i*>(b + x);
      __m128i any = _mm_setzero_si128();
      for (int k = 0; k < kBlock / 4; ++k) {
        any = _mm_or_si128(any, _mm_xor_si128(_mm_loadu_si128(p + k), _mm_loadu_si128(q + k)));
      }
      if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) != 0xFFFF) {
        mask |= 1ull << block;
      }
      continue;
    }
#endif
    if (differ(a + x, b + x, x + kBlock <= kSrcW ? kBlock : kSrcW - x)) mask |= 1ull << block;
  }
  return mask;
}

}  // namespace

namespace stretch {

Plan planStretch(int dstW, int dstH, LaneWidth lanes) {
  Plan p;
  p.lanes = lanes;
  p.dstW = dstW;
  p.dstH = dstH;
  for (int x = 0; x < dstW; ++x) {
    const Sample s = sampleAt(x, kSrcW, dstW, true);
    p.col.push_back(s.index);
    p.colWeight.push_back(s.weight);
    p.colPair.push_back((kOne - s.weight) | (s.weight << 16));
  }
  for (int y = 0; y < dstH; ++y) {
    const Sample s = sampleAt(y, kSrcH, dstH, false);
    p.row.push_back(s.index);
    p.rowNext.push_back(s.next);
    p.rowWeight.push_back(s.weight);
  }
  // A column reads source columns col and col + 1, both monotonic.
  for (int b = 0; b < kBlocks; ++b) {
    int x = 0;
    while (x < dstW && p.col[x] + 1 < b * kBlock) ++x;
    p.blockFirst[b] = x;
    while (x < dstW && p.col[x] < (b + 1) * kBlock) ++x;
    p.blockEnd[b] = x;
  }
  return p;
}

bool markChangedBlocks(LaneWidth lanes, const uint32_t* frame, uint32_t* shown, size_t shownPitch,
                       bool full, uint64_t* rowBlocks, const uint64_t* may, LaneTally* tally) {
  const LaneWidth used = widest(lanes);
  const bool wide = used != LaneWidth::Plain;
  if (!full) tallyLanes(tally, used);
  bool any = false;
  for (int y = 0; y < kSrcH; ++y) {
    const uint32_t* from = frame + static_cast<size_t>(y) * kSrcW;
    uint32_t* to = shown + static_cast<size_t>(y) * shownPitch;
    const uint64_t look = may != nullptr ? may[y] & kAllBlocks : kAllBlocks;
    const uint64_t mask = full ? kAllBlocks : differingBlocks(wide, from, to, look);
    rowBlocks[y] = mask;
    if (mask == 0) continue;
    any = true;
    if (mask == kAllBlocks) {
      std::memcpy(to, from, kSrcW * sizeof(uint32_t));
      continue;
    }
    for (int b = 0; b < kBlocks; ++b) {
      if ((mask >> b & 1u) == 0) continue;
      const int x = b * kBlock;
      const int n = x + kBlock <= kSrcW ? kBlock : kSrcW - x;
      std::memcpy(to + x, from + x, static_cast<size_t>(n) * sizeof(uint32_t));
    }
  }
  return any;
}

void addPending(Pending* pending, const uint64_t* changedBlocks) {
  if (changedBlocks == nullptr) {
    pending->all = true;
  } else if (!pending->all) {
    for (int y = 0; y < kSrcH; ++y) pending->rows[y] |= changedBlocks[y];
  }
}

void clearPending(Pending* pending) {
  pending->all = false;
  std::memset(pending->rows, 0, sizeof pending->rows);
}

void changedBlockRects(const uint64_t* rowBlocks, std::vector<Rect>* rects) {
  rects->clear();
  for (int y0 = 0; y0 < kSrcH; y0 += kBandRows) {
    const int y1 = y0 + kBandRows < kSrcH ? y0 + kBandRows : kSrcH;
    uint64_t band = 0;
    for (int y = y0; y < y1; ++y) band |= rowBlocks[y];
    forBitRuns(band, [&](int b0, int b1) {
      const int x1 = (b1 + 1) * kBlock < kSrcW ? (b1 + 1) * kBlock : kSrcW;
      rects->push_back(Rect{b0 * kBlock, y0, x1 - b0 * kBlock, y1 - y0});
    });
  }
}

void joinRects(std::vector<Rect>* rects) {
  std::vector<Rect>& r = *rects;
  size_t kept = 0;
  for (size_t i = 0; i < r.size(); ++i) {
    // A rectangle of the band above over the same columns, ending here.
    bool joined = false;
    for (size_t k = 0; k < kept && !joined; ++k) {
      Rect& q = r[k];
      if (q.x == r[i].x && q.w == r[i].w && q.y + q.h == r[i].y) {
        q.h += r[i].h;
        joined = true;
      }
    }
    if (!joined) r[kept++] = r[i];
  }
  r.resize(kept);
  if (r.size() < 2) return;
  int x0 = r[0].x, y0 = r[0].y, x1 = r[0].x + r[0].w, y1 = r[0].y + r[0].h;
  long area = 0;
  for (const Rect& q : r) {
    x0 = q.x < x0 ? q.x : x0;
    y0 = q.y < y0 ? q.y : y0;
    x1 = q.x + q.w > x1 ? q.x + q.w : x1;
    y1 = q.y + q.h > y1 ? q.y + q.h : y1;
    area += static_cast<long>(q.w) * q.h;
  }
  // The copy of a pixel costs less than a call: a box at most a third
  // larger than what changed is cheaper sent whole.
  if (3 * static_cast<long>(x1 - x0) * (y1 - y0) <= 4 * area) {
    r.assign(1, Rect{x0, y0, x1 - x0, y1 - y0});
  }
}

void stretchChangedBlocks(const uint32_t* src, const uint64_t* rowBlocks, const Plan& plan,
                          uint32_t* dst, int dstPitch, std::vector<Rect>* rects, LaneTally* tally) {
  const LaneWidth used = widest(plan.lanes);
  const bool wide = used != LaneWidth::Plain;
  rects->clear();
  // Sums for one row: four per source pixel.
  static uint16_t sums[4 * kSrcW];
  for (int y0 = 0; y0 < plan.dstH; y0 += kBandRows) {
    const int y1 = y0 + kBandRows < plan.dstH ? y0 + kBandRows : plan.dstH;
    uint64_t band = 0;
    int first = -1, last = -1;
    for (int y = y0; y < y1; ++y) {
      const uint64_t mask = rowBlocks[plan.row[y]] | rowBlocks[plan.rowNext[y]];
      if (mask == 0) continue;
      band |= mask;
      if (first < 0) first = y;
      last = y;
      const uint32_t* upper = src + static_cast<size_t>(plan.row[y]) * kSrcW;
      const uint32_t* lower = src + static_cast<size_t>(plan.rowNext[y]) * kSrcW;
      uint32_t* out = dst + static_cast<size_t>(y) * dstPitch;
      forBitRuns(mask, [&](int b0, int b1) {
        const int x0 = plan.blockFirst[b0], x1 = plan.blockEnd[b1];
        if (x1 <= x0) return;
        blendColumns(wide, upper, lower, plan.rowWeight[y], plan.col[x0], plan.col[x1 - 1] + 2,
                     sums);
        blendRow(wide, sums, plan, x0, x1, out);
        tallyLanes(tally, used);
      });
    }
    forBitRuns(band, [&](int b0, int b1) {
      const int x0 = plan.blockFirst[b0], x1 = plan.blockEnd[b1];
      if (x1 > x0) rects->push_back(Rect{x0, first, x1 - x0, last + 1 - first});
    });
  }
}

}  // namespace stretch

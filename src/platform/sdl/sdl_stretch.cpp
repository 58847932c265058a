// The window's linear stretch, row by row, so that a frame in which a few
// rows changed costs only those rows.
#include <SDL.h>

#include "platform/sdl/sdl_backend.h"
#include "state/table.h"

namespace {

constexpr int kSrcW = kTableW;  // back buffer, px
constexpr int kSrcH = kTableH;
constexpr int kOne = 128;    // weights are 7-bit fixed point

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
  if (index > src - 2) return columns ? Sample{src - 2, src - 1, kOne} : Sample{src - 1, src - 1, 0};
  return {index, index + 1, (pos >> 9) & (kOne - 1)};
}

// One destination row: vertical blend of the two source rows into 16-bit
// sums per channel, then the horizontal blend of those sums.
void stretchRow(const uint32_t* upper, const uint32_t* lower, int weight, const int* col,
                const int* colWeight, int dstW, uint32_t* out) {
  uint16_t sums[3][kSrcW];
  const int keep = kOne - weight;
  for (int x = 0; x < kSrcW; ++x) {
    const uint32_t a = upper[x];
    const uint32_t b = lower[x];
    for (int c = 0; c < 3; ++c) {
      const int sh = 16 - 8 * c;
      sums[c][x] = static_cast<uint16_t>(static_cast<int>((a >> sh) & 255u) * keep +
                                         static_cast<int>((b >> sh) & 255u) * weight);
    }
  }
  for (int x = 0; x < dstW; ++x) {
    const int i = col[x];
    const int w = colWeight[x];
    const int k = kOne - w;
    uint32_t pixel = 0;
    for (int c = 0; c < 3; ++c) {
      const uint32_t v = static_cast<uint32_t>(sums[c][i] * k + sums[c][i + 1] * w) >> 14;
      pixel |= v << (16 - 8 * c);
    }
    out[x] = pixel;
  }
}

}  // namespace

namespace sdl {

StretchPlan planStretch(int dstW, int dstH) {
  StretchPlan p;
  p.dstW = dstW;
  p.dstH = dstH;
  for (int x = 0; x < dstW; ++x) {
    const Sample s = sampleAt(x, kSrcW, dstW, true);
    p.col.push_back(s.index);
    p.colWeight.push_back(s.weight);
  }
  for (int y = 0; y < dstH; ++y) {
    const Sample s = sampleAt(y, kSrcH, dstH, false);
    p.row.push_back(s.index);
    p.rowNext.push_back(s.next);
    p.rowWeight.push_back(s.weight);
  }
  return p;
}

int stretchChangedRows(const uint32_t* src, const bool* rowChanged, const StretchPlan& plan,
                       uint32_t* dst, int dstPitch, SDL_Rect* spans, int maxSpans) {
  int n = 0;
  for (int y = 0; y < plan.dstH; ++y) {
    const int r0 = plan.row[y];
    const int r1 = plan.rowNext[y];
    if (!rowChanged[r0] && !rowChanged[r1]) continue;
    stretchRow(src + static_cast<size_t>(r0) * kSrcW, src + static_cast<size_t>(r1) * kSrcW,
               plan.rowWeight[y], plan.col.data(), plan.colWeight.data(), plan.dstW,
               dst + static_cast<size_t>(y) * dstPitch);
    if (n > 0 && spans[n - 1].y + spans[n - 1].h == y) {
      spans[n - 1].h += 1;
    } else if (n == maxSpans) {
      spans[n - 1].h = y + 1 - spans[n - 1].y;
    } else {
      spans[n++] = SDL_Rect{0, y, plan.dstW, 1};
    }
  }
  return n;
}

}  // namespace sdl

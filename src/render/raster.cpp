// Raster primitives: the blend rule, tinted rectangles, outlines, discs,
// rings, dots, dotted lines and arcs, shaded balls, tapered bars and the
// shadowed text call.
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/platform.h"
#include "render/frame_parts.h"
#include "render/render.h"
#include "render/simd.h"
#include "render/testing.h"
#include "state/helpers.h"
#include "state/float_math.h"

namespace {

// ---- Local functions ----------------------------------------------------------

// The blend rule on one pixel.
inline void blend(uint32_t* p, int r, int g, int b, float a) {
  uint32_t old = *p;
  int orr = static_cast<int>((old >> 16) & 0xFFu);
  int og = static_cast<int>((old >> 8) & 0xFFu);
  int ob = static_cast<int>(old & 0xFFu);
  int nr = orr + static_cast<int>(static_cast<float>(r - orr) * a);
  int ng = og + static_cast<int>(static_cast<float>(g - og) * a);
  int nb = ob + static_cast<int>(static_cast<float>(b - ob) * a);
  *p = pack(nr, ng, nb);
}

// Inclusive bounding box of a coverage primitive, cut to the surface.
// False when nothing of it lies on the surface.
inline bool clipBox(float fx0, float fy0, float fx1, float fy1, Box* box) {
  int x0 = static_cast<int>(fx0);
  int y0 = static_cast<int>(fy0);
  int x1 = static_cast<int>(fx1);
  int y1 = static_cast<int>(fy1);
  if (y0 > y1 || x0 > x1) return false;
  box->x0 = x0 < 0 ? 0 : x0;
  box->y0 = y0 < 0 ? 0 : y0;
  box->x1 = x1 > kTableW - 1 ? kTableW - 1 : x1;
  box->y1 = y1 > kTableH - 1 ? kTableH - 1 : y1;
  return box->x0 <= box->x1 && box->y0 <= box->y1;
}

// Coverage times alpha as the blend amount; 0 means skip.
inline float amount(float coverage, float alpha) {
  float c = clampf(coverage, 0.0f, 1.0f);
  float a = c * alpha;
  if (!(a > 0.0f)) return 0.0f;
  return a > 1.0f ? 1.0f : a;
}

#if defined(__SSE2__)
// Four pixels toward one target by a: the blend rule, lane by lane. Every
// step (int to float, one multiply, truncation) is the scalar one, so the
// result is the same to the bit.
inline __m128i blend4(__m128i px, __m128 tr, __m128 tg, __m128 tb, __m128 va) {
  const __m128i mask = _mm_set1_epi32(0xFF);
  __m128i r = _mm_and_si128(_mm_srli_epi32(px, 16), mask);
  __m128i g = _mm_and_si128(_mm_srli_epi32(px, 8), mask);
  __m128i b = _mm_and_si128(px, mask);
  __m128i dr = _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(tr, _mm_cvtepi32_ps(r)), va));
  __m128i dg = _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(tg, _mm_cvtepi32_ps(g)), va));
  __m128i db = _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(tb, _mm_cvtepi32_ps(b)), va));
  r = _mm_add_epi32(r, dr);
  g = _mm_add_epi32(g, dg);
  b = _mm_add_epi32(b, db);
  return _mm_or_si128(_mm_or_si128(_mm_slli_epi32(r, 16), _mm_slli_epi32(g, 8)), b);
}
#endif

#if defined(FELTWICK_AVX2_PATH)

// The blend rule on eight pixels with one amount each: the scalar steps
// lane by lane (int difference to float, one multiply, truncation), so the
// same bits. An amount of 0 leaves the pixel as it is, as a skip would.
__attribute__((target("avx2"))) inline __m256i blend8(__m256i px, __m256i tr, __m256i tg,
                                                      __m256i tb, __m256 a) {
  const __m256i mask = _mm256_set1_epi32(0xFF);
  __m256i r = _mm256_and_si256(_mm256_srli_epi32(px, 16), mask);
  __m256i g = _mm256_and_si256(_mm256_srli_epi32(px, 8), mask);
  __m256i b = _mm256_and_si256(px, mask);
  r = _mm256_add_epi32(r, _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_sub_epi32(tr, r)), a)));
  g = _mm256_add_epi32(g, _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_sub_epi32(tg, g)), a)));
  b = _mm256_add_epi32(b, _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_sub_epi32(tb, b)), a)));
  return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(r, 16), _mm256_slli_epi32(g, 8)), b);
}

// tintRect's rows eight pixels at a time where the processor has AVX2.
// blend8 takes the difference in integers and blend4 in float; either is
// exact for channels in 0..255, so the bits are the same.
__attribute__((target("avx2"))) void tintRowsAvx2(uint32_t* s, int x0, int y0, int x1, int y1,
                                                  int r, int g, int b, float factor) {
  const __m256i tr = _mm256_set1_epi32(r), tg = _mm256_set1_epi32(g), tb = _mm256_set1_epi32(b);
  const __m256 va = _mm256_set1_ps(factor);
  for (int y = y0; y < y1; ++y) {
    uint32_t* row = s + y * kTableW;
    int x = x0;
    for (; x + 8 <= x1; x += 8) {
      __m256i* p = reinterpret_cast<__m256i*>(row + x);
      _mm256_storeu_si256(p, blend8(_mm256_loadu_si256(p), tr, tg, tb, va));
    }
    for (; x < x1; ++x) blend(row + x, r, g, b, factor);
  }
}

// Lanes 0..n-1 on (n in 1..8), for the masked loads and stores of a row end.
__attribute__((target("avx2"))) inline __m256i firstLanes(int n) {
  const __m256i iota = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), iota);
}

// Stores lanes 0..n-1 of out at p (lanes from firstLanes). A masked store
// is slow, so where all eight words lie on the surface (inside) the others
// are written back as they were read.
__attribute__((target("avx2"))) inline void storeLanes(uint32_t* p, __m256i old, __m256i out,
                                                       __m256i lanes, bool inside) {
  if (inside) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_blendv_epi8(old, out, lanes));
  } else {
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p), lanes, out);
  }
}

// v < 0 ? 0 : (v > 1 ? 1 : v), as the scalar code writes it (keeps -0).
__attribute__((target("avx2"))) inline __m256 clamp01(__m256 v) {
  const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f);
  v = _mm256_blendv_ps(v, zero, _mm256_cmp_ps(v, zero, _CMP_LT_OQ));
  return _mm256_blendv_ps(v, one, _mm256_cmp_ps(v, one, _CMP_GT_OQ));
}

// amount(coverage, alpha) on eight lanes.
__attribute__((target("avx2"))) inline __m256 amount8(__m256 coverage, __m256 alpha) {
  const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f);
  __m256 a = _mm256_mul_ps(clamp01(coverage), alpha);
  a = _mm256_and_ps(a, _mm256_cmp_ps(a, zero, _CMP_GT_OQ));
  return _mm256_blendv_ps(a, one, _mm256_cmp_ps(a, one, _CMP_GT_OQ));
}

// The inputs of a tapered bar every pixel of it uses.
struct Bar {
  float x0, dx, dy, len2, w0, dw, alpha;
  float r0, dr, g0, dg, b0, db;
};

// Target channel (c0 + dc * t) * shade, truncated and clamped to 0..255.
__attribute__((target("avx2"))) inline __m256i barChannel(float c0, float dc, __m256 t,
                                                          __m256 shade) {
  __m256i v = _mm256_cvttps_epi32(
      _mm256_mul_ps(_mm256_add_ps(_mm256_set1_ps(c0), _mm256_mul_ps(_mm256_set1_ps(dc), t)), shade));
  return _mm256_min_epi32(_mm256_max_epi32(v, _mm256_setzero_si256()), _mm256_set1_epi32(255));
}

// Columns first..last of one row of a tapered bar, eight at a time, every
// step the scalar loop's own.
// whole: row is not the surface's last, so the words past its end are
// still on the surface.
__attribute__((target("avx2"))) void barRowAvx2(uint32_t* row, int first, int last, float qy,
                                                const Bar& k, bool whole) {
  const __m256 half = _mm256_set1_ps(0.5f), x0 = _mm256_set1_ps(k.x0);
  const __m256 dx = _mm256_set1_ps(k.dx), dy = _mm256_set1_ps(k.dy);
  const __m256 vqy = _mm256_set1_ps(qy), qyDy = _mm256_mul_ps(vqy, dy);
  const __m256 len2 = _mm256_set1_ps(k.len2);
  const __m256 w0 = _mm256_set1_ps(k.w0), dw = _mm256_set1_ps(k.dw);
  const __m256 alpha = _mm256_set1_ps(k.alpha), minHw = _mm256_set1_ps(0.1f);
  const __m256 one = _mm256_set1_ps(1.0f), rim = _mm256_set1_ps(0.35f);
  const bool hasLength = k.len2 > 0.0f;
  __m256i xs = _mm256_add_epi32(_mm256_set1_epi32(first), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  for (int x = first; x <= last; x += 8) {
    const int n = last - x + 1;
    const __m256i lanes = firstLanes(n < 8 ? n : 8);
    const __m256 qx = _mm256_sub_ps(_mm256_add_ps(_mm256_cvtepi32_ps(xs), half), x0);
    xs = _mm256_add_epi32(xs, _mm256_set1_epi32(8));
    __m256 t = _mm256_setzero_ps();
    if (hasLength) t = clamp01(_mm256_div_ps(_mm256_add_ps(_mm256_mul_ps(qx, dx), qyDy), len2));
    const __m256 ex = _mm256_sub_ps(qx, _mm256_mul_ps(t, dx));
    const __m256 ey = _mm256_sub_ps(vqy, _mm256_mul_ps(t, dy));
    const __m256 dist = _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(ex, ex), _mm256_mul_ps(ey, ey)));
    const __m256 hw = _mm256_mul_ps(_mm256_add_ps(w0, _mm256_mul_ps(dw, t)), half);
    const __m256 a = amount8(_mm256_add_ps(_mm256_sub_ps(hw, dist), half), alpha);
    if (_mm256_movemask_ps(_mm256_and_ps(_mm256_cmp_ps(a, _mm256_setzero_ps(), _CMP_GT_OQ),
                                         _mm256_castsi256_ps(lanes))) == 0)
      continue;
    const __m256 guard = _mm256_blendv_ps(minHw, hw, _mm256_cmp_ps(hw, minHw, _CMP_GT_OQ));
    const __m256 rel = _mm256_div_ps(dist, guard);
    const __m256 shade = _mm256_sub_ps(one, _mm256_mul_ps(rim, _mm256_mul_ps(rel, rel)));
    const bool inside = whole || x + 8 <= kTableW;
    const __m256i old = inside ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x))
                               : _mm256_maskload_epi32(reinterpret_cast<const int*>(row + x), lanes);
    const __m256i out = blend8(old, barChannel(k.r0, k.dr, t, shade), barChannel(k.g0, k.dg, t, shade),
                               barChannel(k.b0, k.db, t, shade), a);
    storeLanes(row + x, old, out, lanes, inside);
  }
}

// drawDot's 4 x 4 pixels, two rows to a register, wholly on the surface.
__attribute__((target("avx2"))) void dotAvx2(uint32_t* s, int ix, int iy, float x, float y, int r,
                                             int g, int b, float alpha) {
  const __m256 dx = _mm256_sub_ps(
      _mm256_add_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(ix - 1),
                                                        _mm256_setr_epi32(0, 1, 2, 3, 0, 1, 2, 3))),
                    _mm256_set1_ps(0.5f)),
      _mm256_set1_ps(x));
  const __m256 dx2 = _mm256_mul_ps(dx, dx);
  const __m256 reach = _mm256_set1_ps(1.15f), va = _mm256_set1_ps(alpha);
  const __m256i tr = _mm256_set1_epi32(r), tg = _mm256_set1_epi32(g), tb = _mm256_set1_epi32(b);
  for (int py = iy - 1; py <= iy + 2; py += 2) {
    const float dy0 = static_cast<float>(py) + 0.5f - y;
    const float dy1 = static_cast<float>(py + 1) + 0.5f - y;
    const __m256 dy = _mm256_setr_ps(dy0, dy0, dy0, dy0, dy1, dy1, dy1, dy1);
    const __m256 d = _mm256_sqrt_ps(_mm256_add_ps(dx2, _mm256_mul_ps(dy, dy)));
    const __m256 a = amount8(_mm256_sub_ps(reach, d), va);
    if (_mm256_movemask_ps(_mm256_cmp_ps(a, _mm256_setzero_ps(), _CMP_GT_OQ)) == 0) continue;
    __m128i* p0 = reinterpret_cast<__m128i*>(s + py * kTableW + ix - 1);
    __m128i* p1 = reinterpret_cast<__m128i*>(s + (py + 1) * kTableW + ix - 1);
    const __m256i old = _mm256_set_m128i(_mm_loadu_si128(p1), _mm_loadu_si128(p0));
    const __m256i out = blend8(old, tr, tg, tb, a);
    _mm_storeu_si128(p0, _mm256_castsi256_si128(out));
    _mm_storeu_si128(p1, _mm256_extracti128_si256(out, 1));
  }
}
#endif

// ---- Round shapes (kept as patches, canvas.h) -----------------------------------

// The specular term never exceeds this below h = 0.75 (0.75^34 * 0.85 * 255
// with a margin far above gamePow's error, and above the few roundings of
// the product here); see shadeTarget. Worked out by the compiler, so it
// is no value set at start-up.
constexpr float power34(float x) {
  float p = 1.0f;
  for (int k = 0; k < 34; ++k) p *= x;
  return p;
}
constexpr float kHighlightBelow075 = power34(0.75f) * 0.85f * 255.0f * 1.01f;

inline int shadeChannel(float c, float shade, float highlight) {
  float v = c * shade + highlight;
  return static_cast<int>(clampf(v, 0.0f, 255.0f));
}

// The lit colour of one pixel. Rounding and truncation never decrease, so
// where a channel comes out the same with no highlight and with the largest
// the pixel could have, it is that value whatever the highlight is: powf is
// only needed near the highlight, or where a channel lies just below a step.
inline uint32_t shadeTarget(float fr, float fg, float fb, float shade, float h) {
  if (h <= 0.75f) {
    const int r0 = shadeChannel(fr, shade, 0.0f), g0 = shadeChannel(fg, shade, 0.0f),
              b0 = shadeChannel(fb, shade, 0.0f);
    if (r0 == shadeChannel(fr, shade, kHighlightBelow075) &&
        g0 == shadeChannel(fg, shade, kHighlightBelow075) &&
        b0 == shadeChannel(fb, shade, kHighlightBelow075))
      return pack(r0, g0, b0);
  }
  const float highlight = h > 0.0f ? gamePow(h, 34.0f) * 0.85f * 255.0f : 0.0f;
  return pack(shadeChannel(fr, shade, highlight), shadeChannel(fg, shade, highlight),
              shadeChannel(fb, shade, highlight));
}

// Diffuse light from the upper left, a specular highlight up and left of the
// centre, the disc's edge ramp.
void shadeBall(Patch* p) {
  const Box& box = p->box;
  const PatchKey& k = p->key;
  const int w = box.x1 - box.x0 + 1;
  const float fr = static_cast<float>(k.colour.r);
  const float fg = static_cast<float>(k.colour.g);
  const float fb = static_cast<float>(k.colour.b);
  const float radius = k.radius;
  for (int y = box.y0; y <= box.y1; ++y) {
    float ny = (static_cast<float>(y) + 0.5f - k.cy) / radius;
    const int row = (y - box.y0) * w;
    for (int x = box.x0; x <= box.x1; ++x) {
      const int i = row + x - box.x0;
      p->amount[i] = 0.0f;
      float nx = (static_cast<float>(x) + 0.5f - k.cx) / radius;
      float m = nx * nx + ny * ny;
      float cov = (1.0f - std::sqrt(m)) * radius + 0.5f;
      cov = clampf(cov, 0.0f, 1.0f);
      if (cov == 0.0f) continue;
      float a = cov * k.alpha;
      if (!(a > 0.0f)) continue;
      if (a > 1.0f) a = 1.0f;
      float nz = m < 1.0f ? std::sqrt(1.0f - m) : 0.0f;
      float h = -0.225325f * nx - 0.27897382f * ny + 0.9334893f * nz;
      if (h < 0.0f) h = 0.0f;
      float dl = -0.42f * nx - 0.52f * ny + 0.74f * nz;
      if (dl < 0.0f) dl = 0.0f;
      float shade = (0.72f + 0.28f * nz) * (0.28f + 0.8f * dl);
      p->target[i] = shadeTarget(fr, fg, fb, shade, h);
      p->amount[i] = a;
    }
  }
}

// The coverage of the flat round shapes: every pixel of the box, its
// coverage from the distance d of its centre to (cx, cy).
template <class Coverage>
void coverByDistance(Patch* p, Coverage coverage) {
  const Box& box = p->box;
  const PatchKey& k = p->key;
  const int w = box.x1 - box.x0 + 1;
  const uint32_t colour = pack(k.colour.r, k.colour.g, k.colour.b);
  for (int y = box.y0; y <= box.y1; ++y) {
    float dy = static_cast<float>(y) + 0.5f - k.cy;
    const int row = (y - box.y0) * w;
    for (int x = box.x0; x <= box.x1; ++x) {
      float dx = static_cast<float>(x) + 0.5f - k.cx;
      float d = std::sqrt(dx * dx + dy * dy);
      p->amount[row + x - box.x0] = amount(coverage(d), k.alpha);
      p->target[row + x - box.x0] = colour;
    }
  }
}

void fillPatch(Patch* p) {
  const float radius = p->key.radius;
  if (p->key.kind == kBallPatch) {
    shadeBall(p);
  } else if (p->key.kind == kDiscPatch) {
    coverByDistance(p, [radius](float d) { return radius - d + 0.5f; });
  } else {
    const float half = 0.5f * p->key.width + 0.5f;
    coverByDistance(p, [half, radius](float d) { return half - std::fabs(d - radius); });
  }
}

bool samePatch(const Patch& p, const PatchKey& key, const Box& box) {
  return p.key == key && p.box.x0 == box.x0 && p.box.y0 == box.y0 && p.box.x1 == box.x1 &&
         p.box.y1 == box.y1;
}

Patch& foundPatch(PatchCache& cache, Patch& p) {
  p.lastUse = cache.clock;
  const int slot = static_cast<int>(&p - cache.slots);
  if (cache.lastFound >= 0) cache.slots[cache.lastFound].next = slot;
  cache.lastFound = slot;
  return p;
}

const Patch& findPatch(PatchCache& cache, const PatchKey& key, const Box& box) {
  ++cache.clock;
  if (cache.lastFound >= 0) {
    const int next = cache.slots[cache.lastFound].next;
    if (next >= 0 && samePatch(cache.slots[next], key, box)) return foundPatch(cache, cache.slots[next]);
  }
  Patch* oldest = &cache.slots[0];
  for (Patch& p : cache.slots) {
    if (samePatch(p, key, box)) return foundPatch(cache, p);
    if (p.lastUse < oldest->lastUse) oldest = &p;
  }
  Patch& p = *oldest;
  p.key = key;
  p.box = box;
  p.lastUse = cache.clock;
  const size_t n = static_cast<size_t>(box.x1 - box.x0 + 1) * static_cast<size_t>(box.y1 - box.y0 + 1);
  if (p.target.size() < n) {
    p.target.resize(n);
    p.amount.resize(n);
  }
  fillPatch(&p);
  return foundPatch(cache, p);
}

#if defined(FELTWICK_AVX2_PATH)
// blendPatch eight pixels at a time.
__attribute__((target("avx2"))) void blendPatchAvx2(uint32_t* s, const Patch& patch) {
  const Box& box = patch.box;
  const int w = box.x1 - box.x0 + 1;
  const __m256i mask = _mm256_set1_epi32(0xFF);
  for (int y = box.y0; y <= box.y1; ++y) {
    uint32_t* row = s + y * kTableW + box.x0;
    const int k = (y - box.y0) * w;
    for (int i = 0; i < w; i += 8) {
      const int n = w - i;
      const __m256i lanes = firstLanes(n < 8 ? n : 8);
      const __m256 a = _mm256_maskload_ps(patch.amount.data() + k + i, lanes);
      if (_mm256_movemask_ps(_mm256_cmp_ps(a, _mm256_setzero_ps(), _CMP_GT_OQ)) == 0) continue;
      const __m256i t =
          _mm256_maskload_epi32(reinterpret_cast<const int*>(patch.target.data() + k + i), lanes);
      const bool inside = y < kTableH - 1 || box.x0 + i + 8 <= kTableW;
      const __m256i old = inside ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i))
                                 : _mm256_maskload_epi32(reinterpret_cast<const int*>(row + i), lanes);
      const __m256i out = blend8(old, _mm256_and_si256(_mm256_srli_epi32(t, 16), mask),
                                 _mm256_and_si256(_mm256_srli_epi32(t, 8), mask),
                                 _mm256_and_si256(t, mask), a);
      storeLanes(row + i, old, out, lanes, inside);
    }
  }
}
#endif

void blendPatch(const Canvas& c, const Patch& patch) {
  uint32_t* s = c.pixels;
#if defined(FELTWICK_AVX2_PATH)
  if (eightLanes(c)) {
    tallyLanes(&c.tally, LaneWidth::Eight);
    blendPatchAvx2(s, patch);
    return;
  }
#endif
  const Box& box = patch.box;
  const int w = box.x1 - box.x0 + 1;
  for (int y = box.y0; y <= box.y1; ++y) {
    uint32_t* row = s + y * kTableW + box.x0;
    const int k = (y - box.y0) * w;
    for (int i = 0; i < w; ++i) {
      const float a = patch.amount[k + i];
      if (!(a > 0.0f)) continue;
      const uint32_t t = patch.target[k + i];
      blend(row + i, static_cast<int>(t >> 16), static_cast<int>((t >> 8) & 0xFFu),
            static_cast<int>(t & 0xFFu), a);
    }
  }
}

// The body the shaded ball, the disc and the ring share: the box of the
// shape reach px around its centre, the patch of that kind blended in it.
void drawRound(Canvas& c, PatchKind kind, float cx, float cy, float radius, float width,
               float reach, Rgb colour, float alpha) {
  Box box;
  if (!clipBox(cx - reach, cy - reach, cx + reach, cy + reach, &box)) return;
  if (!canvasWrites(c, box.x0, box.y0, box.x1 + 1, box.y1 + 1)) return;
  blendPatch(c, findPatch(c.patches, {kind, cx, cy, radius, width, alpha, colour}, box));
}

}  // namespace

// ---- Primitives ---------------------------------------------------------------

#if defined(FELTWICK_AVX2_PATH)
bool eightLanes(const Canvas& c) { return c.lanes == LaneWidth::Eight && cpuRunsAvx2(); }
#else
bool eightLanes(const Canvas&) { return false; }
#endif
bool fourLanes(const Canvas& c) { return c.lanes != LaneWidth::Plain; }

// Without SSE2 (WebAssembly, ARM) lanes picks nothing.
void tintRectLanes(Canvas& c, int x0, int y0, int x1, int y1, Rgb toward, float factor) {
  if (!canvasWrites(c, x0, y0, x1, y1)) return;
  x0 = clampInt(x0, 0, kTableW);
  x1 = clampInt(x1, 0, kTableW);
  y0 = clampInt(y0, 0, kTableH);
  y1 = clampInt(y1, 0, kTableH);
  uint32_t* s = c.pixels;
  const int r = toward.r, g = toward.g, b = toward.b;
#if defined(FELTWICK_AVX2_PATH)
  if (eightLanes(c)) {
    tallyLanes(&c.tally, LaneWidth::Eight);
    tintRowsAvx2(s, x0, y0, x1, y1, r, g, b, factor);
    return;
  }
#endif
#if defined(__SSE2__)
  // (target - old) is an exact small integer in float either way, so
  // subtracting in float matches the integer difference of the rule.
  const __m128 tr = _mm_set1_ps(static_cast<float>(r));
  const __m128 tg = _mm_set1_ps(static_cast<float>(g));
  const __m128 tb = _mm_set1_ps(static_cast<float>(b));
  const __m128 va = _mm_set1_ps(factor);
  const bool four = fourLanes(c);
  tallyLanes(&c.tally, four ? LaneWidth::Four : LaneWidth::Plain);
#endif
  for (int y = y0; y < y1; ++y) {
    uint32_t* row = s + y * kTableW;
    int x = x0;
#if defined(__SSE2__)
    if (four) {
      for (; x + 4 <= x1; x += 4) {
        __m128i* p = reinterpret_cast<__m128i*>(row + x);
        _mm_storeu_si128(p, blend4(_mm_loadu_si128(p), tr, tg, tb, va));
      }
    }
#endif
    for (; x < x1; ++x) blend(row + x, r, g, b, factor);
  }
}

void drawRectOutline(Canvas& c, int x0, int y0, int x1, int y1, Rgb colour, float alpha) {
  if (alpha <= 0.0f) return;
  if (canvasMeasures(c, Box{x0, y0, x1 - 1, y1 - 1})) return;
  float a = alpha < 1.0f ? alpha : 1.0f;
  uint32_t* s = c.pixels;
  const int r = colour.r, g = colour.g, b = colour.b;
  auto put = [&](int x, int y) {
    if (x >= 0 && x < kTableW && y >= 0 && y < kTableH) blend(s + y * kTableW + x, r, g, b, a);
  };
  // The two rows are tints of one row each (the rule's bits, wide); a
  // one-row frame blends its row twice, as pixel by pixel.
  tintRect(c, x0, y0, x1, y0 + 1, colour, a);
  tintRect(c, x0, y1 - 1, x1, y1, colour, a);
  markDrawn(c, x0, y0, x0 + 1, y1);
  markDrawn(c, x1 - 1, y0, x1, y1);
  for (int y = y0; y < y1; ++y) {
    put(x0, y);
    put(x1 - 1, y);
  }
}

void fillDisc(Canvas& c, float cx, float cy, float radius, Rgb colour, float alpha) {
  drawRound(c, kDiscPatch, cx, cy, radius, 0.0f, radius + 1.0f, colour, alpha);
}

void drawShadedBall(Canvas& c, float cx, float cy, float radius, Rgb colour, float alpha) {
  drawRound(c, kBallPatch, cx, cy, radius, 0.0f, radius + 1.0f, colour, alpha);
}

void drawRing(Canvas& c, float cx, float cy, float radius, float width, Rgb colour, float alpha) {
  drawRound(c, kRingPatch, cx, cy, radius, width, radius + width + 1.0f, colour, alpha);
}

void drawDot(Canvas& c, float x, float y, Rgb colour, float alpha) {
  int ix = static_cast<int>(std::floor(x));
  int iy = static_cast<int>(std::floor(y));
  if (!canvasWrites(c, ix - 1, iy - 1, ix + 3, iy + 3)) return;
  uint32_t* s = c.pixels;
  const int r = colour.r, g = colour.g, b = colour.b;
#if defined(FELTWICK_AVX2_PATH)
  if (ix >= 1 && ix + 2 < kTableW && iy >= 1 && iy + 2 < kTableH && eightLanes(c)) {
    tallyLanes(&c.tally, LaneWidth::Eight);
    dotAvx2(s, ix, iy, x, y, r, g, b, alpha);
    return;
  }
#endif
  for (int py = iy - 1; py <= iy + 2; ++py) {
    if (py < 0 || py >= kTableH) continue;
    float dy = static_cast<float>(py) + 0.5f - y;
    for (int px = ix - 1; px <= ix + 2; ++px) {
      if (px < 0 || px >= kTableW) continue;
      float dx = static_cast<float>(px) + 0.5f - x;
      float d = std::sqrt(dx * dx + dy * dy);
      float a = amount(1.15f - d, alpha);
      if (a > 0.0f) blend(s + py * kTableW + px, r, g, b, a);
    }
  }
}

// std::fmod(t, period), exactly, for t >= 0 and period > 0: fmod is exact,
// t - n * period for the truncated quotient n, a float in [0, period).
// With the quotient below 2^27, the double quotient errs by under 2^-26,
// less than t / period lies from any integer it does not equal (t and
// n * period are multiples of period's last bit, 2^-23 of its leading
// one), so its floor is n; n * period (27 + 24 bits) and the difference
// with t (a multiple of that bit below period, 24 bits) are exact in
// double. Beyond that, fmod itself.
float dashPhase(float t, float period) {
  const double q = static_cast<double>(t) / static_cast<double>(period);
  if (!(t >= 0.0f) || !(period > 0.0f) || !(q < 134217728.0)) return std::fmod(t, period);
  return static_cast<float>(static_cast<double>(t) - std::floor(q) * static_cast<double>(period));
}

// The box of every dot a dotted line from (x0, y0) to (x1, y1) may draw;
// false when the ends are too far out to say (the dots then measure
// themselves). Rounding is monotone, so no dot lies beyond the ends.
bool dotsBox(float x0, float y0, float x1, float y1, Box* box) {
  constexpr float kFar = 1.0e6f;
  if (!(std::fabs(x0) < kFar && std::fabs(y0) < kFar && std::fabs(x1) < kFar &&
        std::fabs(y1) < kFar))
    return false;
  *box = {static_cast<int>(std::floor(x0 < x1 ? x0 : x1)) - 1,
          static_cast<int>(std::floor(y0 < y1 ? y0 : y1)) - 1,
          static_cast<int>(std::floor(x0 > x1 ? x0 : x1)) + 2,
          static_cast<int>(std::floor(y0 > y1 ? y0 : y1)) + 2};
  return true;
}

void drawDottedLine(Canvas& c, float x0, float y0, float ux, float uy, float length,
                    Dashes dashes, Rgb colour, float alpha) {
  // Measuring, one box for the whole line instead of a note per dot: its
  // top is never below the dots' own.
  Box bounds;
  const float reach = length > 0.0f ? length : 0.0f;
  if (dotsBox(x0, y0, x0 + ux * reach, y0 + uy * reach, &bounds) && canvasMeasures(c, bounds))
    return;
  for (float t = 0.0f; t == 0.0f || t < length; t += 0.6f) {
    if (dashes.period > 0.0f && dashPhase(t, dashes.period) > dashes.on) continue;
    drawDot(c, x0 + ux * t, y0 + uy * t, colour, alpha);
  }
}

void drawDottedArc(Canvas& c, float cx, float cy, float radius, float a0, float a1, float step,
                   Rgb colour, float alpha) {
  // Measuring, the box of the whole circle, a pixel wider for the sines'
  // rounding, instead of a sine and a cosine per dot.
  Box bounds;
  const float r = std::fabs(radius) + 1.0f;
  if (dotsBox(cx - r, cy - r, cx + r, cy + r, &bounds) && canvasMeasures(c, bounds)) return;
  // A step that does not move on would never end the arc.
  if (!(step > 0.0f)) {
    drawDot(c, cx + radius * gameCos(a0), cy + radius * gameSin(a0), colour, alpha);
    return;
  }
  for (float a = a0; a == a0 || a <= a1; a += step)
    drawDot(c, cx + radius * gameCos(a), cy + radius * gameSin(a), colour, alpha);
}

void drawTaperedSegment(Canvas& c, BarEnd from, BarEnd to, float alpha) {
  const float x0 = from.x, y0 = from.y, x1 = to.x, y1 = to.y;
  const float w0 = from.width, w1 = to.width;
  Box box;
  if (!clipBox((x0 < x1 ? x0 : x1) - w0 - 2.0f, (y0 < y1 ? y0 : y1) - w0 - 2.0f,
               (x0 > x1 ? x0 : x1) + w0 + 2.0f, (y0 > y1 ? y0 : y1) + w0 + 2.0f, &box))
    return;
  if (canvasMeasures(c, box)) return;
  uint32_t* s = c.pixels;
  const int r0 = from.colour.r, g0 = from.colour.g, b0 = from.colour.b;
  const int r1 = to.colour.r, g1 = to.colour.g, b1 = to.colour.b;
  const float dx = x1 - x0;
  const float dy = y1 - y0;
  const float len2 = dx * dx + dy * dy;
  const float fr0 = static_cast<float>(r0), dr = static_cast<float>(r1 - r0);
  const float fg0 = static_cast<float>(g0), dg = static_cast<float>(g1 - g0);
  const float fb0 = static_cast<float>(b0), db = static_cast<float>(b1 - b0);
#if defined(FELTWICK_AVX2_PATH)
  const bool wide = eightLanes(c);
  if (wide) tallyLanes(&c.tally, LaneWidth::Eight);
  const Bar bar = {x0, dx, dy, len2, w0, w1 - w0, alpha, fr0, dr, fg0, dg, fb0, db};
#endif
  // A pixel can be covered only within reach = the larger half-width + 0.5
  // of the segment; on each row only the columns near the part of the
  // segment within reach of the row are visited. A long diagonal cue thus
  // costs its area, not its bounding box. The extra pixel of margin keeps
  // every covered pixel inside despite rounding.
  const float reach = (w0 > w1 ? w0 : w1) * 0.5f + 0.5f + 1.0f;
  for (int y = box.y0; y <= box.y1; ++y) {
    float qy = static_cast<float>(y) + 0.5f - y0;
    int colFirst = box.x0, colLast = box.x1;
    if (dy != 0.0f) {
      float ta = (qy - reach) / dy, tb = (qy + reach) / dy;
      if (ta > tb) std::swap(ta, tb);
      ta = ta < 0.0f ? 0.0f : ta;
      tb = tb > 1.0f ? 1.0f : tb;
      if (ta > tb) continue;
      float xa = x0 + ta * dx, xb = x0 + tb * dx;
      float lo = (xa < xb ? xa : xb) - reach, hi = (xa > xb ? xa : xb) + reach;
      if (lo > static_cast<float>(colFirst)) colFirst = static_cast<int>(lo);
      if (hi < static_cast<float>(colLast)) colLast = static_cast<int>(hi);
    } else if (qy - reach > 0.0f || qy + reach < 0.0f) {
      continue;
    }
    markDrawn(c, colFirst, y, colLast + 1, y + 1);
    uint32_t* row = s + y * kTableW;
#if defined(FELTWICK_AVX2_PATH)
    if (wide) {
      barRowAvx2(row, colFirst, colLast, qy, bar, y < kTableH - 1);
      continue;
    }
#endif
    for (int x = colFirst; x <= colLast; ++x) {
      float qx = static_cast<float>(x) + 0.5f - x0;
      // A bar of zero length is a round dot of width w0.
      float t = len2 > 0.0f ? (qx * dx + qy * dy) / len2 : 0.0f;
      t = clampf(t, 0.0f, 1.0f);
      float ex = qx - t * dx;
      float ey = qy - t * dy;
      float dist = std::sqrt(ex * ex + ey * ey);
      float hw = (w0 + (w1 - w0) * t) * 0.5f;
      float a = amount(hw - dist + 0.5f, alpha);
      if (a == 0.0f) continue;
      float rel = dist / (hw > 0.1f ? hw : 0.1f);
      float shade = 1.0f - 0.35f * (rel * rel);
      // Within the widths the game uses the shade stays in 0.4..1; the clamp
      // only keeps a thinner bar from spilling into the next channel.
      auto target = [&](float c0, float dc) {
        int v = static_cast<int>((c0 + dc * t) * shade);
        return clampInt(v, 0, 255);
      };
      blend(row + x, target(fr0, dr), target(fg0, dg), target(fb0, db), a);
    }
  }
}

void drawText(Canvas& c, int left, int top, int right, int bottom, TextAlign align, TextFont font,
              Rgb colour, const char* text) {
  // The shadow reaches (+1, +2) further.
  if (canvasMeasures(c, Box{left, top, right, bottom + 1})) return;
  const int a = static_cast<int>(align), f = static_cast<int>(font);
  const int lanes = static_cast<int>(c.lanes);
  auto note = [&c](const TextInk& ink) {
    markDrawn(c, ink.left, ink.top, ink.right, ink.bottom);
    if (ink.lanes != 0) tallyLanes(&c.tally, static_cast<LaneWidth>(ink.lanes));
  };
  if (font != TextFont::Small)
    note(platformDrawText(c.pixels, left + 1, top + 2, right + 1, bottom + 2, a, f, 0u, text, lanes));
  note(platformDrawText(c.pixels, left, top, right, bottom, a, f, pack(colour.r, colour.g, colour.b),
                        text, lanes));
}

void paintRows(Canvas& c, int x0, int y0, int y1, const uint32_t* run, int n) {
  if (!canvasWrites(c, x0, y0, x0 + n, y1)) return;
  const int first = clampInt(x0, 0, kTableW), last = clampInt(x0 + n, 0, kTableW);
  for (int y = clampInt(y0, 0, kTableH); y < clampInt(y1, 0, kTableH); ++y)
    std::memcpy(c.pixels + y * kTableW + first, run + (first - x0),
                static_cast<size_t>(last - first) * sizeof(uint32_t));
}

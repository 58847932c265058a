// The empty table, painted once at start-up: vignette, wooden frame with
// grain, cushions, cloth with light and noise, pockets with brass rims,
// baulk line, D, spots and sight markers.
#include <cmath>

#include "render/frame_parts.h"
#include "render/render.h"
#include "render/simd.h"
#include "state/helpers.h"
#include "state/float_math.h"

namespace {

// ---- Constants ------------------------------------------------------------------

// Regions, inclusive pixel ranges.
constexpr int kFrameX0 = 54, kFrameX1 = 1045, kFrameY0 = 104, kFrameY1 = 645;
constexpr int kCushionX0 = 74, kCushionX1 = 1025, kCushionY0 = 124, kCushionY1 = 625;
constexpr int kClothX0 = 100, kClothX1 = 999, kClothY0 = 150, kClothY1 = 599;
constexpr float kFrameCornerRadius = 16.0f;

// The chalk white of the markings, and the sight markers' ivory.
constexpr Rgb kLine = {235, 245, 235};
constexpr Rgb kSight = {232, 224, 200};

// ---- Local functions ----------------------------------------------------------

// Integer noise in {-1, 0, 1, 2} from a 32-bit state: the texture depends
// only on the pixel, so every run paints the same table.
inline int noise(uint32_t k) {
  uint32_t h = k ^ (k >> 13);
  h = h * 1274126177u;
  h = h ^ (h >> 16);
  return static_cast<int>(h & 3u) - 1;
}

// Four square roots at once; IEEE square roots round the same in either
// form, so the lanes equal std::sqrt.
inline void sqrt4([[maybe_unused]] const Canvas& c, const float in[4], float out[4]) {
#if defined(__SSE2__)
  if (fourLanes(c)) {
    _mm_storeu_ps(out, _mm_sqrt_ps(_mm_loadu_ps(in)));
    return;
  }
#endif
  for (int l = 0; l < 4; ++l) out[l] = std::sqrt(in[l]);
}

// The vignette's colour at (550 + a, 370 + b) depends on a * a + b * b
// only, so rows 370 - b and 370 + b share one half-row of colours, worked
// out for a = |x - 550| from a0 to 550, four at a time. The same float
// operations on the same values as pixel by pixel, so the same bits.
constexpr int kVignetteCentreX = 550, kVignetteCentreY = 370;
constexpr int kVignetteHalfW = kTableW - kVignetteCentreX;  // a runs 0..550

void vignetteHalfRow(const Canvas& c, int b, int a0, uint32_t* colours) {
#if defined(__SSE2__)
  if (fourLanes(c)) tallyLanes(&c.tally, LaneWidth::Four);  // sqrt4's width, once a row
#endif
  const float dy = static_cast<float>(b);
  for (int a = a0 & ~3; a <= kVignetteHalfW; a += 4) {
    float sq[4], d[4];
    for (int l = 0; l < 4; ++l) {
      float dx = static_cast<float>(a + l);
      sq[l] = dx * dx + dy * dy;
    }
    sqrt4(c, sq, d);
    for (int l = 0; l < 4; ++l) {
      float u = clampf(1.0f - d[l] / 700.0f, 0.0f, 1.0f);
      int v = static_cast<int>(22.0f * u);
      colours[a + l] = pack(v + 14, v + 16, v + v / 2 + 24);
    }
  }
}

// The columns of row y the frame paints over whole (none: x0 > x1).
void frameCover(int y, int* x0, int* x1) {
  *x0 = kTableW;
  *x1 = -1;
  if (y >= kFrameY0 && y <= kFrameY1) {
    const bool cornerRows = y < kFrameY0 + 16 || y > kFrameY1 - 16;
    *x0 = cornerRows ? kFrameX0 + 16 : kFrameX0;
    *x1 = cornerRows ? kFrameX1 - 16 : kFrameX1;
  }
}

// The nearest column to the centre that row y needs outside the frame's cover.
int vignetteNearest(int y) {
  int x0, x1;
  frameCover(y, &x0, &x1);
  if (x0 > x1) return 0;
  const int left = kVignetteCentreX - (x0 - 1);   // x0 - 1 is the last uncovered on the left
  const int right = (x1 + 1) - kVignetteCentreX;  // x1 + 1 the first on the right
  return left < right ? left : right;
}

void vignetteRow(uint32_t* s, int y, const uint32_t* colours) {
  int x0, x1;
  frameCover(y, &x0, &x1);
  uint32_t* row = s + y * kTableW;
  for (int x = 0; x < kTableW; ++x) {
    if (x == x0) x = x1 + 1;
    if (x >= kTableW) break;
    const int a = x < kVignetteCentreX ? kVignetteCentreX - x : x - kVignetteCentreX;
    row[x] = colours[a];
  }
}

// Pass 1, opaque: brighter in the middle of the surface, darker toward its
// corners. Not under the frame, which covers it opaque except at its
// rounded corners.
void paintVignette(Canvas& c) {
  uint32_t* s = c.pixels;
  uint32_t colours[kVignetteHalfW + 4];
  for (int b = 0; b <= kVignetteCentreY; ++b) {
    const int above = kVignetteCentreY - b;
    const int below = kVignetteCentreY + b;
    const bool hasBelow = b > 0 && below < kTableH;
    int a0 = vignetteNearest(above);
    if (hasBelow) {
      const int other = vignetteNearest(below);
      if (other < a0) a0 = other;
    }
    vignetteHalfRow(c, b, a0, colours);
    vignetteRow(s, above, colours);
    if (hasBelow) vignetteRow(s, below, colours);
  }
}

// Pass 2: the wooden frame, its grain running along each rail, lit from
// above, with a bevel at the outer edge and rounded outer corners. Only the
// rails: the cushions cover everything inside them, opaque, so the grain
// there (four sines a pixel) would be painted for nothing.
void paintFrame(Canvas& c) {
  uint32_t* s = c.pixels;
  // The first sine depends only on the coordinate along the rail: along the
  // long rails that is the column, so each column's is worked out once.
  float alongColumn[kCushionX1 + 1];
  for (int x = kCushionX0; x <= kCushionX1; ++x)
    alongColumn[x] = gameSin(0.012f * static_cast<float>(x));
  for (int y = kFrameY0; y <= kFrameY1; ++y) {
    const float fy = static_cast<float>(y);
    const float alongRow = gameSin(0.012f * fy);
    const float light = 16.0f * (1.0f - static_cast<float>(y - kFrameY0) / 542.0f) - 6.0f;
    uint32_t* row = s + y * kTableW;
    const bool besideCushions = y >= kCushionY0 && y <= kCushionY1;
    for (int x = kFrameX0; x <= kFrameX1; ++x) {
      if (besideCushions && x == kCushionX0) x = kCushionX1 + 1;
      int dh = x - kFrameX0 < kFrameX1 - x ? x - kFrameX0 : kFrameX1 - x;
      int dv = y - kFrameY0 < kFrameY1 - y ? y - kFrameY0 : kFrameY1 - y;
      int e = dh < dv ? dh : dv;
      float cov = 1.0f;
      if (dh < 16 && dv < 16) {
        float cx = kFrameCornerRadius - static_cast<float>(dh) - 0.5f;
        float cy = kFrameCornerRadius - static_cast<float>(dv) - 0.5f;
        cov = kFrameCornerRadius - std::sqrt(cx * cx + cy * cy) + 0.5f;
        if (cov > 1.0f) cov = 1.0f;
        if (cov <= 0.0f) continue;
      }
      const float fx = static_cast<float>(x);
      bool alongX = x >= kCushionX0 && x <= kCushionX1;
      float along = alongX ? fx : fy;
      float across = alongX ? fy : fx;
      float s1 = alongX ? alongColumn[x] : alongRow;
      float s2 = gameSin(2.6f * s1 + 0.23f * across);
      float s3 = gameSin(0.004f * along + 0.071f * across);
      float s4 = gameSin(0.02f * along + 0.9f * across);
      uint32_t k = 0xe4b96a6eu + static_cast<uint32_t>(y - kFrameY0) * 668265263u +
                   static_cast<uint32_t>(x - kFrameX0) * 374761393u;
      float g = static_cast<float>(noise(k)) + 1.2f * s4 + 5.5f * s2 + 4.0f * s3;
      float boost = e < 2 ? 22.0f : (e < 4 ? 8.0f : 0.0f);
      int r = static_cast<int>(clampf(112.0f + g + light + boost, 0.0f, 255.0f));
      int gg = static_cast<int>(clampf(60.0f + 0.6f * g + 0.7f * light + boost, 0.0f, 255.0f));
      int b = static_cast<int>(clampf(26.0f + 0.3f * g + 0.4f * light + 0.5f * boost, 0.0f, 255.0f));
      if (cov == 1.0f) {
        row[x] = pack(r, gg, b);
      } else {
        tintRect(c, x, y, x + 1, y + 1, {r, gg, b}, cov);
      }
    }
  }
}

// Pass 3, opaque: the cushions, lightest along the nose, with square
// corners. The colour depends only on the distance from the nose, so it is
// worked out once per distance.
void paintCushions(Canvas& c) {
  uint32_t* s = c.pixels;
  constexpr int kDepth = kClothX0 - kCushionX0 + 1;  // largest distance + 1
  uint32_t byDistance[kDepth];
  for (int d = 0; d < kDepth; ++d) {
    float h = clampf(1.0f - static_cast<float>(d) / 26.0f, 0.0f, 1.0f);
    byDistance[d] = pack(static_cast<int>(11.0f + 14.0f * h), static_cast<int>(70.0f + 44.0f * h),
                         static_cast<int>(38.0f + 26.0f * h));
  }
  for (int y = kCushionY0; y <= kCushionY1; ++y) {
    int dy = y <= 149 ? 150 - y : (y >= 601 ? y - 600 : 0);
    uint32_t* row = s + y * kTableW;
    // The cloth covers these rows from its first column to its last.
    const bool besideCloth = y >= kClothY0 && y <= kClothY1;
    for (int px = kCushionX0; px <= kCushionX1; ++px) {
      if (besideCloth && px == kClothX0) px = kClothX1 + 1;
      int dx = px <= 99 ? 100 - px : (px >= 1001 ? px - 1000 : 0);
      row[px] = byDistance[dx > dy ? dx : dy];
    }
  }
}

// The cloth's light at (550 + a, 375 + b) depends on a * a and b * b only
// (x - 550 and 375 - y are exact negatives of their mirrors, and so are
// their quotients), so rows 375 - b and 375 + b share one half-row of
// channel values, worked out for a = |x - 550| four at a time; only the
// noise is per pixel.
constexpr int kClothCentreX = 550, kClothCentreY = 375;
constexpr int kClothHalfW = kClothCentreX - kClothX0;  // a runs 0..450

struct ClothLight {
  int r[kClothHalfW + 4], g[kClothHalfW + 4], b[kClothHalfW + 4];
};

void clothHalfRow(const Canvas& c, int b, ClothLight* light) {
  const float ny = static_cast<float>(b) / 225.0f;
  for (int a = 0; a <= kClothHalfW; a += 4) {
    float sq[4], len[4];
    for (int l = 0; l < 4; ++l) {
      float nx = static_cast<float>(a + l) / 450.0f;
      sq[l] = nx * nx + ny * ny;
    }
    sqrt4(c, sq, len);
    for (int l = 0; l < 4; ++l) {
      float r = len[l] / 1.35f;
      if (r > 1.0f) r = 1.0f;
      float q = r * r;
      light->r[a + l] = static_cast<int>(36.0f - 18.0f * q);
      light->g[a + l] = static_cast<int>(150.0f - 48.0f * q);
      light->b[a + l] = static_cast<int>(84.0f - 28.0f * q);
    }
  }
}

// The left half runs a down, the right half up: two plain loops the
// compiler widens.
void clothRow(uint32_t* s, int y, const ClothLight& light) {
  uint32_t* row = s + y * kTableW;
  const uint32_t rowKey = static_cast<uint32_t>(y) * 668265263u;
  for (int px = kClothX0; px < kClothCentreX; ++px) {
    const int a = kClothCentreX - px;
    int n = noise(static_cast<uint32_t>(px) * 374761393u + rowKey);
    row[px] = pack(light.r[a] + n, light.g[a] + n, light.b[a] + n);
  }
  for (int px = kClothCentreX; px <= kClothX1; ++px) {
    const int a = px - kClothCentreX;
    int n = noise(static_cast<uint32_t>(px) * 374761393u + rowKey);
    row[px] = pack(light.r[a] + n, light.g[a] + n, light.b[a] + n);
  }
}

// Pass 5, opaque: the cloth, lit in the middle, with a fine noise texture.
void paintCloth(Canvas& c) {
  uint32_t* s = c.pixels;
  ClothLight light;
  for (int b = 0; kClothCentreY - b >= kClothY0 || kClothCentreY + b <= kClothY1; ++b) {
    clothHalfRow(c, b, &light);
    if (kClothCentreY - b >= kClothY0) clothRow(s, kClothCentreY - b, light);
    if (b > 0 && kClothCentreY + b <= kClothY1) clothRow(s, kClothCentreY + b, light);
  }
}

// Pass 6: a soft shadow along the cloth's four edges; the corners are
// darkened by a row and a column.
void paintClothEdgeShadow(Canvas& c) {
  constexpr Rgb kShadow = {0, 30, 15};
  for (int j = 0; j < 4; ++j) {
    float f = 0.28f - 0.07f * static_cast<float>(j);
    tintRect(c, kClothX0, kClothY0 + j, kClothX1 + 1, kClothY0 + j + 1, kShadow, f);
    tintRect(c, kClothX0, kClothY1 - j, kClothX1 + 1, kClothY1 - j + 1, kShadow, f);
    tintRect(c, kClothX0 + j, kClothY0, kClothX0 + j + 1, kClothY1 + 1, kShadow, f);
    tintRect(c, kClothX1 - j, kClothY0, kClothX1 - j + 1, kClothY1 + 1, kShadow, f);
  }
}

// Pass 7: each pocket is a dark well with a brass rim round a black hole.
void paintPockets(Canvas& c) {
  for (const Pocket& p : kPockets) {
    fillDisc(c, p.x, p.y, p.radius + 8.0f, {24, 14, 8}, 1.0f);
    drawRing(c, p.x, p.y, p.radius + 7.0f, 2.2f, {196, 154, 62}, 0.9f);
    fillDisc(c, p.x, p.y, p.radius + 3.0f, {14, 10, 8}, 1.0f);
    fillDisc(c, p.x, p.y, p.radius - 1.0f, {2, 2, 3}, 1.0f);
  }
}

// Passes 8 to 11: the markings on the cloth and the sight markers on the
// rails.
void paintMarkings(Canvas& c) {
  drawDottedLine(c, kBaulkX, 154.0f, 0.0f, 1.0f, 442.0f, {}, kLine, 0.45f);
  drawDottedArc(c, kDCentreX, kDCentreY, kDRadius, 1.5707964f, 4.712389f, 0.006f, kLine, 0.45f);
  for (const Spot& spot : kColourSpots) fillDisc(c, spot.x, spot.y, 2.0f, kLine, 0.5f);

  const float railX[6] = {212.5f, 325.0f, 437.5f, 662.5f, 775.0f, 887.5f};
  for (float x : railX) {
    fillDisc(c, x, 114.0f, 3.0f, kSight, 0.9f);
    fillDisc(c, x, 636.0f, 3.0f, kSight, 0.9f);
  }
  const float railY[3] = {262.5f, 375.0f, 487.5f};
  for (float y : railY) {
    fillDisc(c, 64.0f, y, 3.0f, kSight, 0.9f);
    fillDisc(c, 1036.0f, y, 3.0f, kSight, 0.9f);
  }
}

}  // namespace

void paintBackgrounds(Backgrounds& b) {
  ++b.generation;
  Canvas& c = b.painter;
  setCanvasSurface(c, b.table);
  paintVignette(c);
  paintFrame(c);
  paintCushions(c);
  drawRectOutline(c, 74, 124, 1026, 626, {6, 40, 22}, 0.9f);
  drawRectOutline(c, 73, 123, 1027, 627, {0, 0, 0}, 0.35f);
  paintCloth(c);
  paintClothEdgeShadow(c);
  paintPockets(c);
  paintMarkings(c);
  // The menu's dimmed copy. The tint works on each channel alone, so it is
  // tinted once over a row of the 256 greys, and those results map every
  // pixel of the table straight into the menu in one pass: the same bits as
  // a copy tinted whole, without a second sweep over 3 MB.
  setCanvasSurface(c, b.menu);
  for (uint32_t v = 0; v < 256; ++v) b.menu[v] = v * 0x010101u;
  tintRect(c, 0, 0, 256, 1, kMenuDim, kMenuDimFactor);
  uint32_t red[256], green[256], blue[256];
  for (int v = 0; v < 256; ++v) {
    red[v] = b.menu[v] & 0xFF0000u;
    green[v] = b.menu[v] & 0x00FF00u;
    blue[v] = b.menu[v] & 0x0000FFu;
  }
  for (int i = 0; i < kTableW * kTableH; ++i) {
    const uint32_t v = b.table[i];
    b.menu[i] = red[(v >> 16) & 0xFFu] | green[(v >> 8) & 0xFFu] | blue[v & 0xFFu];
  }
}

// Raster primitives: exact pixels of the blend rule, discs, outlines, dots,
// dashes and tapered bars, and clipping at the surface edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/shrink/shrink.h"
#include "render/frame_parts.h"
#include "render/render.h"
#include "render/testing.h"
#include "test_support.h"
#include "state/float_math.h"

namespace {

using test_support::blendRef;

using Surface = test_support::GuardedSurface;
constexpr int kPixels = Surface::kPixels;

uint32_t lcg(uint32_t* state) {
  *state = *state * 1664525u + 1013904223u;
  return *state >> 8;
}

// Whichever width the processor allows, tinting gives the rule's bits.
TEST(RenderRaster, TintRectMatchesTheBlendRuleBitForBit) {
  Surface s;
  uint32_t seed = 7;
  for (int i = 0; i < kPixels; ++i) s.px()[i] = lcg(&seed) & 0xFFFFFFu;
  std::vector<uint32_t> before(s.px(), s.px() + kPixels);
  struct Case {
    int x0, y0, x1, y1, r, g, b;
    float f;
  } cases[] = {
      {0, 0, kTableW, kTableH, 4, 8, 12, 0.78f},  // whole surface
      {3, 5, 18, 9, 255, 0, 128, 0.333f},         // unaligned edges, remainder lanes
      {165, 683, 565, 699, 10, 12, 16, 0.9f},
      {7, 7, 8, 8, 200, 100, 50, 1.0f},           // one pixel, exact target
  };
  for (LaneWidth lanes : {LaneWidth::Eight, LaneWidth::Four, LaneWidth::Plain}) {
    s.canvas().lanes = lanes;
    for (const Case& c : cases) {
      std::copy(before.begin(), before.end(), s.px());
      tintRectLanes(s.canvas(), c.x0, c.y0, c.x1, c.y1, {c.r, c.g, c.b}, c.f);
      int wrong = 0;
      for (int y = 0; y < kTableH; ++y)
        for (int x = 0; x < kTableW; ++x) {
          uint32_t old = before[y * kTableW + x];
          bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
          uint32_t want = inside ? blendRef(old, c.r, c.g, c.b, c.f) : old;
          if (s.at(x, y) != want) ++wrong;
        }
      EXPECT_EQ(wrong, 0) << static_cast<int>(lanes) << " lanes, rect " << c.x0 << "," << c.y0 << " - " << c.x1
                          << "," << c.y1;
    }
  }
  EXPECT_EQ(s.at(7, 7), pack(200, 100, 50));
  EXPECT_TRUE(s.guardsIntact());
}

// Chains of tints, by every way of running them, give the bits of the rule
// applied tint by tint: the overlay chains of the game (a dimmed table
// under dark panels), single tints of any colour, the extremes of the
// factor, and rectangles with ragged edges.
TEST(RenderRaster, TintChainsMatchTheRuleTintByTint) {
  Surface s;
  uint32_t seed = 11;
  for (int i = 0; i < kPixels; ++i) s.px()[i] = lcg(&seed) & 0xFFFFFFu;
  const std::vector<uint32_t> before(s.px(), s.px() + kPixels);
  const Tint frameOverDim = {{0, 0, 0}, 0.6f}, helpDim = {{0, 0, 0}, 0.72f};
  const Tint frameOverPanel = {{14, 36, 28}, 0.95f}, helpPanel = {{14, 34, 28}, 0.97f};
  struct Case {
    const char* name;
    int x0, y0, x1, y1;
    std::vector<Tint> chain;
  } cases[] = {
      {"whole surface dim", 0, 0, kTableW, kTableH, {frameOverDim}},
      {"two dims", -5, -5, kTableW + 5, kTableH + 5, {frameOverDim, helpDim}},
      {"three dims", 7, 9, 1001, 333, {helpDim, {{0, 0, 0}, 0.1f}, {{0, 0, 0}, 0.05f}}},
      {"four dims", 0, 400, kTableW, 700, {{{0, 0, 0}, 0.2f}, {{0, 0, 0}, 0.1f}, {{0, 0, 0}, 0.05f}, {{0, 0, 0}, 0.3f}}},
      {"panel over two dims", 90, 120, 1010, 640, {frameOverDim, helpDim, helpPanel}},
      {"panel over a dim", 200, 250, 900, 480, {frameOverDim, frameOverPanel}},
      {"ragged colour", 3, 5, 1097, 733, {{{255, 0, 128}, 0.333f}}},
      {"toward white", 1, 1, 1000, 90, {{{255, 255, 255}, 0.15f}}},
      {"full and none", 17, 40, 530, 300, {{{200, 100, 50}, 1.0f}, {{9, 9, 9}, 0.0f}}},
      {"four colours", 0, 300, 777, 400, {{{40, 84, 60}, 0.85f}, {{20, 28, 36}, 0.6f}, {{196, 154, 62}, 0.6f}, {{8, 10, 14}, 0.82f}}},
      {"five, beyond one pass", 100, 100, 400, 200, {helpDim, helpDim, helpDim, helpDim, helpPanel}},
      // Red and green at 0 is not black: the blue lanes move up.
      {"blue alone", 0, 0, kTableW, 64, {{{0, 0, 200}, 0.5f}}},
      {"blue over a dim", 50, 60, 1050, 700, {frameOverDim, {{0, 0, 1}, 0.9f}}},
  };
  // Every width of loop the build has, on this processor too.
  for (LaneWidth lanes : {LaneWidth::Eight, LaneWidth::Four, LaneWidth::Plain}) {
    s.canvas().lanes = lanes;
    for (TintPath path : {TintPath::Auto, TintPath::Steps, TintPath::Multiply, TintPath::Table,
                          TintPath::InOrder}) {
      for (const Case& c : cases) {
        std::copy(before.begin(), before.end(), s.px());
        tintRectChainVia(s.canvas(), path, c.x0, c.y0, c.x1, c.y1, c.chain.data(),
                         static_cast<int>(c.chain.size()));
        int wrong = 0;
        for (int y = 0; y < kTableH; ++y)
          for (int x = 0; x < kTableW; ++x) {
            uint32_t want = before[y * kTableW + x];
            if (x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1)
              for (const Tint& t : c.chain) want = blendRef(want, t.toward.r, t.toward.g, t.toward.b, t.factor);
            if (s.at(x, y) != want) ++wrong;
          }
        EXPECT_EQ(wrong, 0) << c.name << ", way " << static_cast<int>(path) << ", lanes "
                            << static_cast<int>(lanes);
      }
    }
  }
  EXPECT_TRUE(s.guardsIntact());
}

// The shaded ball as its formula reads, pixel by pixel with powf at every
// lit pixel: what the drawn ball, skipping powf where it cannot matter and
// kept from one frame to the next, must equal.
void shadedBallRef(uint32_t* s, float cx, float cy, float radius, int r, int g, int b,
                   float alpha) {
  const int bx0 = std::max(0, static_cast<int>(cx - radius - 1.0f));
  const int by0 = std::max(0, static_cast<int>(cy - radius - 1.0f));
  const int bx1 = std::min(kTableW - 1, static_cast<int>(cx + radius + 1.0f));
  const int by1 = std::min(kTableH - 1, static_cast<int>(cy + radius + 1.0f));
  for (int y = by0; y <= by1; ++y) {
    float ny = (static_cast<float>(y) + 0.5f - cy) / radius;
    for (int x = bx0; x <= bx1; ++x) {
      float nx = (static_cast<float>(x) + 0.5f - cx) / radius;
      float m = nx * nx + ny * ny;
      float cov = std::clamp((1.0f - std::sqrt(m)) * radius + 0.5f, 0.0f, 1.0f);
      if (cov == 0.0f) continue;
      float nz = m < 1.0f ? std::sqrt(1.0f - m) : 0.0f;
      float h = std::max(0.0f, -0.225325f * nx - 0.27897382f * ny + 0.9334893f * nz);
      float highlight = h > 0.0f ? gamePow(h, 34.0f) * 0.85f * 255.0f : 0.0f;
      float dl = std::max(0.0f, -0.42f * nx - 0.52f * ny + 0.74f * nz);
      float shade = (0.72f + 0.28f * nz) * (0.28f + 0.8f * dl);
      float a = cov * alpha;
      if (!(a > 0.0f)) continue;
      auto target = [&](int c) {
        return static_cast<int>(std::clamp(static_cast<float>(c) * shade + highlight, 0.0f, 255.0f));
      };
      uint32_t* p = s + y * kTableW + x;
      *p = blendRef(*p, target(r), target(g), target(b), std::min(a, 1.0f));
    }
  }
}

TEST(RenderRaster, ShadedBallsMatchTheFormulaDrawnAfreshOrAgain) {
  Surface s, want;
  uint32_t seed = 5;
  for (int i = 0; i < kPixels; ++i) want.px()[i] = s.px()[i] = lcg(&seed) & 0xFFFFFFu;
  // Many balls at random sub-pixel places, sizes, colours (white and black
  // included) and alphas, some over the edges; each drawn twice, the
  // second time from what the first kept.
  for (int n = 0; n < 3000; ++n) {
    const float cx = static_cast<float>(lcg(&seed) % 115000) / 100.0f - 20.0f;
    const float cy = static_cast<float>(lcg(&seed) % 78000) / 100.0f - 20.0f;
    const float radius = n % 7 == 0 ? 26.0f : 4.0f + static_cast<float>(lcg(&seed) % 600) / 100.0f;
    const int r = n % 11 == 0 ? 255 : static_cast<int>(lcg(&seed) % 256);
    const int g = n % 13 == 0 ? 0 : static_cast<int>(lcg(&seed) % 256);
    const int b = static_cast<int>(lcg(&seed) % 256);
    const float alpha = n % 3 == 0 ? 1.0f : static_cast<float>(lcg(&seed) % 1000) / 999.0f;
    for (int twice = 0; twice < 2; ++twice) {
      drawShadedBall(s.canvas(), cx, cy, radius, {r, g, b}, alpha);
      shadedBallRef(want.px(), cx, cy, radius, r, g, b, alpha);
    }
  }
  EXPECT_EQ(test_support::differingPixels(s, want), 0u);
  EXPECT_TRUE(s.guardsIntact());
}

TEST(RenderRaster, DiscOnAPixelCornerIsSymmetricAndExactInside) {
  Surface s(pack(10, 20, 30));
  fillDisc(s.canvas(), 100.0f, 100.0f, 7.0f, {200, 150, 100}, 1.0f);
  for (int j = 0; j < 9; ++j)
    for (int i = 0; i < 9; ++i) {
      uint32_t v = s.at(100 + i, 100 + j);
      EXPECT_EQ(v, s.at(99 - i, 100 + j)) << i << "," << j;
      EXPECT_EQ(v, s.at(100 + i, 99 - j)) << i << "," << j;
      EXPECT_EQ(v, s.at(99 - i, 99 - j)) << i << "," << j;
      EXPECT_EQ(v, s.at(100 + j, 100 + i)) << i << "," << j;
    }
  // Every pixel whose centre lies at least 0.5 inside the circle has the
  // target exactly; the ramp beyond never reaches further than 7.5.
  for (int y = 85; y < 115; ++y)
    for (int x = 85; x < 115; ++x) {
      float dx = x + 0.5f - 100.0f, dy = y + 0.5f - 100.0f;
      float d = std::sqrt(dx * dx + dy * dy);
      if (d <= 6.5f) {
        EXPECT_EQ(s.at(x, y), pack(200, 150, 100)) << x << "," << y;
      } else if (d >= 7.5f) {
        EXPECT_EQ(s.at(x, y), pack(10, 20, 30)) << x << "," << y;
      }
    }
}

// Each shape drawn across each edge and corner: its visible part changes
// pixels, nothing lands outside the surface, and nothing wraps round to
// the far side of a row.
TEST(RenderRaster, ShapesClipAtEverySurfaceEdge) {
  using Draw = std::function<void(Canvas&, float, float)>;
  struct Shape {
    const char* name;
    Draw draw;
  } shapes[] = {
      {"disc", [](Canvas& p, float x, float y) { fillDisc(p, x, y, 9.0f, {255, 255, 255}, 1.0f); }},
      {"ring",
       [](Canvas& p, float x, float y) { drawRing(p, x, y, 8.0f, 2.2f, {255, 255, 255}, 1.0f); }},
      {"dot", [](Canvas& p, float x, float y) { drawDot(p, x, y, {255, 255, 255}, 1.0f); }},
      {"ball",
       [](Canvas& p, float x, float y) { drawShadedBall(p, x, y, 9.0f, {244, 244, 236}, 1.0f); }},
      {"bar",
       [](Canvas& p, float x, float y) {
         drawTaperedSegment(p, {x - 6.0f, y - 4.0f, 8.2f, {200, 200, 200}}, {x + 6.0f, y + 4.0f, 3.8f, {255, 255, 255}}, 1.0f);
       }},
      {"line",
       [](Canvas& p, float x, float y) {
         drawDottedLine(p, x - 8.0f, y, 1.0f, 0.0f, 16.0f, {}, {255, 255, 255}, 1.0f);
       }},
      {"outline",
       [](Canvas& p, float x, float y) {
         int ix = static_cast<int>(x), iy = static_cast<int>(y);
         drawRectOutline(p, ix - 8, iy - 8, ix + 8, iy + 8, {255, 255, 255}, 1.0f);
       }},
      {"tint",
       [](Canvas& p, float x, float y) {
         int ix = static_cast<int>(x), iy = static_cast<int>(y);
         tintRect(p, ix - 8, iy - 8, ix + 8, iy + 8, {255, 255, 255}, 1.0f);
       }},
  };
  // Each close enough to a pixel centre for the smallest shape, the dot.
  const float places[][2] = {{0.3f, 370.0f},   {1099.6f, 370.0f}, {550.0f, 0.2f},
                             {550.0f, 739.7f}, {-0.3f, -0.3f},    {1100.2f, 740.2f},
                             {1100.1f, -0.1f}, {-0.1f, 740.1f}};
  for (const Shape& shape : shapes) {
    for (const auto& place : places) {
      Surface s;
      shape.draw(s.canvas(), place[0], place[1]);
      int changed = 0, far = 0;
      for (int y = 0; y < kTableH; ++y)
        for (int x = 0; x < kTableW; ++x) {
          if (s.at(x, y) == 0) continue;
          ++changed;
          if (std::fabs(x + 0.5f - place[0]) > 14.0f || std::fabs(y + 0.5f - place[1]) > 14.0f)
            ++far;
        }
      SCOPED_TRACE(::testing::Message() << shape.name << " at " << place[0] << "," << place[1]);
      EXPECT_GT(changed, 0);
      EXPECT_EQ(far, 0);
      EXPECT_TRUE(s.guardsIntact());
    }
  }
}

TEST(RenderRaster, OutlineBlendsCornersTwiceAndNothingAtZeroAlpha) {
  const uint32_t base = pack(40, 60, 80);
  Surface s(base);
  drawRectOutline(s.canvas(), 10, 20, 30, 40, {255, 200, 0}, 0.35f);
  const uint32_t once = blendRef(base, 255, 200, 0, 0.35f);
  const uint32_t twice = blendRef(once, 255, 200, 0, 0.35f);
  EXPECT_EQ(s.at(10, 20), twice);
  EXPECT_EQ(s.at(29, 20), twice);
  EXPECT_EQ(s.at(10, 39), twice);
  EXPECT_EQ(s.at(29, 39), twice);
  EXPECT_EQ(s.at(15, 20), once);
  EXPECT_EQ(s.at(15, 39), once);
  EXPECT_EQ(s.at(10, 25), once);
  EXPECT_EQ(s.at(29, 25), once);
  EXPECT_EQ(s.at(15, 25), base);
  EXPECT_EQ(s.at(30, 25), base);  // the rectangle is half-open
  EXPECT_EQ(s.at(15, 40), base);

  for (float alpha : {0.0f, -0.5f}) {
    Surface t(base);
    drawRectOutline(t.canvas(), 10, 20, 30, 40, {255, 200, 0}, alpha);
    EXPECT_EQ(t.at(10, 20), base);
    EXPECT_EQ(t.at(15, 20), base);
  }
  // Alpha above 1 writes the target once and for all.
  Surface u(base);
  drawRectOutline(u.canvas(), 10, 20, 30, 40, {255, 200, 0}, 3.0f);
  EXPECT_EQ(u.at(10, 20), pack(255, 200, 0));
}

TEST(RenderRaster, DotCoversAFourByFourBlockWithItsRamp) {
  Surface s;
  drawDot(s.canvas(), 50.5f, 60.5f, {255, 255, 255}, 1.0f);
  // The centre pixel gets 1.15 - 0 clamped to 1; its side neighbours
  // 1.15 - 1 = 0.15; the diagonal ones (d = 1.41) nothing.
  EXPECT_EQ(s.at(50, 60), pack(255, 255, 255));
  const int side = static_cast<int>(255.0f * (1.15f - 1.0f));
  EXPECT_EQ(s.at(51, 60), pack(side, side, side));
  EXPECT_EQ(s.at(50, 61), pack(side, side, side));
  EXPECT_EQ(s.at(49, 60), pack(side, side, side));
  EXPECT_EQ(s.at(51, 61), 0u);
  EXPECT_EQ(s.at(52, 60), 0u);
}

TEST(RenderRaster, DottedLineDashesRepeatEveryPeriod) {
  Surface s;
  // Dots at x = 10.5 + s for s in [0, 5] of every 9 px.
  drawDottedLine(s.canvas(), 10.5f, 100.5f, 1.0f, 0.0f, 40.0f, {9.0f, 5.0f}, {255, 255, 255}, 1.0f);
  for (int dash = 0; dash < 4; ++dash) {
    int x0 = 10 + 9 * dash;
    for (int x = x0; x <= x0 + 5; ++x) EXPECT_NE(s.at(x, 100), 0u) << "dash " << dash << " x " << x;
    EXPECT_EQ(s.at(x0 + 7, 100), 0u) << "gap after dash " << dash;
  }
  // Solid: the same line without a period is unbroken.
  Surface t;
  drawDottedLine(t.canvas(), 10.5f, 100.5f, 1.0f, 0.0f, 40.0f, {}, {255, 255, 255}, 1.0f);
  for (int x = 10; x < 50; ++x) EXPECT_GT(t.at(x, 100) & 0xFFu, 240u) << x;
  // A zero length still draws its first dot.
  Surface u;
  drawDottedLine(u.canvas(), 10.5f, 100.5f, 1.0f, 0.0f, 0.0f, {}, {255, 255, 255}, 1.0f);
  EXPECT_EQ(u.at(10, 100), pack(255, 255, 255));
}

TEST(RenderRaster, TaperedSegmentHasItsWidthsAndRoundEnds) {
  // Black on white: a pixel's darkening is its coverage, whatever the shade.
  Surface s(pack(255, 255, 255));
  drawTaperedSegment(s.canvas(), {100.5f, 200.5f, 8.2f, {0, 0, 0}}, {200.5f, 200.5f, 3.8f, {0, 0, 0}}, 1.0f);
  auto columnWidth = [&](int x) {
    float sum = 0.0f;
    for (int y = 180; y < 220; ++y) sum += static_cast<float>(255 - (s.at(x, y) & 0xFFu)) / 255.0f;
    return sum;
  };
  EXPECT_NEAR(columnWidth(100), 8.2f, 0.05f);
  EXPECT_NEAR(columnWidth(150), 6.0f, 0.05f);  // halfway
  EXPECT_NEAR(columnWidth(200), 3.8f, 0.05f);
  // Rounded ends: narrower behind each end, nothing past the half-widths.
  EXPECT_GT(columnWidth(97), 2.0f);
  EXPECT_LT(columnWidth(97), 7.0f);
  EXPECT_EQ(columnWidth(94), 0.0f);
  EXPECT_GT(columnWidth(202), 0.5f);
  EXPECT_LT(columnWidth(202), 3.5f);
  EXPECT_EQ(columnWidth(203), 0.0f);
}

TEST(RenderRaster, TaperedSegmentShadesLikeACylinderAndRunsItsColour) {
  Surface s;
  drawTaperedSegment(s.canvas(), {100.5f, 200.5f, 8.2f, {0, 0, 0}}, {300.5f, 200.5f, 8.2f, {200, 100, 40}}, 1.0f);
  // On the axis the shade is 1: the colour is the linear run, t = 0.5.
  EXPECT_EQ(s.at(200, 200), pack(100, 50, 20));
  // Toward the edge the same colour is darker.
  uint32_t edge = s.at(200, 197);
  EXPECT_LT((edge >> 16) & 0xFFu, 100u);
  EXPECT_GT((edge >> 16) & 0xFFu, 40u);
}

// The bar visits only the columns near it on each row; every angle must
// give the same pixels as visiting the whole bounding box.
TEST(RenderRaster, TaperedSegmentMatchesTheWholeBoxAtEveryAngle) {
  auto reference = [](uint32_t* s, float x0, float y0, float x1, float y1, float w0, float w1) {
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    int bx0 = static_cast<int>(std::fmin(x0, x1) - w0 - 2.0f);
    int bx1 = static_cast<int>(std::fmax(x0, x1) + w0 + 2.0f);
    int by0 = static_cast<int>(std::fmin(y0, y1) - w0 - 2.0f);
    int by1 = static_cast<int>(std::fmax(y0, y1) + w0 + 2.0f);
    for (int y = std::max(by0, 0); y <= std::min(by1, kTableH - 1); ++y)
      for (int x = std::max(bx0, 0); x <= std::min(bx1, kTableW - 1); ++x) {
        float qx = x + 0.5f - x0, qy = y + 0.5f - y0;
        float t = std::fmin(1.0f, std::fmax(0.0f, (qx * dx + qy * dy) / len2));
        float ex = qx - t * dx, ey = qy - t * dy;
        float dist = std::sqrt(ex * ex + ey * ey);
        float hw = (w0 + (w1 - w0) * t) * 0.5f;
        float a = std::fmin(1.0f, std::fmax(0.0f, hw - dist + 0.5f));
        if (a <= 0.0f) continue;
        float rel = dist / std::fmax(hw, 0.1f);
        int v = static_cast<int>((40.0f + 180.0f * t) * (1.0f - 0.35f * (rel * rel)));
        s[y * kTableW + x] = blendRef(s[y * kTableW + x], v, v, v, a);
      }
  };
  for (int k = 0; k < 48; ++k) {
    float angle = 0.1309f * k;
    float x0 = 550.0f, y0 = 370.0f;
    float x1 = x0 + 330.0f * gameCos(angle), y1 = y0 + 330.0f * gameSin(angle);
    Surface a(pack(30, 90, 50)), b(pack(30, 90, 50));
    drawTaperedSegment(a.canvas(), {x0, y0, 8.2f, {40, 40, 40}}, {x1, y1, 3.8f, {220, 220, 220}}, 1.0f);
    reference(b.px(), x0, y0, x1, y1, 8.2f, 3.8f);
    EXPECT_TRUE(a.words == b.words) << "angle " << angle;
  }
}

// The eight-lane loops of the shapes (taken where the processor has AVX2)
// give the plain loops' bits over any background: bars at every angle,
// width, colour and alpha, dots at every sub-pixel offset, patches, with
// their ends cut by the surface edges.
TEST(RenderRaster, WideShapeLoopsMatchThePlainOnes) {
  Surface noise;
  uint32_t seed = 11;
  for (int i = 0; i < kPixels; ++i) noise.px()[i] = lcg(&seed) & 0xFFFFFFu;
  auto coord = [&](float span) { return static_cast<float>(lcg(&seed) % 100000u) / 100000.0f * span; };
  std::vector<std::function<void(Canvas&)>> shapes;
  for (int k = 0; k < 160; ++k) {
    // Some start off the surface so the rows and columns are clipped.
    float x0 = coord(1180.0f) - 40.0f, y0 = coord(820.0f) - 40.0f;
    float len = k % 16 == 0 ? 0.0f : coord(360.0f);
    float ang = coord(6.2831853f);
    float x1 = x0 + len * gameCos(ang), y1 = y0 + len * gameSin(ang);
    float w0 = 0.5f + coord(10.0f), w1 = 0.2f + coord(w0);
    int c[6];
    for (int& v : c) v = static_cast<int>(lcg(&seed) % 256u);
    float alpha = k % 3 == 0 ? 1.0f : 0.05f + coord(1.0f);
    shapes.push_back([=](Canvas& p) {
      drawTaperedSegment(p, {x0, y0, w0, {c[0], c[1], c[2]}}, {x1, y1, w1, {c[3], c[4], c[5]}}, alpha);
    });
    float dx = coord(1104.0f) - 2.0f, dy = coord(744.0f) - 2.0f;
    shapes.push_back([=](Canvas& p) { drawDot(p, dx, dy, {c[0], c[1], c[2]}, alpha); });
    shapes.push_back([=](Canvas& p) {
      drawDottedLine(p, dx, dy, gameCos(ang), gameSin(ang), len * 0.3f, {6.0f, 3.0f}, {c[3], c[4], c[5]}, alpha);
    });
    float radius = 1.0f + coord(30.0f);
    shapes.push_back([=](Canvas& p) { drawShadedBall(p, x0, y0, radius, {c[0], c[1], c[2]}, alpha); });
    shapes.push_back([=](Canvas& p) { fillDisc(p, x1, y1, radius, {c[3], c[4], c[5]}, alpha); });
    shapes.push_back([=](Canvas& p) { drawRing(p, dx, dy, radius, w1, {c[1], c[2], c[3]}, alpha); });
  }
  // The last row's end, where the surface stops.
  shapes.push_back([](Canvas& p) { drawShadedBall(p, 1097.3f, 737.6f, 7.0f, {200, 40, 40}, 1.0f); });
  shapes.push_back([](Canvas& p) {
    drawTaperedSegment(p, {1050.0f, 700.0f, 8.2f, {52, 30, 20}}, {1101.0f, 741.0f, 3.8f, {224, 182, 120}}, 1.0f);
  });
  Surface wide = noise, plain = noise;
  plain.canvas().lanes = LaneWidth::Plain;
  for (const auto& draw : shapes) {
    draw(wide.canvas());
    draw(plain.canvas());
  }
  EXPECT_TRUE(wide.guardsIntact());
  EXPECT_TRUE(plain.guardsIntact());
  EXPECT_EQ(test_support::differingPixels(wide, plain), 0u);
  EXPECT_FALSE(wide.words == noise.words);
}

// Measuring a shape writes no pixel and marks no block, and the top row it
// notes is never below the top row the shape changes when drawn: a shape
// that reached the HUD band unnoticed would stay in the band kept for the
// next frames. Lines and arcs are bounded as a whole while measuring, not
// dot by dot, so they are here at every angle, length and dash.
TEST(RenderRaster, MeasuringWritesNothingAndNeverMissesARow) {
  uint32_t seed = 29;
  auto coord = [&](float span) { return static_cast<float>(lcg(&seed) % 100000u) / 100000.0f * span; };
  const Rgb white = {255, 255, 255};
  std::vector<std::function<void(Canvas&)>> shapes;
  for (int k = 0; k < 60; ++k) {
    const float x = coord(1200.0f) - 50.0f, y = coord(300.0f) - 60.0f;
    const float ang = coord(6.2831853f), len = k % 10 == 0 ? 0.0f : coord(300.0f);
    const float r = 1.0f + coord(40.0f);
    const Dashes dashes = k % 2 == 0 ? Dashes{} : Dashes{6.0f + coord(4.0f), 3.0f};
    shapes.push_back([=](Canvas& c) {
      drawDottedLine(c, x, y, gameCos(ang), gameSin(ang), len, dashes, white, 0.9f);
    });
    shapes.push_back([=](Canvas& c) { drawDottedArc(c, x, y, r, ang, ang + 3.0f, 0.05f, white, 0.9f); });
    shapes.push_back([=](Canvas& c) { drawDot(c, x, y, white, 1.0f); });
    shapes.push_back([=](Canvas& c) { fillDisc(c, x, y, r, white, 1.0f); });
    shapes.push_back([=](Canvas& c) { drawShadedBall(c, x, y, r, white, 1.0f); });
    shapes.push_back([=](Canvas& c) { drawRing(c, x, y, r, 1.5f, white, 1.0f); });
    shapes.push_back([=](Canvas& c) {
      drawTaperedSegment(c, {x, y, 8.2f, white}, {x + len * gameCos(ang), y + len * gameSin(ang), 3.8f, white},
                         1.0f);
    });
  }
  Surface s;
  Canvas& c = s.canvas();
  int measured = 0;
  for (size_t i = 0; i < shapes.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "shape " << i);
    forgetBlocksChanged(c);
    beginShapeMeasure(c);
    shapes[i](c);
    const int top = endShapeMeasure(c);
    const uint64_t* marked = blocksChangedSincePresent(c);
    ASSERT_TRUE(std::all_of(marked, marked + kTableH, [](uint64_t m) { return m == 0; }));
    ASSERT_TRUE(std::all_of(s.px(), s.px() + kPixels, [](uint32_t v) { return v == 0; }));
    shapes[i](c);
    int drawnTop = kTableH;
    for (int p = 0; p < kPixels && drawnTop == kTableH; ++p) {
      if (s.px()[p] != 0) drawnTop = p / kTableW;
    }
    EXPECT_LE(top, drawnTop);
    measured += drawnTop < kTableH;
    std::fill(s.px(), s.px() + kPixels, 0u);
  }
  EXPECT_GT(measured, 100) << "most shapes reach the surface";
  EXPECT_TRUE(s.guardsIntact());
}

// The dash phase is fmod's own bits: for every distance a dashed line
// steps through with the game's periods, on and either side of every
// multiple of a period, and over random distances and periods.
TEST(RenderRaster, DashPhaseIsFmodExactly) {
  auto same = [](float t, float p) {
    const float a = dashPhase(t, p), b = std::fmod(t, p);
    return std::memcmp(&a, &b, sizeof a) == 0;
  };
  size_t wrong = 0, checked = 0;
  for (float p : {9.0f, 8.0f, 6.0f, 0.6f, 7.3f}) {
    for (float t = 0.0f; t < 4000.0f; t += 0.6f) wrong += !same(t, p), ++checked;
    for (int n = 0; n < 20000; ++n) {
      const float m = static_cast<float>(n) * p;
      for (float t : {m, std::nextafter(m, 0.0f), std::nextafter(m, 1e9f)})
        wrong += !same(t, p), ++checked;
    }
  }
  uint32_t seed = 3;
  for (int n = 0; n < 1000000; ++n) {
    uint32_t a = (lcg(&seed) << 8) ^ lcg(&seed), b = (lcg(&seed) << 8) ^ lcg(&seed);
    float t, p;
    // Bit patterns of positive floats: t up to 2^30, period from 2^-31 to
    // 2^29, every mantissa.
    a = a % 0x4E800000u, b = 0x30000000u + b % 0x1E000000u;
    std::memcpy(&t, &a, sizeof t);
    std::memcpy(&p, &b, sizeof p);
    wrong += !same(t, p), ++checked;
  }
  EXPECT_EQ(wrong, 0u) << "of " << checked;
  EXPECT_TRUE(std::isnan(dashPhase(std::nanf(""), 9.0f)));
}

TEST(RenderRaster, ShadedBallIsLitFromTheUpperLeft) {
  Surface s;
  drawShadedBall(s.canvas(), 300.0f, 300.0f, 7.0f, {244, 244, 236}, 1.0f);
  int bestX = 0, bestY = 0, best = -1;
  for (int y = 290; y < 310; ++y)
    for (int x = 290; x < 310; ++x) {
      uint32_t v = s.at(x, y);
      int sum = static_cast<int>(((v >> 16) & 0xFFu) + ((v >> 8) & 0xFFu) + (v & 0xFFu));
      if (sum > best) best = sum, bestX = x, bestY = y;
    }
  EXPECT_EQ(s.at(bestX, bestY), pack(255, 255, 255));
  EXPECT_LT(bestX, 300);
  EXPECT_LT(bestY, 300);
  // The lower-right rim is darker than the upper-left one.
  EXPECT_LT(s.at(304, 304) & 0xFFu, s.at(295, 295) & 0xFFu);
  // A half-transparent ball keeps part of what lay below.
  Surface t(pack(0, 0, 255));
  drawShadedBall(t.canvas(), 300.0f, 300.0f, 7.0f, {244, 244, 236}, 0.45f);
  EXPECT_GT(t.at(300, 300) & 0xFFu, (t.at(300, 300) >> 16) & 0xFFu);
}

TEST(RenderRaster, TextShadowForEveryFontButTheSmallest) {
  headless::reset();
  Surface s;
  drawText(s.canvas(), 10, 20, 110, 40, TextAlign::Centre, TextFont::Small, {0x12, 0x34, 0x56},
           "small");
  ASSERT_EQ(headless::textCalls().size(), 1u);
  EXPECT_EQ(headless::textCalls()[0].colour, 0x123456u);

  for (int font = 1; font <= 4; ++font) {
    headless::clearTextCalls();
    drawText(s.canvas(), 10, 20, 110, 40, TextAlign::Right, static_cast<TextFont>(font),
             {0xFF, 0xE9, 0xA8}, "big");
    const auto& calls = headless::textCalls();
    ASSERT_EQ(calls.size(), 2u) << "font " << font;
    const auto& shadow = calls[0];
    const auto& text = calls[1];
    EXPECT_EQ(shadow.colour, 0u);
    EXPECT_EQ(shadow.left, 11);
    EXPECT_EQ(shadow.top, 22);
    EXPECT_EQ(shadow.right, 111);
    EXPECT_EQ(shadow.bottom, 42);
    EXPECT_EQ(text.colour, 0xFFE9A8u);
    EXPECT_EQ(text.left, 10);
    EXPECT_EQ(text.top, 20);
    EXPECT_EQ(text.align, 2);
    EXPECT_EQ(text.font, font);
    EXPECT_EQ(text.text, "big");
  }
  headless::reset();
}

}  // namespace

namespace {

// A window smaller than the table shows each window pixel as the mean of
// the table area it covers.
TEST(RenderShrink, AveragesTheAreaEachPixelCovers) {
  static uint32_t src[kTableW * kTableH];
  static uint32_t dst[kTableW * kTableH];
  // Alternate black and white columns: any exact halving gives mid grey.
  for (int y = 0; y < kTableH; ++y)
    for (int x = 0; x < kTableW; ++x) src[y * kTableW + x] = (x % 2) ? 0xFFFFFFu : 0u;
  ASSERT_TRUE(shrinkAreaAverage(src, dst, 550, 370, 600));
  for (int y = 0; y < 370; y += 37)
    for (int x = 0; x < 550; x += 55) EXPECT_EQ(dst[y * 600 + x], 0x808080u) << x << "," << y;
  // A flat colour stays exactly itself at an uneven scale.
  for (uint32_t& p : src) p = 0x2A7F13u;
  ASSERT_TRUE(shrinkAreaAverage(src, dst, 733, 493, 733));
  for (int i = 0; i < 733 * 493; i += 97) ASSERT_EQ(dst[i], 0x2A7F13u) << i;
  // No enlargement, and no reduction beyond 8 times.
  EXPECT_FALSE(shrinkAreaAverage(src, dst, 1100, 740, 1100));
  EXPECT_FALSE(shrinkAreaAverage(src, dst, 100, 60, 100));
  EXPECT_FALSE(shrinkAreaAverage(src, dst, 0, 0, 1));
}

}  // namespace

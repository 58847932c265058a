// The real text rasteriser: the five fonts at their sizes and weights,
// alignment and vertical centring, the colour, and clipping to the
// rectangle and the surface. Built only where the rasteriser exists.
#if defined(FELTWICK_HAVE_TEXT)

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/game.h"
#include "platform/text/text.h"
#include "test_support.h"

namespace {

constexpr int kPixels = test_support::GuardedSurface::kPixels;
constexpr uint32_t kGround = 0x102030;

// A surface of the ground colour, guards included.
struct Canvas : test_support::GuardedSurface {
  Canvas() : GuardedSurface(kGround, kGround) {}
  // Bounding box of the pixels that differ from the ground (strongly, when
  // strong is set: more than half way to white in the green channel).
  bool ink(int* x0, int* y0, int* x1, int* y1, bool strong = false) {
    *x0 = kTableW, *y0 = kTableH, *x1 = -1, *y1 = -1;
    for (int y = 0; y < kTableH; ++y)
      for (int x = 0; x < kTableW; ++x) {
        uint32_t v = at(x, y);
        if (v == kGround) continue;
        if (strong && ((v >> 8) & 0xFFu) < 0x90u) continue;
        *x0 = std::min(*x0, x), *y0 = std::min(*y0, y);
        *x1 = std::max(*x1, x), *y1 = std::max(*y1, y);
      }
    return *x1 >= 0;
  }
  // Total coverage of white ink, in pixels.
  float coverage() {
    float sum = 0.0f;
    for (int i = 0; i < kPixels; ++i) sum += static_cast<float>(((px()[i] >> 8) & 0xFFu) - 0x20u) / 223.0f;
    return sum;
  }
};

struct RenderText : ::testing::Test {
  static void SetUpTestSuite() { ASSERT_TRUE(textOpenFonts()); }
};

TEST_F(RenderText, FontsHaveTheirEmHeightsAndWeights) {
  const int em[5] = {14, 19, 32, 70, 44};
  float density[5];
  for (int font = 0; font < 5; ++font) {
    Canvas c;
    textDraw(c.px(), 100, 100, 600, 300, 0, font, 0xFFFFFF, "H", 8);
    int x0, y0, x1, y1;
    ASSERT_TRUE(c.ink(&x0, &y0, &x1, &y1, true)) << font;
    // The capital's height is 0.727 em in this face (Inter).
    EXPECT_NEAR(y1 - y0 + 1, 0.727f * em[font], 1.01f) << "font " << font;
    density[font] = c.coverage() / static_cast<float>(em[font] * em[font]);
  }
  // Regular, semibold, then bold: heavier strokes for the same em.
  EXPECT_LT(density[0], density[1]);
  EXPECT_LT(density[1], density[2]);
  EXPECT_NEAR(density[2], density[3], 0.1f * density[2]);
  EXPECT_NEAR(density[2], density[4], 0.1f * density[2]);
}

TEST_F(RenderText, AlignmentAndVerticalCentring) {
  struct Case {
    int align;
  } cases[] = {{0}, {1}, {2}, {7}};
  for (const Case& k : cases) {
    Canvas c;
    textDraw(c.px(), 100, 100, 500, 180, k.align, 2, 0xFFFFFF, "HUH", 8);
    int x0, y0, x1, y1;
    ASSERT_TRUE(c.ink(&x0, &y0, &x1, &y1, true));
    SCOPED_TRACE(::testing::Message() << "align " << k.align);
    if (k.align == 0) {
      EXPECT_GE(x0, 100);
      EXPECT_LT(x0, 106);
    } else if (k.align == 1) {
      EXPECT_NEAR((x0 + x1 + 1) / 2.0f, 300.0f, 2.0f);
    } else {
      EXPECT_LE(x1, 499);
      EXPECT_GT(x1, 493);
    }
    EXPECT_NEAR((y0 + y1 + 1) / 2.0f, 140.0f, 2.5f);
  }
}

TEST_F(RenderText, SolidStrokesTakeTheColourExactly) {
  Canvas c;
  textDraw(c.px(), 100, 100, 600, 300, 1, 3, 0xFFE9A8, "FELTWICK", 8);
  int exact = 0, partial = 0;
  for (int i = 0; i < kPixels; ++i) {
    uint32_t v = c.px()[i];
    if (v == 0xFFE9A8u) ++exact;
    else if (v != kGround) ++partial;
  }
  EXPECT_GT(exact, 500);
  EXPECT_GT(partial, 100);  // antialiased edges
}

// The eight-pixel blend (where the processor has AVX2) leaves the plain
// loop's bits over any background, in every font and colour, with row ends
// of every length, at the surface's edges and its very last word.
TEST_F(RenderText, WideBlendMatchesThePlainOne) {
  Canvas noise;
  uint32_t seed = 5;
  for (int i = 0; i < kPixels; ++i) {
    seed = seed * 1664525u + 1013904223u;
    noise.px()[i] = (seed >> 8) & 0xFFFFFFu;
  }
  const char* lines[] = {"FRAME OVER", "Pot a red (1 point), then any colour", "i", "WWWW", "7"};
  Canvas wide = noise, plain = noise;
  int k = 0, blends = 0;
  for (int font = 0; font < 5; ++font) {
    for (const char* line : lines) {
      for (int place = 0; place < 4; ++place, ++k) {
        const int left = place == 3 ? 900 : 37 * k % 1000 - 20;
        const int top = place == 3 ? 690 : 53 * k % 720 - 10;
        const int right = place == 3 ? kTableW : left + 60 + 17 * k % 500;
        const int bottom = place == 3 ? kTableH : top + 20 + 7 * k % 70;
        const uint32_t colour = (2654435761u * static_cast<uint32_t>(k + 1)) & 0xFFFFFFu;
        const TextInk w =
            textDraw(wide.px(), left, top, right, bottom, place % 3, font, colour, line, 8);
        const TextInk p =
            textDraw(plain.px(), left, top, right, bottom, place % 3, font, colour, line, 1);
        // Each blended at the width it was handed, where the processor has it.
        if (p.lanes != 0) {
          ++blends;
          EXPECT_EQ(p.lanes, 1) << line;
          EXPECT_EQ(w.lanes, cpuRunsAvx2() ? 8 : 1) << line;
        }
      }
    }
  }
  EXPECT_GT(blends, 50);
  EXPECT_TRUE(wide.guardsIntact());
  EXPECT_EQ(test_support::differingPixels(wide, plain), 0u);
  EXPECT_FALSE(wide.words == noise.words);
}

TEST_F(RenderText, ClipsToTheRectangleAndTheSurface) {
  {
    Canvas c;
    textDraw(c.px(), 100, 100, 160, 112, 0, 1, 0xFFFFFF, "A line far wider than its box", 8);
    int x0, y0, x1, y1;
    ASSERT_TRUE(c.ink(&x0, &y0, &x1, &y1));
    EXPECT_GE(x0, 100);
    EXPECT_LE(x1, 159);
    EXPECT_GE(y0, 100);
    EXPECT_LE(y1, 111);
  }
  const int rects[][4] = {{-60, -20, 80, 30}, {1040, 720, 1200, 790}, {-5000, 300, -4000, 340}};
  for (const auto& r : rects) {
    Canvas c;
    for (int align = 0; align < 3; ++align)
      textDraw(c.px(), r[0], r[1], r[2], r[3], align, 3, 0xFFFFFF, "WWWW", 8);
    EXPECT_TRUE(c.guardsIntact()) << r[0] << "," << r[1];
  }
}

// A line a little too wide for its rectangle is narrowed to fit whole; one
// far too wide is narrowed by a quarter and the rest clipped.
TEST_F(RenderText, SlightlyTooWideLinesAreNarrowedToFit) {
  const char* line = "Hold left button or Space to charge power;";
  Canvas natural;
  textDraw(natural.px(), 0, 100, 1100, 130, 0, 1, 0xFFFFFF, line, 8);
  int x0, y0, x1, y1;
  ASSERT_TRUE(natural.ink(&x0, &y0, &x1, &y1));
  const int width = x1 + 1;
  for (int align = 0; align < 3; ++align) {
    Canvas c;
    const int fit = width * 9 / 10;
    textDraw(c.px(), 200, 100, 200 + fit, 130, align, 1, 0xFFFFFF, line, 8);
    ASSERT_TRUE(c.ink(&x0, &y0, &x1, &y1));
    EXPECT_GE(x0, 200);
    EXPECT_LE(x1, 200 + fit - 1);
    EXPECT_GE(x1, 200 + fit - 4) << "the end of the line is shown, not clipped";
    EXPECT_NEAR(c.coverage(), natural.coverage(), 0.12f * natural.coverage()) << "same ink";
  }
}

TEST_F(RenderText, NothingForEmptyTextOrAnUnknownFont) {
  Canvas c;
  textDraw(c.px(), 100, 100, 500, 180, 0, 1, 0xFFFFFF, "", 8);
  textDraw(c.px(), 100, 100, 500, 180, 0, 5, 0xFFFFFF, "five", 8);
  textDraw(c.px(), 100, 100, 500, 180, 0, -1, 0xFFFFFF, "minus one", 8);
  int x0, y0, x1, y1;
  EXPECT_FALSE(c.ink(&x0, &y0, &x1, &y1));
}

TEST_F(RenderText, RepeatedLinesDrawTheSame) {
  // Lines come from a cache after the first time; a full cache keeps working.
  Canvas a, b;
  textDraw(a.px(), 100, 100, 600, 140, 1, 1, 0xFFFFFF, "BREAK  15", 8);
  for (int i = 0; i < 600; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "line %d", i);
    textDraw(b.px(), 0, 0, 200, 30, 0, i % 5, 0xFFFFFF, line, 8);
  }
  std::fill(b.px(), b.px() + kPixels, kGround);
  textDraw(b.px(), 100, 100, 600, 140, 1, 1, 0xFFFFFF, "BREAK  15", 8);
  EXPECT_TRUE(a.words == b.words);
}

}  // namespace

#endif

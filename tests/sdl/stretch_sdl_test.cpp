// The window's own stretch gives SDL's linear stretch pixel for pixel, and
// restretching only what changed gives the whole stretch of the new frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/stretch/stretch.h"

namespace {

constexpr int kW = 1100, kH = 740;

std::vector<uint32_t> noise(uint32_t seed) {
  std::vector<uint32_t> p(kW * kH);
  for (uint32_t& v : p) {
    seed = seed * 1664525u + 1013904223u;
    v = seed >> 8;
  }
  // Flat stretches and hard edges as well as noise.
  for (int y = 200; y < 300; ++y)
    for (int x = 0; x < kW; ++x) p[y * kW + x] = x < 550 ? 0x0E241Cu : 0xFFE9A8u;
  return p;
}

std::vector<uint32_t> sdlStretch(std::vector<uint32_t>& src, int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(src.data(), kW, kH, 32, kW * 4,
                                                      SDL_PIXELFORMAT_RGB888);
  SDL_Surface* d = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  std::vector<uint32_t> out;
  if (s != nullptr && d != nullptr && SDL_SoftStretchLinear(s, nullptr, d, nullptr) == 0) {
    for (int y = 0; y < h; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(d->pixels) +
                                                          y * d->pitch);
      out.insert(out.end(), row, row + w);
    }
  }
  SDL_FreeSurface(s);
  SDL_FreeSurface(d);
  return out;
}

// Pixels of w x h images a and b that differ, each inside one of rects.
::testing::AssertionResult changesCovered(const std::vector<uint32_t>& a,
                                          const std::vector<uint32_t>& b, int w, int h,
                                          const std::vector<stretch::Rect>& rects) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (a[y * w + x] == b[y * w + x]) continue;
      bool inside = false;
      for (const stretch::Rect& r : rects) {
        inside = inside || (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h);
      }
      if (!inside) return ::testing::AssertionFailure() << "(" << x << ", " << y << ") not sent";
    }
  }
  return ::testing::AssertionSuccess();
}

long area(const std::vector<stretch::Rect>& rects) {
  long n = 0;
  for (const stretch::Rect& r : rects) n += static_cast<long>(r.w) * r.h;
  return n;
}

// The whole frame stretched, then a frame in which a few small patches
// changed (at the edges and corners too): both give SDL's own stretch, with
// the wide instructions and without, and the second writes and sends only
// the pixels next to the patches.
TEST(WindowStretch, SameAsSdlAndChangedBlocksOnly) {
  const int sizes[][2] = {{1486, 1000}, {2200, 1480}, {1101, 740}, {1650, 1110}, {1200, 741},
                          {3300, 2220}, {2047, 999}, {1600, 1000}};
  struct Patch {
    int x, y, w, h;
  };
  const Patch patches[] = {{0, 0, 3, 1}, {500, 377, 40, 2}, {1090, 739, 10, 1}, {31, 100, 2, 60}};
  for (LaneWidth lanes : {LaneWidth::Eight, LaneWidth::Four, LaneWidth::Plain}) {
    // The widest the stretch has is four lanes, where the build has SSE2.
#if defined(__SSE2__)
    const LaneWidth runs = lanes == LaneWidth::Plain ? LaneWidth::Plain : LaneWidth::Four;
#else
    const LaneWidth runs = LaneWidth::Plain;
#endif
    LaneTally tally{};
    for (const auto& size : sizes) {
      const int w = size[0], h = size[1];
      SCOPED_TRACE(testing::Message() << w << " x " << h << ", lanes " << static_cast<int>(lanes));
      std::vector<uint32_t> src = noise(static_cast<uint32_t>(w));
      std::vector<uint32_t> shown(kW * kH, 0u);
      uint64_t blocks[kH];
      ASSERT_TRUE(stretch::markChangedBlocks(lanes, src.data(), shown.data(), kW, true, blocks));
      ASSERT_EQ(shown, src);
      const stretch::Plan plan = stretch::planStretch(w, h, lanes);
      std::vector<uint32_t> mine(static_cast<size_t>(w) * h, 0xDEADu);
      std::vector<stretch::Rect> rects;
      stretch::stretchChangedBlocks(shown.data(), blocks, plan, mine.data(), w, &rects, &tally);
      const std::vector<uint32_t> before = sdlStretch(src, w, h);
      ASSERT_EQ(mine, before);
      EXPECT_EQ(area(rects), static_cast<long>(w) * h);

      for (const Patch& p : patches) {
        for (int y = p.y; y < p.y + p.h; ++y)
          for (int x = p.x; x < p.x + p.w; ++x) src[y * kW + x] ^= 0x804020u;
      }
      ASSERT_TRUE(stretch::markChangedBlocks(lanes, src.data(), shown.data(), kW, false, blocks,
                                             nullptr, &tally));
      ASSERT_EQ(shown, src) << "the copy follows the frame";
      stretch::stretchChangedBlocks(shown.data(), blocks, plan, mine.data(), w, &rects, &tally);
      const std::vector<uint32_t> after = sdlStretch(src, w, h);
      ASSERT_EQ(mine, after);
      EXPECT_TRUE(changesCovered(before, after, w, h, rects));
      EXPECT_LT(area(rects), static_cast<long>(w) * h / 20) << "only what is next to the patches";
    }
    // The width asked for is the one that ran, compares and blends alike.
    EXPECT_EQ(tally.eight, 0u) << static_cast<int>(lanes) << " lanes";
    EXPECT_EQ(tally.four > 0, runs == LaneWidth::Four) << static_cast<int>(lanes) << " lanes";
    EXPECT_EQ(tally.plain > 0, runs == LaneWidth::Plain) << static_cast<int>(lanes) << " lanes";
  }
}

// A 1:1 copy: the changed blocks are copied and sent, nothing else, and an
// unchanged frame sends nothing.
TEST(WindowStretch, OneToOneSendsTheChangedBlocks) {
  std::vector<uint32_t> frame = noise(3);
  std::vector<uint32_t> shown(static_cast<size_t>(kW + 6) * kH, 0u);  // a wider pitch
  uint64_t blocks[kH];
  auto mark = [&](bool full) {
    return stretch::markChangedBlocks(LaneWidth::Four, frame.data(), shown.data(), kW + 6, full,
                                      blocks);
  };
  ASSERT_TRUE(mark(true));
  EXPECT_FALSE(mark(false));
  frame[5 * kW + 1099] ^= 1u;
  frame[600 * kW + 64] ^= 1u;
  ASSERT_TRUE(mark(false));
  for (int y = 0; y < kH; ++y) {
    ASSERT_TRUE(std::equal(frame.begin() + y * kW, frame.begin() + (y + 1) * kW,
                           shown.begin() + y * (kW + 6)))
        << "row " << y;
  }
  std::vector<stretch::Rect> rects;
  stretch::changedBlockRects(blocks, &rects);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0].x, 1088);  // the last, short block
  EXPECT_EQ(rects[0].w, 12);
  EXPECT_EQ(rects[0].y, 0);
  EXPECT_EQ(rects[1].x, 64);
  EXPECT_EQ(rects[1].w, 32);
  EXPECT_EQ(rects[1].y, 592);
  EXPECT_EQ(rects[1].h, stretch::kBandRows);
}

// Joined, the rectangles still cover every marked block, and as few as the
// shape allows are left: a tall strip is one, patches far apart stay apart,
// a shape that fills most of its box is that box.
TEST(WindowStretch, JoinedRectanglesCoverTheBlocksInFewCalls) {
  struct Case {
    const char* what;
    int x0, y0, x1, y1;  // marked blocks [x0, x1) of rows [y0, y1)
    int x2, y2, x3, y3;  // and a second patch (empty when x3 <= x2)
    size_t rects;
  } cases[] = {
      {"nothing", 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"a tall strip", 3, 10, 5, 700, 0, 0, 0, 0, 1},
      {"two patches far apart", 0, 0, 2, 20, 30, 600, 34, 740, 2},
      {"an L filling most of its box", 2, 100, 20, 300, 2, 300, 6, 340, 1},
      {"the whole frame", 0, 0, stretch::kBlocksPerRow, kH, 0, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint64_t blocks[kH] = {};
    for (int y = 0; y < kH; ++y) {
      for (int b = 0; b < stretch::kBlocksPerRow; ++b) {
        const bool first = y >= c.y0 && y < c.y1 && b >= c.x0 && b < c.x1;
        const bool second = y >= c.y2 && y < c.y3 && b >= c.x2 && b < c.x3;
        if (first || second) blocks[y] |= 1ull << b;
      }
    }
    std::vector<stretch::Rect> rects;
    stretch::changedBlockRects(blocks, &rects);
    const size_t before = rects.size();
    stretch::joinRects(&rects);
    EXPECT_EQ(rects.size(), c.rects);
    EXPECT_LE(rects.size(), before);
    for (int y = 0; y < kH; ++y) {
      for (int b = 0; b < stretch::kBlocksPerRow; ++b) {
        if ((blocks[y] >> b & 1u) == 0) continue;
        const int x = b * stretch::kBlockW;
        bool inside = false;
        for (const stretch::Rect& r : rects) {
          inside = inside || (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h);
        }
        ASSERT_TRUE(inside) << "block " << b << " of row " << y;
      }
    }
    for (const stretch::Rect& r : rects) {
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= kW && r.y + r.h <= kH);
    }
  }
}

}  // namespace

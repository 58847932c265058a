// The window's own row-by-row stretch gives SDL's linear stretch pixel for
// pixel, and restretching only the changed rows gives the whole stretch of
// the new frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/sdl_backend.h"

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

TEST(WindowStretch, SameAsSdlAndChangedRowsOnly) {
  const int sizes[][2] = {{1486, 1000}, {2200, 1480}, {1101, 740}, {1650, 1110}, {1200, 741},
                          {3300, 2220}, {2047, 999}};
  for (const auto& size : sizes) {
    const int w = size[0], h = size[1];
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    std::vector<uint32_t> src = noise(static_cast<uint32_t>(w));
    const sdl::StretchPlan plan = sdl::planStretch(w, h);
    std::vector<uint32_t> mine(static_cast<size_t>(w) * h, 0xDEADu);
    bool changed[kH];
    for (int y = 0; y < kH; ++y) changed[y] = true;
    SDL_Rect spans[8];
    EXPECT_EQ(sdl::stretchChangedRows(src.data(), changed, plan, mine.data(), w, spans, 8), 1);
    EXPECT_EQ(spans[0].h, h);
    ASSERT_EQ(mine, sdlStretch(src, w, h));

    // Rows 0, 377 and 739 change: only the rows made from them are written.
    for (int y = 0; y < kH; ++y) changed[y] = y == 0 || y == 377 || y == kH - 1;
    for (int x = 0; x < kW; ++x) {
      src[x] ^= 0x00FF00u;
      src[377 * kW + x] ^= 0xFF0000u;
      src[(kH - 1) * kW + x] ^= 0x0000FFu;
    }
    const int n = sdl::stretchChangedRows(src.data(), changed, plan, mine.data(), w, spans, 8);
    EXPECT_EQ(n, 3);
    int rows = 0;
    for (int i = 0; i < n; ++i) rows += spans[i].h;
    EXPECT_LE(rows, 3 * (h / kH + 2)) << "only rows next to the changed ones";
    EXPECT_EQ(mine, sdlStretch(src, w, h));
  }
}

TEST(WindowStretch, ManyRunsFoldIntoTheLastSpan) {
  std::vector<uint32_t> src = noise(7);
  const sdl::StretchPlan plan = sdl::planStretch(2200, 1480);
  std::vector<uint32_t> out(2200 * 1480);
  bool changed[kH];
  for (int y = 0; y < kH; ++y) changed[y] = y % 10 == 0;
  SDL_Rect spans[4];
  ASSERT_EQ(sdl::stretchChangedRows(src.data(), changed, plan, out.data(), 2200, spans, 4), 4);
  EXPECT_GE(spans[3].y + spans[3].h, 2 * 730) << "the last span reaches the last changed row";
}

}  // namespace

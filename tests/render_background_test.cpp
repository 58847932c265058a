// The painted table: the pixels the layout names, and the same bits on
// every paint.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/game.h"
#include "render/render.h"
#include "test_support.h"

namespace {

using test_support::blendRef;

int red(uint32_t v) { return static_cast<int>((v >> 16) & 0xFFu); }
int green(uint32_t v) { return static_cast<int>((v >> 8) & 0xFFu); }
int blue(uint32_t v) { return static_cast<int>(v & 0xFFu); }

// The cloth texture's noise at a pixel, from its definition.
int clothNoise(int x, int y) {
  uint32_t k = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  uint32_t h = k ^ (k >> 13);
  h *= 1274126177u;
  h ^= h >> 16;
  return static_cast<int>(h & 3u) - 1;
}

struct RenderBackground : ::testing::Test {
  static void SetUpTestSuite() { paintBackgrounds(video.backgrounds); }
  static uint32_t at(int x, int y) { return video.backgrounds.table[y * kTableW + x]; }
};

TEST_F(RenderBackground, VignetteAndTheRoundedFrameCorner) {
  EXPECT_EQ(at(0, 0), pack(15, 17, 25));
  EXPECT_EQ(at(1099, 739), pack(15, 17, 25));
  // The frame's outer corner pixels lie outside the rounding.
  EXPECT_EQ(at(54, 104), pack(18, 20, 30));
  EXPECT_EQ(at(55, 105), pack(18, 20, 30));
  // (70, 120) is plain wood: red over green over blue.
  uint32_t wood = at(70, 120);
  EXPECT_GT(red(wood) - green(wood), 30);
  EXPECT_GT(green(wood) - blue(wood), 15);
  // (58, 108) is on the rounded edge: part wood, part vignette.
  uint32_t edge = at(58, 108);
  EXPECT_GT(red(edge), 18);
  EXPECT_LT(red(edge), red(wood));
}

TEST_F(RenderBackground, CushionsAndTheirOutlines) {
  EXPECT_EQ(at(1000, 375), pack(25, 114, 64));  // the nose column the cloth leaves
  EXPECT_EQ(at(400, 600), pack(25, 114, 64));
  EXPECT_EQ(at(75, 375), pack(11, 71, 39));
  EXPECT_EQ(at(74, 375), blendRef(pack(11, 70, 38), 6, 40, 22, 0.9f));
}

TEST_F(RenderBackground, ClothLightNoiseAndEdgeShadow) {
  struct Case {
    int x, y;
    int r, g, b;  // the cloth before noise
    float shadow; // edge tint, 0 for none
  } cases[] = {
      {600, 375, 35, 149, 83, 0.0f},
      {300, 150, 23, 115, 63, 0.28f},
      {300, 151, 23, 115, 64, 0.21f},
      {300, 153, 23, 116, 64, 0.07f},
      {300, 154, 23, 116, 64, 0.0f},
      {100, 375, 26, 123, 68, 0.28f},
      {999, 375, 26, 123, 68, 0.28f},
  };
  for (const Case& c : cases) {
    int n = clothNoise(c.x, c.y);
    uint32_t want = pack(c.r + n, c.g + n, c.b + n);
    if (c.shadow > 0.0f) want = blendRef(want, 0, 30, 15, c.shadow);
    EXPECT_EQ(at(c.x, c.y), want) << c.x << "," << c.y;
  }
  // The texture takes all four noise values along a stretch of row where
  // the light leaves green at 149.
  int seen[4] = {0, 0, 0, 0};
  for (int x = 560; x <= 600; ++x) {
    int n = green(at(x, 375)) - 149;
    ASSERT_GE(n, -1) << x;
    ASSERT_LE(n, 2) << x;
    ++seen[n + 1];
  }
  for (int v : seen) EXPECT_GT(v, 3);
}

TEST_F(RenderBackground, PocketHolesWellsAndBrassRings) {
  const uint32_t hole = pack(2, 2, 3);
  const uint32_t well = pack(14, 10, 8);
  const uint32_t brass = blendRef(pack(24, 14, 8), 196, 154, 62, 0.9f);
  struct Case {
    const char* name;
    int x, y;
    uint32_t want;
  } cases[] = {
      // Corner pockets: hole of radius 18, ring at 26.
      {"corner hole edge", 98, 164, hole},
      {"corner well", 98, 168, well},
      {"corner ring", 98, 173, brass},
      {"corner ring, bottom right", 1002, 602 - 26, brass},
      // Middle pockets: hole of radius 15, ring at 23.
      {"middle hole", 550, 161, hole},
      {"middle well", 550, 164, well},
      {"middle ring", 550, 170, brass},
      {"middle ring, bottom", 550, 602 - 23, brass},
  };
  for (const Case& c : cases) EXPECT_EQ(at(c.x, c.y), c.want) << c.name;
}

TEST_F(RenderBackground, MarkingsShowOnTheCloth) {
  struct Case {
    const char* name;
    int x, y;       // on the marking
    int nx, ny;     // plain cloth nearby
  } cases[] = {
      {"baulk line", 285, 200, 292, 200},
      {"D at its far point", 212, 375, 220, 375},
      {"yellow spot", 285, 448, 280, 440},
      {"black spot", 918, 375, 925, 370},
  };
  for (const Case& c : cases)
    EXPECT_GT(red(at(c.x, c.y)), red(at(c.nx, c.ny)) + 40) << c.name;
  // The D lies on the baulk side only.
  EXPECT_LT(red(at(359, 375)), 60);
  // Sight markers on the rails.
  for (int x : {212, 325, 437, 662, 775, 887}) {
    EXPECT_GT(red(at(x, 114)), 200) << x;
    EXPECT_GT(red(at(x, 636)), 200) << x;
  }
  for (int y : {262, 375, 487}) {
    EXPECT_GT(red(at(64, y)), 200) << y;
    EXPECT_GT(red(at(1036, y)), 200) << y;
  }
}

TEST_F(RenderBackground, RepaintsAreBitIdentical) {
  std::vector<uint32_t> first(video.backgrounds.table, video.backgrounds.table + kTableW * kTableH);
  std::memset(video.backgrounds.table, 0x5A, sizeof video.backgrounds.table);
  paintBackgrounds(video.backgrounds);
  EXPECT_EQ(std::memcmp(first.data(), video.backgrounds.table, sizeof video.backgrounds.table), 0);
  // The digest pins the painting across builds and optimisation levels.
  uint64_t h = 1469598103934665603ull;
  for (uint32_t v : first) {
    for (int k = 0; k < 4; ++k) {
      h ^= (v >> (8 * k)) & 0xFFu;
      h *= 1099511628211ull;
    }
  }
  EXPECT_EQ(h, 5445496591068584051ull);
  for (uint32_t v : first) ASSERT_EQ(v >> 24, 0u);
}

}  // namespace

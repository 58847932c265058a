// The Win32 backend itself, on Windows (or Wine): the window and its DIB
// section, text through GDI into the back buffer, and the wave-out voices
// with or without a sound device.
#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/game.h"
#include "audio/sound.h"
#include "platform/platform.h"
#include "platform/win32/win32_backend.h"

namespace {

struct Win32Window : ::testing::Test {
  static void SetUpTestSuite() {
    ASSERT_TRUE(platformCreateWindow("Feltwick", kTableW, kTableH, nullptr, nullptr, 0));
  }
};

TEST_F(Win32Window, ClientAreaAndBackBufferAreTheTableSize) {
  int w = 0;
  int h = 0;
  platformClientSize(&w, &h);
  EXPECT_EQ(w, kTableW);
  EXPECT_EQ(h, kTableH);
  const uint32_t* bits = platformBackBufferMemory();
  ASSERT_NE(bits, nullptr);
  // Black at creation, and the whole buffer is writable memory.
  for (int i = 0; i < kTableW * kTableH; ++i) ASSERT_EQ(bits[i], 0u) << i;
}

struct Box {
  int minX = kTableW, maxX = -1, minY = kTableH, maxY = -1;
  int count = 0;
};

// Where pixels differ from black, and whether any got a non-zero top byte.
Box inked(const uint32_t* pixels, bool* topByte) {
  Box b;
  *topByte = false;
  for (int y = 0; y < kTableH; ++y) {
    for (int x = 0; x < kTableW; ++x) {
      const uint32_t p = pixels[y * kTableW + x];
      if (p == 0u) continue;
      *topByte = *topByte || (p >> 24) != 0u;
      ++b.count;
      b.minX = x < b.minX ? x : b.minX;
      b.maxX = x > b.maxX ? x : b.maxX;
      b.minY = y < b.minY ? y : b.minY;
      b.maxY = y > b.maxY ? y : b.maxY;
    }
  }
  return b;
}

// One line in each alignment: the ink stays inside the rectangle, on the
// side asked for, around its middle row; the same pixels land in the
// section and in a buffer of the game's own.
TEST_F(Win32Window, TextIsDrawnInsideItsRectangleWithItsAlignment) {
  constexpr int kLeft = 200, kTop = 300, kRight = 700, kBottom = 360;
  uint32_t* bits = platformBackBufferMemory();
  ASSERT_NE(bits, nullptr);
  std::vector<uint32_t> own(kTableW * kTableH, 0u);
  for (int align = 0; align < 3; ++align) {
    std::fill(bits, bits + kTableW * kTableH, 0u);
    platformDrawText(bits, kLeft, kTop, kRight, kBottom, align, 2, 0xFFE0A0u, "Feltwick 147");
    bool topByte = false;
    const Box b = inked(bits, &topByte);
    ASSERT_GT(b.count, 100) << "no text drawn, align " << align;
    EXPECT_FALSE(topByte) << "align " << align;
    EXPECT_GE(b.minX, kLeft);
    EXPECT_LT(b.maxX, kRight);
    EXPECT_GE(b.minY, kTop);
    EXPECT_LT(b.maxY, kBottom);
    const int mid = (kTop + kBottom) / 2;
    EXPECT_LE(b.minY, mid);
    EXPECT_GE(b.maxY, mid - 8);
    const int gapLeft = b.minX - kLeft;
    const int gapRight = kRight - 1 - b.maxX;
    const int gapOnSide[3] = {gapLeft, gapLeft - gapRight, gapRight};
    EXPECT_LT(std::abs(gapOnSide[align]), 6) << "align " << align << ": gaps " << gapLeft << ", "
                                              << gapRight;

    std::fill(own.begin(), own.end(), 0u);
    platformDrawText(own.data(), kLeft, kTop, kRight, kBottom, align, 2, 0xFFE0A0u, "Feltwick 147");
    EXPECT_TRUE(std::equal(own.begin(), own.end(), bits)) << "align " << align;
  }
}

// Text over a picture keeps the picture outside the glyphs, also where the
// rectangle runs off the buffer.
TEST_F(Win32Window, TextLeavesTheRestOfTheBufferAlone) {
  std::vector<uint32_t> own(kTableW * kTableH);
  for (size_t i = 0; i < own.size(); ++i) own[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFFu;
  const std::vector<uint32_t> before = own;
  platformDrawText(own.data(), 1000, 700, 1200, 760, 0, 4, 0xFFFFFFu, "WWWWWW");
  int changedInside = 0;
  for (int y = 0; y < kTableH; ++y) {
    for (int x = 0; x < kTableW; ++x) {
      const size_t i = static_cast<size_t>(y) * kTableW + x;
      if (own[i] == before[i]) continue;
      ASSERT_TRUE(x >= 1000 && y >= 700) << x << "," << y;
      ++changedInside;
    }
  }
  EXPECT_GT(changedInside, 0);
}

// With no device nothing opens and every call on the voices is harmless;
// with one, a short buffer plays to its done flag and the voice is reused.
TEST(Win32Voices, PlayWhereADeviceExistsAndStaySilentWhereNone) {
  static int16_t samples[2205];
  for (int i = 0; i < 2205; ++i) samples[i] = static_cast<int16_t>((i % 50) * 100 - 2500);
  if (waveOutGetNumDevs() == 0) {
    for (int v = 0; v < kVoiceCount; ++v) {
      EXPECT_FALSE(platformVoiceOpen(v)) << v;
      platformVoiceStart(v, samples, 2205);
      EXPECT_TRUE(platformVoiceDone(v));
      platformVoiceRelease(v);
      platformVoiceReset(v);
      platformVoiceClose(v);
    }
    // The game's own round: open, a sound, shut-down; nothing is used.
    resetGlobals();
    openVoices();
    playSound(samples, 2205);
    for (const Voice& voice : voices) {
      EXPECT_FALSE(voice.open);
      EXPECT_FALSE(voice.used);
    }
    closeVoices();
    return;
  }
  ASSERT_TRUE(platformVoiceOpen(0));
  for (int round = 0; round < 2; ++round) {
    platformVoiceStart(0, samples, 2205);  // 0.1 s
    const DWORD start = GetTickCount();
    while (!platformVoiceDone(0) && GetTickCount() - start < 5000) Sleep(5);
    EXPECT_TRUE(platformVoiceDone(0)) << "round " << round;
    platformVoiceRelease(0);
  }
  platformVoiceReset(0);
  platformVoiceClose(0);
}

}  // namespace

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

int16_t* testTone() {
  static int16_t samples[2205];  // 0.1 s
  for (int i = 0; i < 2205; ++i) samples[i] = static_cast<int16_t>((i % 50) * 100 - 2500);
  return samples;
}

// With no device nothing opens and every call on the voices is harmless,
// through the game's own round of opening, a sound and the shut-down.
TEST(Win32Voices, StaySilentWithoutADevice) {
  if (waveOutGetNumDevs() != 0) GTEST_SKIP() << "this machine has a sound device";
  int16_t* samples = testTone();
  for (int v = 0; v < kVoiceCount; ++v) {
    EXPECT_FALSE(platformVoiceOpen(v)) << v;
    platformVoiceStart(v, samples, 2205);
    EXPECT_TRUE(platformVoiceDone(v));
    platformVoiceRelease(v);
    platformVoiceReset(v);
    platformVoiceClose(v);
  }
  resetGlobals();
  openVoices();
  playSound(app.view, samples, 2205);
  for (const Voice& voice : voices) {
    EXPECT_FALSE(voice.open);
    EXPECT_FALSE(voice.used);
  }
  closeVoices();
}

// With a device all eight voices open and play at once; each buffer
// reaches its done flag and the voice plays again after its release; a
// reset stops a long buffer at once.
TEST(Win32Voices, EightVoicesPlayToTheirEndAndAgain) {
  if (waveOutGetNumDevs() == 0) GTEST_SKIP() << "no sound device";
  int16_t* samples = testTone();
  for (int v = 0; v < kVoiceCount; ++v) ASSERT_TRUE(platformVoiceOpen(v)) << v;
  for (int round = 0; round < 2; ++round) {
    for (int v = 0; v < kVoiceCount; ++v) platformVoiceStart(v, samples, 2205);
    const DWORD start = GetTickCount();
    for (int v = 0; v < kVoiceCount; ++v) {
      while (!platformVoiceDone(v) && GetTickCount() - start < 10000) Sleep(2);
      EXPECT_TRUE(platformVoiceDone(v)) << "voice " << v << ", round " << round;
    }
    for (int v = 0; v < kVoiceCount; ++v) platformVoiceRelease(v);
  }
  static int16_t longTone[22050 * 20];  // 20 s
  platformVoiceStart(0, longTone, 22050 * 20);
  EXPECT_FALSE(platformVoiceDone(0));
  platformVoiceReset(0);
  EXPECT_TRUE(platformVoiceDone(0)) << "a reset returns the buffer";
  for (int v = 0; v < kVoiceCount; ++v) {
    platformVoiceRelease(v);
    platformVoiceClose(v);
    EXPECT_TRUE(platformVoiceDone(v));
  }
}

}  // namespace

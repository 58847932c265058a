// The Win32 backend itself, on Windows (or Wine): the window at its
// monitor's scale with its smallest size, full screen and back, the DIB
// section, text by the game's own rasteriser into the back buffer, and the
// wave-out voices with or without a sound device.
#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/game.h"
#include "audio/sound.h"
#include "render/render.h"
#include "platform/platform.h"
#include "platform/text/text.h"
#include "platform/win32/win32_backend.h"

namespace {

struct Win32Window : ::testing::Test {
  static void SetUpTestSuite() {
    ASSERT_TRUE(platformCreateWindow("Feltwick", kTableW, kTableH, nullptr, nullptr, 0));
  }
};

RECT clientRect() {
  RECT r{};
  GetClientRect(win32::window(), &r);
  return r;
}

RECT windowRect() {
  RECT r{};
  GetWindowRect(win32::window(), &r);
  return r;
}

::testing::AssertionResult sameRect(const RECT& a, const RECT& b) {
  if (a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << a.left << ", " << a.top << ")-(" << a.right
                                       << ", " << a.bottom << ") against (" << b.left << ", "
                                       << b.top << ")-(" << b.right << ", " << b.bottom << ")";
}

void placeWindow(const RECT& r) {
  SetWindowPos(win32::window(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT workArea() {
  MONITORINFO m{};
  m.cbSize = sizeof m;
  GetMonitorInfoA(MonitorFromWindow(win32::window(), MONITOR_DEFAULTTOPRIMARY), &m);
  return m.rcWork;
}

// At 96 dpi the table's size; at more, that size times the scale, or as
// much of it as the monitor's work area holds, in proportion.
TEST_F(Win32Window, ClientAreaFollowsTheScaleAndTheBackBufferIsTheTableSize) {
  int w = 0;
  int h = 0;
  platformClientSize(&w, &h);
  const UINT dpi = win32::windowDpi(win32::window());
  const int wantW = MulDiv(kTableW, static_cast<int>(dpi), 96);
  const int wantH = MulDiv(kTableH, static_cast<int>(dpi), 96);
  const RECT outer = windowRect();
  const RECT work = workArea();
  std::printf("%u dpi: client %d x %d, window %ld x %ld, work area %ld x %ld\n", dpi, w, h,
              outer.right - outer.left, outer.bottom - outer.top, work.right - work.left,
              work.bottom - work.top);
  EXPECT_GE(outer.left, work.left);
  EXPECT_GE(outer.top, work.top);
  EXPECT_LE(outer.right, work.right);
  EXPECT_LE(outer.bottom, work.bottom);
  if (w == wantW) {
    EXPECT_EQ(h, wantH);
  } else {
    // Clamped: one side as long as the work area allows, the aspect kept.
    EXPECT_LT(w, wantW);
    EXPECT_NEAR(static_cast<double>(w) * kTableH / kTableW, h, 1.0);
    EXPECT_TRUE(outer.right - outer.left >= work.right - work.left - 1 ||
                outer.bottom - outer.top >= work.bottom - work.top - 1);
  }
  const uint32_t* bits = platformBackBufferMemory();
  ASSERT_NE(bits, nullptr);
  // Black at creation, and the whole buffer is writable memory.
  for (int i = 0; i < kTableW * kTableH; ++i) ASSERT_EQ(bits[i], 0u) << i;
}

// Made as small as can be asked, the client area stays 550 x 370 scaled.
TEST_F(Win32Window, CannotBeMadeSmallerThanTheScaledMinimum) {
  const RECT before = windowRect();
  placeWindow(RECT{before.left, before.top, before.left + 120, before.top + 90});
  const RECT small = clientRect();
  const UINT dpi = win32::windowDpi(win32::window());
  EXPECT_EQ(small.right - small.left, MulDiv(550, static_cast<int>(dpi), 96));
  EXPECT_EQ(small.bottom - small.top, MulDiv(370, static_cast<int>(dpi), 96));
  placeWindow(before);
}

// A move to a monitor of another scale: the window takes the rectangle the
// system suggests.
TEST_F(Win32Window, AChangeOfScaleTakesTheSuggestedRectangle) {
  const RECT before = windowRect();
  RECT suggested{40, 30, 40 + 1400, 30 + 960};
  SendMessageA(win32::window(), 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(120, 120),
               reinterpret_cast<LPARAM>(&suggested));
  EXPECT_TRUE(sameRect(windowRect(), suggested));
  placeWindow(before);
}

// Full screen covers the monitor without a frame; the second toggle gives
// the window back where and as large as it was.
TEST_F(Win32Window, FullScreenAndBack) {
  HWND window = win32::window();
  ShowWindow(window, SW_SHOWNORMAL);
  const RECT before = windowRect();
  win32::toggleFullscreen();
  EXPECT_TRUE(win32::fullscreen());
  MONITORINFO m{};
  m.cbSize = sizeof m;
  GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &m);
  const RECT full = windowRect();
  const RECT client = clientRect();
  EXPECT_EQ(full.left, m.rcMonitor.left);
  EXPECT_EQ(full.top, m.rcMonitor.top);
  EXPECT_EQ(client.right, m.rcMonitor.right - m.rcMonitor.left) << "no frame";
  EXPECT_EQ(client.bottom, m.rcMonitor.bottom - m.rcMonitor.top) << "no frame";
  win32::toggleFullscreen();
  EXPECT_FALSE(win32::fullscreen());
  EXPECT_TRUE(sameRect(windowRect(), before));
  EXPECT_NE(GetWindowLongPtrA(window, GWL_STYLE) & WS_CAPTION, 0) << "the frame is back";
  ShowWindow(window, SW_HIDE);
}

// The keys and the wheel of a shot without holding, through the window
// procedure: PageUp and PageDown step the power, the wheel steps it by
// whole notches (two half notches make one), L switches the ball labels,
// and Enter strikes at the power set.
TEST_F(Win32Window, PowerKeysTheWheelLabelsAndEnter) {
  HWND window = win32::window();
  resetGlobals();
  app.view.inGame = true;
  game.state = Aiming;
  game.winner = -1;
  game.balls[kCueBall] = Ball{300.0f, 375.0f, 0.0f, 0.0f, 1, 0.0f, 0.0f};
  const LPARAM first = 1;  // a first press: bit 30 clear
  SendMessageA(window, WM_KEYDOWN, VK_PRIOR, first);
  SendMessageA(window, WM_KEYDOWN, VK_PRIOR, first | (1L << 30));  // held, it repeats
  SendMessageA(window, WM_KEYDOWN, VK_PRIOR, first);
  SendMessageA(window, WM_KEYDOWN, VK_NEXT, first);
  EXPECT_EQ(app.view.powerSteps, 2);
  SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA / 2), 0);
  EXPECT_EQ(app.view.powerSteps, 2) << "half a notch waits";
  SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA / 2), 0);
  SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, 2 * WHEEL_DELTA), 0);
  EXPECT_EQ(app.view.powerSteps, 5);
  SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  EXPECT_EQ(app.view.powerSteps, 4) << "towards the player steps down";
  SendMessageA(window, WM_KEYDOWN, 'L', first);
  EXPECT_EQ(app.view.ballLabels, 1);
  SendMessageA(window, WM_KEYDOWN, VK_RETURN, first);
  EXPECT_EQ(game.state, Rolling) << "Enter strikes at the power set";
  resetGlobals();
}

// A shot's code through Windows' own clipboard: copied, read back the
// same, and opened on a practice table, whose replay starts; R and U reach
// the game through the window procedure.
TEST_F(Win32Window, ShotCodesThroughTheClipboardAndTheShotKeys) {
  HWND window = win32::window();
  resetGlobals();
  startPractice();
  placeCueBall(game, 255.85f, 395.0f);
  strikeLive(0.7f);
  for (int k = 0; k < 60 * 40 && game.state == Rolling; ++k) updateGame(1.0f / 60.0f);
  ASSERT_NE(game.state, Rolling);
  char code[kShotCodeBufferSize];
  ASSERT_GT(lastShotCode(code), 0);
  copyShotCode();
  char back[1024];
  ASSERT_EQ(platformGetClipboardText(back, sizeof back), static_cast<int>(std::strlen(code)));
  EXPECT_STREQ(back, code);
  const Game after = game;
  const LPARAM first = 1;
  SendMessageA(window, WM_KEYDOWN, 'R', first);
  EXPECT_TRUE(app.replay.active) << "R replays";
  SendMessageA(window, WM_KEYDOWN, VK_ESCAPE, first);
  EXPECT_FALSE(app.replay.active) << "Esc ends it";
  SendMessageA(window, WM_KEYDOWN, 'U', first);
  EXPECT_EQ(game.state, Aiming) << "U retries";
  EXPECT_NE(std::memcmp(&game, &after, sizeof game), 0);
  returnToMenu();
  pasteShotCode();
  EXPECT_TRUE(app.replay.active);
  EXPECT_TRUE(isPractice(game));
  resetGlobals();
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

// The window's text is the game's own rasteriser's, nothing of the
// system's: in each alignment and font the same pixels as textDraw, in the
// section and in a buffer of the game's own, inside its rectangle.
TEST_F(Win32Window, TextIsTheGamesOwnRasterisersPixels) {
  constexpr int kLeft = 200, kTop = 300, kRight = 700, kBottom = 360;
  uint32_t* bits = platformBackBufferMemory();
  ASSERT_NE(bits, nullptr);
  std::vector<uint32_t> own(kTableW * kTableH, 0u), want(kTableW * kTableH, 0u);
  for (int font = 0; font < 5; ++font) {
    for (int align = 0; align < 3; ++align) {
      SCOPED_TRACE(::testing::Message() << "font " << font << ", align " << align);
      std::fill(bits, bits + kTableW * kTableH, 0u);
      platformDrawText(bits, kLeft, kTop, kRight, kBottom, align, font, 0xFFE0A0u, "Feltwick 147",
                       8);
      bool topByte = false;
      const Box b = inked(bits, &topByte);
      ASSERT_GT(b.count, 20);
      EXPECT_FALSE(topByte);
      EXPECT_GE(b.minX, kLeft);
      EXPECT_LT(b.maxX, kRight);
      EXPECT_GE(b.minY, kTop);
      EXPECT_LT(b.maxY, kBottom);
      std::fill(want.begin(), want.end(), 0u);
      textDraw(want.data(), kLeft, kTop, kRight, kBottom, align, font, 0xFFE0A0u, "Feltwick 147",
               8);
      EXPECT_TRUE(std::equal(want.begin(), want.end(), bits));
      std::fill(own.begin(), own.end(), 0u);
      platformDrawText(own.data(), kLeft, kTop, kRight, kBottom, align, font, 0xFFE0A0u,
                       "Feltwick 147", 8);
      EXPECT_TRUE(std::equal(own.begin(), own.end(), want.begin()));
    }
  }
}

// Text over a picture keeps the picture outside the glyphs, also where the
// rectangle runs off the buffer.
TEST_F(Win32Window, TextLeavesTheRestOfTheBufferAlone) {
  std::vector<uint32_t> own(kTableW * kTableH);
  for (size_t i = 0; i < own.size(); ++i) own[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFFu;
  const std::vector<uint32_t> before = own;
  platformDrawText(own.data(), 1000, 700, 1200, 760, 0, 4, 0xFFFFFFu, "WWWWWW", 8);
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
  openVoices(app.sound);
  playSound(app.sound, app.view, samples, 2205);
  for (const Voice& voice : app.sound.voices) {
    EXPECT_FALSE(voice.open);
    EXPECT_FALSE(voice.used);
  }
  closeVoices(app.sound);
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

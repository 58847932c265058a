// The desktop window on SDL's dummy video driver, read back from its
// surface: what a client area a pixel or two off the table's size shows,
// absurd window sizes, a surface that cannot be had, expose floods, the
// present timer over long spans and the reasons given for a window that
// cannot be opened.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/input.h"
#include "platform/platform.h"
#include "platform/fit/fit.h"
#include "platform/sdl/sdl_backend.h"
#include "render/frame_parts.h"

namespace {

// A back buffer whose every pixel differs from black and from its
// neighbours, so a shifted or missing column shows.
void paintPattern() {
  for (int y = 0; y < kTableH; ++y) {
    for (int x = 0; x < kTableW; ++x) {
      video.canvas.pixels[y * kTableW + x] = 0x010101u + static_cast<uint32_t>((x * 7 + y * 13) % 250) * 0x10000u +
                                    static_cast<uint32_t>(x % 200) * 0x100u + static_cast<uint32_t>(y % 200);
    }
  }
  markDrawn(video.canvas, 0, 0, kTableW, kTableH);
}

uint32_t surfacePixel(SDL_Surface* s, int x, int y) {
  const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                      static_cast<size_t>(y) * s->pitch);
  return row[x] & 0x00FFFFFFu;
}

struct SdlWindowTest : ::testing::Test {
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (sdl::window() == nullptr) {
      ASSERT_TRUE(platformCreateWindow("Feltwick", kTableW, kTableH, nullptr, nullptr, 0));
      platformShowWindow();
    }
  }
  void SetUp() override {
    resetGlobals();
    ASSERT_NE(sdl::window(), nullptr);
  }
  static void resize(int w, int h) {
    SDL_SetWindowSize(sdl::window(), w, h);
    platformPumpEvents();
  }
  static SDL_Surface* surface() { return SDL_GetWindowSurface(sdl::window()); }
};

// The clipboard a shot's code goes through (Ctrl+C, Ctrl+V): what is put
// there comes back, cut to the room given and always terminated.
TEST_F(SdlWindowTest, TheClipboardGivesBackWhatWasPutThere) {
  ASSERT_TRUE(platformSetClipboardText("AQMAPwEBADMA"));
  char text[64];
  EXPECT_EQ(platformGetClipboardText(text, sizeof text), 12);
  EXPECT_STREQ(text, "AQMAPwEBADMA");
  char small[5];
  EXPECT_EQ(platformGetClipboardText(small, sizeof small), 4);
  EXPECT_STREQ(small, "AQMA");
}

// One spare column or row still gets the plain copy at (0, 0); from two on,
// the table is centred between black bars.
TEST_F(SdlWindowTest, APixelOrTwoBesideTheTable) {
  struct Case {
    int w, h;
    int imageX, imageY;  // where back-buffer pixel (0, 0) shows
  };
  const Case cases[] = {
      {1100, 740, 0, 0}, {1101, 740, 0, 0}, {1100, 741, 0, 0}, {1102, 740, 1, 0},
      {1100, 742, 0, 1}, {1103, 740, 1, 0}, {1104, 740, 2, 0},
  };
  paintPattern();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    resize(c.w, c.h);
    present();
    SDL_Surface* s = surface();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, c.w);
    ASSERT_EQ(s->h, c.h);
    for (int y = 0; y < kTableH; y += 37) {
      for (int x : {0, 1, 2, 550, kTableW - 2, kTableW - 1}) {
        ASSERT_EQ(surfacePixel(s, c.imageX + x, c.imageY + y), video.canvas.pixels[y * kTableW + x])
            << "back-buffer pixel " << x << ", " << y;
      }
    }
    for (int bar = 0; bar < c.imageX; ++bar) {
      EXPECT_EQ(surfacePixel(s, bar, 300), 0u) << "left bar";
      EXPECT_EQ(surfacePixel(s, c.w - 1 - bar, 300), 0u) << "right bar";
    }
    for (int bar = 0; bar < c.imageY; ++bar) {
      EXPECT_EQ(surfacePixel(s, 500, bar), 0u) << "top bar";
      EXPECT_EQ(surfacePixel(s, 500, c.h - 1 - bar), 0u) << "bottom bar";
    }
  }
}

// Windows far larger than any screen are shrunk to the largest size the
// game draws into, and the table is shown scaled there.
TEST_F(SdlWindowTest, AbsurdWindowsAreShrunkAndStillShowTheTable) {
  paintPattern();
  const int sizes[][2] = {{30000, 14000}, {30000, 30000}, {9000, 600}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]));
    resize(size[0], size[1]);
    const uint64_t before = sdl::presentStats().presents.load();
    present();
    EXPECT_EQ(sdl::presentStats().presents.load(), before + 1);
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl::window(), &w, &h);
    EXPECT_EQ(w, size[0] < sdl::kMaxClientW ? size[0] : sdl::kMaxClientW);
    EXPECT_EQ(h, size[1] < sdl::kMaxClientH ? size[1] : sdl::kMaxClientH);
    SDL_Surface* s = surface();
    ASSERT_NE(s, nullptr);
    EXPECT_LE(s->w, sdl::kMaxClientW);
    EXPECT_LE(s->h, sdl::kMaxClientH);
    // The centre of the image is the centre of the table.
    const int cx = static_cast<int>(app.viewOffsetX + app.viewScale * 550.0f);
    const int cy = static_cast<int>(app.viewOffsetY + app.viewScale * 370.0f);
    EXPECT_NE(surfacePixel(s, cx, cy), 0u);
  }
  resize(kTableW, kTableH);
}

// A surface that cannot be allocated is reported once and asked for again
// now and then, not at every frame; once memory is back the same window
// draws again, and so does a new size. The address-space limit that makes
// the allocation fail cannot be used beside the sanitizers' shadow memory.
// Each present is retried until its condition holds, within a deadline.
#if !defined(__SANITIZE_ADDRESS__)
// Room for small things, not for a 132 MB surface.
[[maybe_unused]] bool tightenAddressSpace(rlimit* saved) {
  long vmKb = 0;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f)) std::sscanf(line, "VmSize: %ld kB", &vmKb);
    std::fclose(f);
  }
  getrlimit(RLIMIT_AS, saved);
  rlimit tight = *saved;
  tight.rlim_cur = static_cast<rlim_t>(vmKb + 48 * 1024) * 1024;
  return setrlimit(RLIMIT_AS, &tight) == 0;
}
#endif

TEST_F(SdlWindowTest, AFailedSurfaceIsToldOnceAndRetriedNowAndThen) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "an address-space limit does not mix with AddressSanitizer";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto run = [] {
    rlimit saved{};
    if (!tightenAddressSpace(&saved)) std::exit(10);
    SDL_SetWindowSize(sdl::window(), sdl::kMaxClientW, sdl::kMaxClientH);
    platformPumpEvents();
    const uint64_t presents = sdl::presentStats().presents.load();
    const double start = platformSeconds();
    for (int frame = 0; frame < 5; ++frame) present();
    // Five frames come well within the pause between two tries.
    if (platformSeconds() - start < 0.2 && sdl::presentStats().surfaceFailures.load() != 1) std::exit(11);
    if (sdl::presentStats().presents.load() != presents) std::exit(12);
    // Tried again later, still in vain, and told no more.
    while (sdl::presentStats().surfaceFailures.load() < 2 && platformSeconds() - start < 4.0) present();
    if (sdl::presentStats().surfaceFailures.load() < 2) std::exit(13);
    setrlimit(RLIMIT_AS, &saved);
    // Memory back: the same window draws at the next try.
    const double back = platformSeconds();
    while (sdl::presentStats().presents.load() == presents && platformSeconds() - back < 4.0) present();
    if (sdl::presentStats().presents.load() != presents + 1) std::exit(14);
    const uint64_t failures = sdl::presentStats().surfaceFailures.load();
    SDL_SetWindowSize(sdl::window(), 1650, 1480);
    platformPumpEvents();
    present();
    if (sdl::presentStats().presents.load() != presents + 2) std::exit(15);
    if (sdl::presentStats().surfaceFailures.load() != failures) std::exit(16);
    std::exit(0);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0),
              "^Feltwick: nothing drawn at a 7680 x 4320 window: [^\n]+\n$");
#endif
}

// A window that can never be drawn into ends the game after a few seconds,
// saying so, with status 1: not a black window that takes keys blind.
TEST_F(SdlWindowTest, AWindowNeverDrawnIntoEndsTheGame) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "an address-space limit does not mix with AddressSanitizer";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto run = [] {
    rlimit saved{};
    if (!tightenAddressSpace(&saved)) std::exit(10);
    SDL_SetWindowSize(sdl::window(), sdl::kMaxClientW, sdl::kMaxClientH);
    platformPumpEvents();
    const double start = platformSeconds();
    while (platformSeconds() - start < 30.0) present();
    std::exit(0);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(1),
              "^Feltwick: nothing drawn at a 7680 x 4320 window: [^\n]+\n"
              "Feltwick: the window could not be drawn into for 5 s \\([^\n]+\\); the game ends\n$");
#endif
}

// Every expose in one batch of events shows the last frame once; after a
// resize in the batch, once more, so that the mouse behind it maps the way
// the new window shows the table.
TEST_F(SdlWindowTest, AnExposeFloodPresentsOnce) {
  auto exposes = [](int n) {
    for (int k = 0; k < n; ++k) {
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = SDL_WINDOWEVENT_EXPOSED;
      e.window.windowID = SDL_GetWindowID(sdl::window());
      ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
  };
  platformPumpEvents();
  const uint64_t before = sdl::presentStats().presents.load();
  exposes(2000);
  platformPumpEvents();
  EXPECT_EQ(sdl::presentStats().presents.load(), before + 1);

  exposes(300);
  SDL_SetWindowSize(sdl::window(), 1650, 1480);  // queues the size change
  exposes(300);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 750;  // over the row of Hard at scale 1.5
  move.motion.y = 830;
  ASSERT_EQ(SDL_PushEvent(&move), 1);
  platformPumpEvents();
  EXPECT_EQ(sdl::presentStats().presents.load(), before + 3);
  EXPECT_EQ(app.view.menuHover, 2);
  resize(kTableW, kTableH);
}

// Frames through a renderer, which scales them (SDL's software renderer
// stands in for a GPU here): 1:1 they are the back buffer exactly, a
// later change included; scaled, the bars are black and the image is in
// its place.
TEST_F(SdlWindowTest, ARendererShowsTheFramesItScales) {
  SDL_Renderer* renderer = SDL_CreateRenderer(sdl::window(), -1, SDL_RENDERER_SOFTWARE);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  ASSERT_TRUE(sdl::presentWithRenderer(renderer));
  auto readBack = [&](int w, int h) {
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, out.data(), w * 4), 0);
    for (uint32_t& p : out) p &= 0x00FFFFFFu;
    return out;
  };
  paintPattern();
  resize(kTableW, kTableH);
  present();
  EXPECT_TRUE(std::equal(video.canvas.pixels, video.canvas.pixels + kTableW * kTableH, readBack(kTableW, kTableH).begin()));
  for (int x = 0; x < kTableW; ++x) video.canvas.pixels[400 * kTableW + x] ^= 0x00FF00u;
  markDrawn(video.canvas, 0, 400, kTableW, 401);
  present();
  EXPECT_TRUE(std::equal(video.canvas.pixels, video.canvas.pixels + kTableW * kTableH, readBack(kTableW, kTableH).begin()))
      << "a changed row reaches the screen";

  resize(2200, 740);
  present();
  const std::vector<uint32_t> wide = readBack(2200, 740);
  for (int y = 0; y < kTableH; y += 37) {
    EXPECT_EQ(wide[y * 2200 + 10], 0u) << "left bar";
    EXPECT_EQ(wide[y * 2200 + 2190], 0u) << "right bar";
    EXPECT_EQ(wide[y * 2200 + 550 + 300], video.canvas.pixels[y * kTableW + 300]) << "row " << y;
  }
  resize(1650, 1480);
  present();
  const std::vector<uint32_t> tall = readBack(1650, 1480);
  EXPECT_EQ(tall[100 * 1650 + 800], 0u) << "top bar";
  EXPECT_EQ(tall[1400 * 1650 + 800], 0u) << "bottom bar";
  EXPECT_NE(tall[(185 + 555) * 1650 + 825], 0u) << "the image";

  EXPECT_TRUE(sdl::presentWithRenderer(nullptr));
  SDL_DestroyRenderer(renderer);
  resize(kTableW, kTableH);
  present();
  SDL_Surface* s = surface();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(surfacePixel(s, 300, 400), video.canvas.pixels[400 * kTableW + 300]) << "the surface again";
}

// A 1:1 present looks only at the blocks it is told may have changed, and
// those told to a present that showed nothing (minimized) count at the next.
TEST_F(SdlWindowTest, OnlyTheMarkedBlocksAreLookedAtAndNoneAreLost) {
  resize(kTableW, kTableH);
  paintPattern();
  present();
  SDL_Surface* s = surface();
  ASSERT_NE(s, nullptr);
  std::vector<uint64_t> marks(kTableH, 0);
  PresentPlan plan = planPresent(kTableW, kTableH);
  ASSERT_TRUE(plan.oneToOne);
  plan.changedBlocks = marks.data();
  video.canvas.pixels[10 * kTableW + 40] ^= 0xFFu;
  marks[10] = 1ull << (40 / kChangedBlockW);
  plan.skip = true;
  platformPresent(video.canvas.pixels, plan);
  marks[10] = 0;
  video.canvas.pixels[20 * kTableW + 1090] ^= 0xFFu;
  marks[20] = 1ull << (1090 / kChangedBlockW);
  video.canvas.pixels[30 * kTableW + 5] ^= 0xFFu;
  plan.skip = false;
  platformPresent(video.canvas.pixels, plan);
  EXPECT_EQ(surfacePixel(s, 40, 10), video.canvas.pixels[10 * kTableW + 40]) << "told while minimized";
  EXPECT_EQ(surfacePixel(s, 1090, 20), video.canvas.pixels[20 * kTableW + 1090]) << "the last block of a row";
  EXPECT_NE(surfacePixel(s, 5, 30), video.canvas.pixels[30 * kTableW + 5]) << "never told: not looked at";
}

// A window SDL will not make is reported with SDL's own reason.
TEST_F(SdlWindowTest, ARefusedWindowSaysWhy) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(platformCreateWindow("Feltwick", 20000, 20000, nullptr, nullptr, 0) ? 0 : 3),
              ::testing::ExitedWithCode(3),
              "^Feltwick: cannot create the game window: Window is too large\\.\n$");
}

// Where the desktop's scale comes from, first that says: GDK_SCALE, then
// Xft.dpi, then the display's resolution.
TEST(DesktopScale, TakenWhereTheSystemStatesOne) {
  struct Case {
    const char* gdk;
    float xft, display;
    float scale;
  };
  const Case cases[] = {
      {nullptr, 0.0f, 0.0f, 1.0f},    {nullptr, 96.0f, 0.0f, 1.0f},
      {nullptr, 192.0f, 96.0f, 2.0f}, {nullptr, 144.0f, 0.0f, 1.5f},
      {nullptr, 120.0f, 0.0f, 1.25f}, {nullptr, 110.0f, 0.0f, 1.25f},  // quarter steps
      {"2", 96.0f, 96.0f, 2.0f},      {"", 144.0f, 0.0f, 1.5f},
      {"0", 0.0f, 192.0f, 2.0f},      {nullptr, 0.0f, 72.0f, 1.0f},    // never below 100 %
      {nullptr, 0.0f, 110.0f, 1.0f},  {nullptr, 0.0f, 163.0f, 1.5f},   // the display's: down
      {nullptr, 960.0f, 0.0f, 4.0f},  {"nonsense", 0.0f, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sdl::desktopScale(c.gdk, c.xft, c.display), c.scale)
        << (c.gdk ? c.gdk : "unset") << ", " << c.xft << ", " << c.display;
  }
}

TEST(DesktopScale, FirstWindowKeepsTheAspectWithinTheRoom) {
  struct Case {
    float scale;
    int roomW, roomH, w, h;
  };
  const Case cases[] = {
      {1.0f, 1920, 1050, 1100, 740},  {2.0f, 2560, 1500, 2200, 1480},
      {2.0f, 1920, 1050, 1560, 1050}, {1.0f, 1000, 2000, 1000, 672},
      {1.5f, 1366, 700, 1040, 700},   {1.0f, 0, 0, 1100, 740},  // no room stated
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    fitClientArea(kTableW, kTableH, c.scale, c.roomW, c.roomH, &w, &h);
    EXPECT_EQ(w, c.w) << c.scale << " in " << c.roomW << " x " << c.roomH;
    EXPECT_EQ(h, c.h) << c.scale << " in " << c.roomW << " x " << c.roomH;
  }
}

TEST(PresentTimer, CounterSpansInNanoseconds) {
  struct Case {
    uint64_t counts, frequency, ns;
  };
  const Case cases[] = {
      {1500000, 1000000000ull, 1500000},                       // 1.5 ms at 1 GHz
      {20000000000ull, 1000000000ull, 20000000000ull},         // a 20 s stop at 1 GHz
      {3600ull * 1000000000ull, 1000000000ull, 3600ull * 1000000000ull},  // an hour
      {30ull * 10000000ull + 5, 10000000ull, 30000000500ull},  // 30 s at 10 MHz
      {24000000ull * 1000ull, 24000000ull, 1000ull * 1000000000ull},      // 1000 s at 24 MHz
      {~0ull, 1000000000ull, 18446744073709551615ull},         // the counter's whole range
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sdl::countsToNs(c.counts, c.frequency), c.ns) << c.counts << " at " << c.frequency;
  }
}

}  // namespace

// Whole frames pinned pixel for pixel: every screen of the scene tool, the
// frames the benchmarks time, and a long run of random frames drawn one
// after another (so anything a frame keeps for the next is exercised across
// menus, turns, states and overlays). The digests were taken from the plain
// drawing order; a faster frame must reproduce them exactly. With the real
// text rasteriser the glyphs are in the pixels too, blended at their place
// between the tints.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "scenes.h"
#include "platform/headless/headless.h"
#include "render/render.h"
#include "render/testing.h"
#if defined(FELTWICK_HAVE_TEXT)
#include "platform/text/text.h"
#endif

namespace {

// FNV-1a over whole pixels rather than bytes: the same strength against a
// changed pixel at a quarter of the work, which matters over hundreds of
// frames in the sanitizer build.
uint64_t fnv1a(const uint32_t* pixels, size_t count, uint64_t h = 1469598103934665603ull) {
  for (size_t i = 0; i < count; ++i) h = (h ^ pixels[i]) * 1099511628211ull;
  return h;
}

// The glyphs are the game's one rasteriser's, the same bits on every build
// (Linux, Windows, WebAssembly, ARM64): each build's suite meets the same
// digests with text as without.
#if defined(FELTWICK_HAVE_TEXT)
constexpr bool kWithText = true;
#else
constexpr bool kWithText = false;
#endif

struct Pinned {
  const char* name;
  uint64_t plain;     // text only recorded
  uint64_t withText;  // text drawn by the real rasteriser
};

// One digest per screen, both ways.
const Pinned kPinned[] = {
    {"menu", 0xccf86375eae1d423ull, 0x80c452a4b62d9328ull},
    {"menu_hover", 0x1c799bd9ef9e614bull, 0xd38313ac0f74a79dull},
    {"break_in_hand_valid", 0xce75239031935613ull, 0x689182f385b915beull},
    {"break_in_hand_invalid", 0x7a0e08125cfced96ull, 0x8baba81db97f9e5full},
    {"aim_cut_off", 0x85bfe59c97148b01ull, 0xb68bbe77dbe5551eull},
    {"aim_cut_line", 0x1ff2a6b0cf8f166dull, 0xacfb7819556c0720ull},
    {"aim_cut_full", 0xe9ace11176328fabull, 0xa258a1beb4974233ull},
    {"aim_straight_line", 0x548c8912e3496a11ull, 0x109563bd9c64e5bbull},
    {"aim_straight_full", 0x2e7c22e5524bee67ull, 0x48fb9d8aa6006690ull},
    {"aim_cushion_line", 0x2781fcc350ee7ee2ull, 0xabe74e40bc4aa678ull},
    {"aim_cushion_full", 0x44b4957c2e32645ull, 0xb687375eafd4c20aull},
    {"computer_aiming", 0xc989b9d1f58b7960ull, 0xc4cdf04a6c027fa2ull},
    {"two_players_in_hand", 0x79305107e74f4eafull, 0xa7d47cf1c03f791ull},
    {"frame_over", 0x2ea855944121fa99ull, 0x4bb9ca26719f6c41ull},
    {"help_over_frame_over", 0x2f842049d0a4f9cfull, 0x6e7c467a370ffc94ull},
    {"help_while_aiming", 0x414c648ca3ede37ull, 0x45a29cfe38104e68ull},
    // The ball labels on.
    {"labels_rack", 0x8ede95af46f1c6f9ull, 0x542ff20a407dbf3dull},
    {"labels_colours_on", 0x6b38320db538aa5cull, 0xff1791b9ef93098full},
    {"labels_foul", 0xc95b956b0c39350cull, 0x6c447206f56eefa6ull},
    {"bench_aiming", 0x8af714dd5836f9aaull, 0x7930cdca08fa0118ull},
    {"bench_heaviest", 0x82af100c4ec52c5cull, 0xd7e598fdfd871da0ull},
    {"bench_help_over_frame_over", 0xe43cc5ed7904ff4bull, 0x8509fd5c083802a2ull},
    {"practice_arranging", 0x7271423b1fb1edd7ull, 0xd8948acddf43a93full},
    {"practice_replay", 0xa0956f47a07d0401ull, 0xf7b0a68b3e3bb85dull},
    {"practice_help", 0x9f1c077a427302a5ull, 0xdf2dad46f1c4d259ull},
    {"help_keys_page", 0x9f1c077a427302a5ull, 0x6f04b5b9b3007694ull},
    {"refused_code", 0x3c4e4619040fbbd9ull, 0x764b3f8f1a09dc70ull},
};
// Every random frame chained into one digest, both ways.
constexpr uint64_t kRandomPlain = 0xf75c2f836d897bb3ull;
constexpr uint64_t kRandomWithText = 0xf57467c16869ca1bull;
constexpr int kRandomFrames = 400;

struct Rng {
  uint64_t s;
  uint32_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<uint32_t>(s >> 16);
  }
  float unit() { return static_cast<float>(next() & 0xFFFFFF) / 16777216.0f; }
  float in(float lo, float hi) { return lo + (hi - lo) * unit(); }
  int upTo(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
};

constexpr const char* kTooLong =
    "A message far too long for its line, so that the text has to be narrowed and then clipped "
    "at both ends of the rectangle it was given";
const char* const kMessages[] = {
    "",
    "You potted a red (+1) - break 1",
    "FOUL (cue ball potted)! 4 points to Computer - cue ball in hand",
    "Frame over - Player 2 wins 64-59",
    kTooLong,
};

// A random state of any screen: menu or match, any state, balls anywhere
// (now and then off the cloth and over the edges), any aim, power, spin,
// guide, mouse, scores and overlays.
void randomState(Rng& rng) {
  resetGlobals();
  if (rng.upTo(8) == 0) {
    app.view.menuHover = rng.upTo(5) - 1;
    app.view.mouseX = rng.upTo(kTableW);
    app.view.mouseY = rng.upTo(kTableH);
    return;
  }
  startMatch(rng.upTo(4));
  const GameState states[] = {BallInHand, Aiming, Aiming, Aiming, Rolling, FrameOver};
  game.state = states[rng.upTo(6)];
  const bool wild = rng.upTo(6) == 0;
  for (int id = 0; id < kBallCount; ++id) {
    Ball& b = game.balls[id];
    b.onTable = rng.upTo(5) != 0;
    b.x = wild ? rng.in(-30.0f, 1130.0f) : rng.in(kBallMinX, kBallMaxX);
    b.y = wild ? rng.in(-30.0f, 770.0f) : rng.in(kBallMinY, kBallMaxY);
  }
  game.aimAngle = rng.in(-kPi, kPi);
  game.computerPower = rng.unit();
  app.view.charging = rng.upTo(2) != 0;
  app.view.power = rng.in(-0.1f, 1.1f);
  game.spinSide = rng.upTo(3) == 0 ? 0.0f : rng.in(-1.0f, 1.0f);
  game.spinTop = rng.upTo(3) == 0 ? 0.0f : rng.in(-1.0f, 1.0f);
  app.view.guideMode = rng.upTo(3);
  app.view.humanToAct = rng.upTo(4) != 0;
  app.view.mouseX = rng.upTo(kTableW + 40) - 20;
  app.view.mouseY = rng.upTo(kTableH + 40) - 20;
  game.currentPlayer = rng.upTo(2);
  for (int p = 0; p < 2; ++p) {
    game.score[p] = rng.upTo(150);
    game.bestBreak[p] = rng.upTo(148);
    game.framesWon[p] = rng.upTo(10);
  }
  game.currentBreak = rng.upTo(100);
  game.redsLeft = rng.upTo(16);
  game.colourOn = rng.upTo(2);
  game.colourIndex = rng.upTo(7);
  std::snprintf(game.message, kMessageSize, "%s", kMessages[rng.upTo(5)]);
  game.messageIsFoul = rng.upTo(2);
  app.view.helpVisible = rng.upTo(5) == 0;
}

struct RenderFramePixels : ::testing::Test {
  static void SetUpTestSuite() { paintBackgrounds(video.backgrounds); }
  void SetUp() override { headless::reset(); }
  void TearDown() override { headless::reset(); }

  // Draws with recorded text or with real glyphs; false when the glyphs
  // are asked for but not built.
  static bool useText(bool text) {
    headless::reset();
    if (!text) return true;
#if defined(FELTWICK_HAVE_TEXT)
    if (!textOpenFonts()) return false;
    headless::setTextRasterizer(textDraw);
    return true;
#else
    return false;
#endif
  }
  static uint64_t frameDigest(uint64_t h = 1469598103934665603ull) {
    return fnv1a(video.canvas.pixels, kTableW * kTableH, h);
  }
};

uint64_t drawNamed(const char* name) {
  for (const scenes::Scene& s : scenes::kScenes) {
    if (std::strcmp(s.name, name) != 0) continue;
    resetGlobals();
    s.setup();
    renderFrame(video.canvas, game, app.view);
    return fnv1a(video.canvas.pixels, kTableW * kTableH);
  }
  const std::string n = name;
  if (n == "bench_aiming") {
    scenes::aimingScene();
    renderFrame(video.canvas, game, app.view);
  } else if (n == "bench_heaviest") {
    scenes::heaviestScene();
    scenes::heaviestFrame();
  } else if (n == "bench_help_over_frame_over") {
    scenes::helpOverFrameOverScene();
    renderFrame(video.canvas, game, app.view);
  } else {
    ADD_FAILURE() << "no scene " << name;
  }
  return fnv1a(video.canvas.pixels, kTableW * kTableH);
}

TEST_F(RenderFramePixels, EveryScreenAsPinned) {
  for (bool text : {false, true}) {
    if (text && !kWithText) continue;
    ASSERT_TRUE(useText(text));
    // Twice over, the second pass in reverse: a screen draws the same
    // whatever came before it.
    for (int pass = 0; pass < 2; ++pass) {
      const int n = static_cast<int>(sizeof kPinned / sizeof kPinned[0]);
      for (int k = 0; k < n; ++k) {
        const Pinned& p = kPinned[pass == 0 ? k : n - 1 - k];
        const uint64_t got = drawNamed(p.name);
        EXPECT_EQ(got, text ? p.withText : p.plain)
            << p.name << (text ? " with text" : " plain") << ": 0x" << std::hex << got << "ull";
      }
    }
  }
}

TEST_F(RenderFramePixels, RandomFramesInARowAsPinned) {
  for (bool text : {false, true}) {
    if (text && !kWithText) continue;
    ASSERT_TRUE(useText(text));
    Rng rng{0x9E3779B97F4A7C15ull};
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < kRandomFrames; ++i) {
      randomState(rng);
      renderFrame(video.canvas, game, app.view);
      h = frameDigest(h);
      headless::clearTextCalls();
    }
    EXPECT_EQ(h, text ? kRandomWithText : kRandomPlain)
        << (text ? "with text" : "plain") << ": 0x" << std::hex << h << "ull";
  }
}

// Small steps of a player from the aiming frame: the cue turning, a charge,
// the cue ball rolling on, a new message and score, spin, the guide's
// modes, help, the ball in hand with the mouse moving, the other player.
void nudge(int step) {
  switch (step % 9) {
    case 0: game.aimAngle += 0.07f; break;
    case 1:
      app.view.charging = true;
      app.view.power += 0.09f;
      break;
    case 2:
      game.state = Rolling;
      game.balls[kCueBall].x += 4.0f;
      game.balls[kCueBall].y -= 2.5f;
      break;
    case 3:
      game.state = Aiming;
      app.view.charging = false;
      std::snprintf(game.message, kMessageSize, "%s", kMessages[step % 5]);
      game.score[step % 2] += 1;
      break;
    case 4: game.spinSide = game.spinSide > 0.5f ? -0.9f : game.spinSide + 0.3f; break;
    case 5: app.view.guideMode = (app.view.guideMode + 1) % 3; break;
    case 6: app.view.helpVisible = !app.view.helpVisible; break;
    case 7:
      game.state = step % 4 == 3 ? BallInHand : Aiming;
      app.view.mouseX = 150 + step * 3;
      app.view.mouseY = 330 + step;
      break;
    default: game.currentPlayer = 1 - game.currentPlayer; break;
  }
}

// A frame puts the background back only where the frame before drew, and
// the present is told only the blocks that changed since it last showed a
// frame: neither may ever show. Every frame of a run is drawn that way and
// then with the whole background put back, from the same records, and the
// two must agree to the pixel; every pixel that differs from the frame the
// last present was given must lie in a block marked for it. The runs: the
// screens of the scene tool twice over, each with the question panel over
// it too; random frames in a row; a player's small steps; the icon painted
// over a frame.
TEST_F(RenderFramePixels, WhatAFrameKeepsOfTheOneBeforeNeverShows) {
  constexpr size_t kPixels = static_cast<size_t>(kTableW) * kTableH;
  for (bool text : {false, true}) {
    if (text && !kWithText) continue;
    ASSERT_TRUE(useText(text));
    SCOPED_TRACE(text ? "with text" : "plain");
    renderFrame(video.canvas, game, app.view);
    std::vector<uint32_t> shown(video.canvas.pixels, video.canvas.pixels + kPixels);
    forgetBlocksChanged(video.canvas);
    int frame = 0;
    auto check = [&](void (*over)()) {
      SCOPED_TRACE(testing::Message() << "frame " << frame++);
      video.canvas.partialRestore = true;
      renderFrame(video.canvas, game, app.view);
      if (over != nullptr) over();
      const std::vector<uint32_t> partial(video.canvas.pixels, video.canvas.pixels + kPixels);
      const uint64_t* marked = blocksChangedSincePresent(video.canvas);
      size_t unmarked = kPixels;
      for (size_t i = 0; i < kPixels && unmarked == kPixels; ++i) {
        const int x = static_cast<int>(i % kTableW), y = static_cast<int>(i / kTableW);
        if (partial[i] != shown[i] && (marked[y] >> (x / kChangedBlockW) & 1u) == 0) unmarked = i;
      }
      EXPECT_EQ(unmarked, kPixels) << "a change outside the marked blocks at (" << unmarked % kTableW
                                   << ", " << unmarked / kTableW << ")";
      video.canvas.partialRestore = false;
      renderFrame(video.canvas, game, app.view);
      if (over != nullptr) over();
      size_t differing = kPixels;
      for (size_t i = 0; i < kPixels && differing == kPixels; ++i) {
        if (video.canvas.pixels[i] != partial[i]) differing = i;
      }
      EXPECT_EQ(differing, kPixels) << "the partial frame differs at (" << differing % kTableW << ", "
                                    << differing / kTableW << ")";
      shown.assign(video.canvas.pixels, video.canvas.pixels + kPixels);
      forgetBlocksChanged(video.canvas);
      headless::clearTextCalls();
    };
    for (int pass = 0; pass < 2; ++pass) {
      for (const scenes::Scene& sc : scenes::kScenes) {
        SCOPED_TRACE(sc.name);
        sc.setup();
        check(nullptr);
        check([] { drawQuestionPanel(video.canvas, "Quit", "Leave the match?", 0, -1); });
      }
    }
    Rng rng{0x2545F4914F6CDD1Dull};
    for (int i = 0; i < 150; ++i) {
      randomState(rng);
      check(nullptr);
    }
    scenes::aimingScene();
    for (int step = 0; step < 150; ++step) {
      nudge(step);
      check(nullptr);
    }
    check([] {
      uint32_t px[kIconSize * kIconSize];
      uint8_t a[kIconSize * kIconSize];
      paintWindowIcon(video.canvas, px, a);
    });
  }
  video.canvas.partialRestore = true;
}

// A frame is drawn from the records it is handed, not from the live ones:
// drawn from a record of its own (the aiming frame the benchmark times)
// while the live records hold another game (FRAME OVER with help open, the
// other player's turn, a ball moved), it has the pinned pixels of that
// record, the same as drawing it as the live one, and leaves the live
// records as they were. Drawing the live game first also makes the HUD band
// kept from that frame the wrong one for the next.
TEST_F(RenderFramePixels, AFrameIsDrawnFromTheRecordsHandedIn) {
  ASSERT_TRUE(useText(false));
  scenes::aimingScene();
  const Game mine = game;
  const View mineView = app.view;
  uint64_t pinned = 0;
  for (const Pinned& p : kPinned) {
    if (std::strcmp(p.name, "bench_aiming") == 0) pinned = p.plain;
  }

  scenes::helpOverFrameOverScene();
  game.currentPlayer = 1;
  game.balls[5].x += 40.0f;
  app.view.guideMode = 0;
  renderFrame(video.canvas, game, app.view);
  const uint64_t liveFrame = frameDigest();
  const Game live = game;
  const View liveView = app.view;

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    renderFrame(video.canvas, mine, mineView);
    EXPECT_EQ(frameDigest(), pinned);
  }
  EXPECT_NE(liveFrame, pinned);
  EXPECT_EQ(std::memcmp(&game, &live, sizeof game), 0) << "the live game is left alone";
  EXPECT_EQ(std::memcmp(&app.view, &liveView, sizeof liveView), 0) << "the live view too";

  game = mine;
  app.view = mineView;
  renderFrame(video.canvas, game, app.view);
  EXPECT_EQ(frameDigest(), pinned);
}


// A canvas of its own on a surface of its own, over the live backgrounds.
struct OwnCanvas {
  std::vector<uint32_t> surface = std::vector<uint32_t>(static_cast<size_t>(kTableW) * kTableH);
  std::unique_ptr<Canvas> canvas = std::make_unique<Canvas>();
  OwnCanvas() {
    setCanvasSurface(*canvas, surface.data());
    canvas->backgrounds = &video.backgrounds;
    canvas->lanes = runLanes();
  }
  uint64_t digest() const { return fnv1a(surface.data(), kTableW * kTableH); }
};

// Two games drawn into two canvases in turn keep apart: every frame of each
// is the frame of its own records drawn alone on a canvas that knows nothing
// of before (the pinned pixels for the first), and each canvas's record of
// what changed covers every pixel that differs from its own last frame,
// whatever the other canvas drew in between.
TEST_F(RenderFramePixels, TwoCanvasesDrawnInTurnKeepTheirOwnFrames) {
  ASSERT_TRUE(useText(false));
  struct Side {
    const char* scene;
    Game game;
    View view;
    OwnCanvas drawn;
    std::vector<uint32_t> last;
  };
  Side sides[2] = {{"aim_cut_full", {}, {}, {}, {}}, {"help_over_frame_over", {}, {}, {}, {}}};
  for (Side& side : sides) {
    for (const scenes::Scene& sc : scenes::kScenes) {
      if (std::strcmp(sc.name, side.scene) == 0) {
        resetGlobals();
        sc.setup();
      }
    }
    side.game = game;
    side.view = app.view;
  }
  for (int frame = 0; frame < 40; ++frame) {
    for (int k = 0; k < 2; ++k) {
      Side& side = sides[k];
      SCOPED_TRACE(testing::Message() << side.scene << ", frame " << frame);
      if (frame > 0) {
        // Each game moves on its own way: the one aims on, the other's
        // players take turns with help opening and closing over it.
        if (k == 0) {
          side.game.aimAngle += 0.05f;
          side.view.power = 0.02f * static_cast<float>(frame);
          side.view.charging = frame % 3 != 0;
        } else {
          side.game.currentPlayer = frame % 2;
          side.view.helpVisible = frame % 4 < 2;
        }
      }
      Canvas& c = *side.drawn.canvas;
      renderFrame(c, side.game, side.view);
      OwnCanvas alone;
      renderFrame(*alone.canvas, side.game, side.view);
      ASSERT_EQ(side.drawn.digest(), alone.digest());
      if (frame == 0) {
        for (const Pinned& p : kPinned) {
          if (std::strcmp(p.name, side.scene) == 0) {
            EXPECT_EQ(side.drawn.digest(), p.plain);
          }
        }
      } else {
        const uint64_t* marked = blocksChangedSincePresent(c);
        int unmarked = 0;
        for (int y = 0; y < kTableH; ++y)
          for (int x = 0; x < kTableW; ++x) {
            const size_t i = static_cast<size_t>(y) * kTableW + x;
            if (side.drawn.surface[i] != side.last[i] && ((marked[y] >> (x / kChangedBlockW)) & 1u) == 0)
              ++unmarked;
          }
        EXPECT_EQ(unmarked, 0) << "changed pixels outside the canvas's marked blocks";
      }
      side.last = side.drawn.surface;
      forgetBlocksChanged(c);
    }
  }
}

}  // namespace

// Each lanes setting takes effect and draws the same frames: the
// backgrounds painted and every pinned screen drawn (text too, where the
// rasteriser is built) on a canvas held to that width give the pinned
// pixels, and the canvas's tally shows the loops that ran: none wider than
// one lane when plain, none of eight when four, and the widest the machine
// has when asked for it.
TEST_F(RenderFramePixels, EachLaneWidthRunsItsOwnLoopsToThePinnedPixels) {
  const bool text = kWithText;
  ASSERT_TRUE(useText(text));
#if defined(__SSE2__)
  constexpr bool kHasFour = true;
#else
  constexpr bool kHasFour = false;
#endif
  for (LaneWidth lanes : {LaneWidth::Plain, LaneWidth::Four, LaneWidth::Eight}) {
    SCOPED_TRACE(testing::Message() << "lanes " << static_cast<int>(lanes));
    auto backgrounds = std::make_unique<Backgrounds>();
    backgrounds->painter.lanes = lanes;
    paintBackgrounds(*backgrounds);
    EXPECT_EQ(std::memcmp(backgrounds->table, video.backgrounds.table, sizeof backgrounds->table), 0);
    EXPECT_EQ(std::memcmp(backgrounds->menu, video.backgrounds.menu, sizeof backgrounds->menu), 0);
    LaneTally ran = backgrounds->painter.tally;
    int screens = 0;
    for (const Pinned& p : kPinned) {
      for (const scenes::Scene& sc : scenes::kScenes) {
        if (std::strcmp(sc.name, p.name) != 0) continue;
        resetGlobals();
        sc.setup();
        OwnCanvas own;
        own.canvas->backgrounds = backgrounds.get();
        own.canvas->lanes = lanes;
        renderFrame(*own.canvas, game, app.view);
        EXPECT_EQ(own.digest(), text ? p.withText : p.plain) << p.name;
        ran.plain += own.canvas->tally.plain;
        ran.four += own.canvas->tally.four;
        ran.eight += own.canvas->tally.eight;
        ++screens;
      }
    }
    EXPECT_GT(screens, 10);
    const bool eight = lanes == LaneWidth::Eight && cpuRunsAvx2();
    const bool four = lanes != LaneWidth::Plain && kHasFour;
    EXPECT_EQ(ran.eight > 0, eight);
    EXPECT_EQ(ran.four > 0, four);
    if (text) {
      EXPECT_EQ(ran.plain > 0, !eight) << "below eight lanes the text blends a pixel at a time";
    }
  }
}

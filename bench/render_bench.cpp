// Cost of painting the table once and of drawing a frame: a typical aiming
// frame and the heaviest one the game can show (full guide at a thin cut,
// the cue on a diagonal at full power, help over FRAME OVER). Text is only
// recorded here, and, where the real rasteriser is built, also drawn.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

#include "app/game.h"
#include "platform/headless/headless.h"
#include "render/render.h"
#include "../tools/scenes.h"
#if defined(FELTWICK_HAVE_TEXT)
#include "platform/text/text.h"
#endif

namespace {

using scenes::midFrame;
using scenes::put;


// Mid-frame: all the colours, eight reds, the human to play, aiming at a
// red with the full guide.
void aimingScene() {
  resetGlobals();
  midFrame(560, 520);
  app.guideMode = 2;
  game.aimAngle = std::atan2(330.0f - 520.0f, 640.0f - 560.0f);
}

// Everything at once: a thin cut with the full guide, the cue on a long
// diagonal pulled back at full power, spin, then the FRAME OVER panel and
// the help panel over it.
void heaviestScene() {
  aimingScene();
  put(kCueBall, 300, 520);
  // Aim 13 px off the red's centre: a thin cut with the longest cue-ball line.
  float dx = 640.0f - 300.0f, dy = 330.0f - 520.0f;
  float len = std::sqrt(dx * dx + dy * dy);
  float off = 13.0f / len;
  game.aimAngle = std::atan2(dy, dx) + off;
  app.charging = true;
  app.power = 1.0f;
  game.spinSide = 0.5f;
  game.spinTop = -0.5f;
}

// The state cannot be Aiming and FrameOver at once, so the two panels are
// drawn over the aiming frame by hand: an upper bound on any real frame.
void heaviestFrame() {
  renderFrame();
  drawFrameOverPanel();
  drawHelpPanel();
}

// A screen the game really shows: help opened over FRAME OVER.
void helpOverFrameOverScene() {
  aimingScene();
  game.score[0] = 71;
  game.score[1] = 40;
  game.state = FrameOver;
  std::snprintf(game.message, kMessageSize, "Frame over - You wins 71-40");
  app.helpVisible = true;
}

void BM_PaintTableBackground(benchmark::State& state) {
  for (auto _ : state) {
    paintTableBackground();
    benchmark::DoNotOptimize(tableBackground[1000]);
  }
}
BENCHMARK(BM_PaintTableBackground)->Unit(benchmark::kMillisecond);

template <void (*Setup)(), void (*Draw)()>
void runFrames(benchmark::State& state, bool withText) {
  headless::reset();
#if defined(FELTWICK_HAVE_TEXT)
  if (withText) {
    if (!textOpenFonts()) {
      state.SkipWithError("fonts did not open");
      return;
    }
    headless::setTextRasterizer(textDraw);
  }
#else
  if (withText) {
    state.SkipWithError("built without the text rasteriser");
    return;
  }
#endif
  paintTableBackground();
  Setup();
  for (auto _ : state) {
    Draw();
    headless::clearTextCalls();
    benchmark::DoNotOptimize(backBuffer[500 * kTableW + 500]);
  }
  headless::reset();
}

void BM_RenderFrameAiming(benchmark::State& state) {
  runFrames<aimingScene, renderFrame>(state, false);
}
void BM_RenderFrameHeaviest(benchmark::State& state) {
  runFrames<heaviestScene, heaviestFrame>(state, false);
}
void BM_RenderFrameAimingWithText(benchmark::State& state) {
  runFrames<aimingScene, renderFrame>(state, true);
}
void BM_RenderFrameHeaviestWithText(benchmark::State& state) {
  runFrames<heaviestScene, heaviestFrame>(state, true);
}
void BM_RenderFrameHelpOverFrameOverWithText(benchmark::State& state) {
  runFrames<helpOverFrameOverScene, renderFrame>(state, true);
}
BENCHMARK(BM_RenderFrameAiming)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderFrameHeaviest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderFrameAimingWithText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderFrameHeaviestWithText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderFrameHelpOverFrameOverWithText)->Unit(benchmark::kMicrosecond);

void BM_TintWholeSurface(benchmark::State& state) {
  for (auto _ : state) {
    tintRect(backBuffer, 0, 0, kTableW, kTableH, 0, 0, 0, 0.6f);
    benchmark::DoNotOptimize(backBuffer[1000]);
  }
}
BENCHMARK(BM_TintWholeSurface)->Unit(benchmark::kMicrosecond);

}  // namespace

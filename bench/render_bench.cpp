// Cost of painting the table once and of drawing a frame: a typical aiming
// frame and the heaviest one the game can show (full guide at a thin cut,
// the cue on a diagonal at full power, help over FRAME OVER). Text is only
// recorded here, and, where the real rasteriser is built, also drawn.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/game.h"
#include "platform/headless/headless.h"
#include "render/render.h"
#include "render/testing.h"
#include "scenes.h"
#if defined(FELTWICK_HAVE_TEXT)
#include "platform/text/text.h"
#endif

namespace {

using scenes::aimingScene;
using scenes::heaviestFrame;
using scenes::heaviestScene;
using scenes::helpOverFrameOverScene;

// The floor every frame is compared with: one copy of a whole frame, as
// each frame starts with.
void BM_CopyFrame(benchmark::State& state) {
  paintBackgrounds(video.backgrounds);
  for (auto _ : state) {
    std::memcpy(video.canvas.pixels, video.backgrounds.table, kSurfaceBytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyFrame)->Unit(benchmark::kMicrosecond);

void BM_PaintTableBackground(benchmark::State& state) {
  for (auto _ : state) {
    paintBackgrounds(video.backgrounds);
    benchmark::DoNotOptimize(video.backgrounds.table[1000]);
  }
}
BENCHMARK(BM_PaintTableBackground)->Unit(benchmark::kMillisecond);

// The frame of the live records.
void liveFrame() { renderFrame(video.canvas, game, app.view); }

// While aiming the mouse moves: every other frame the aim is a little off,
// so nothing of the cue or the guide can be reused from the frame before.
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
  paintBackgrounds(video.backgrounds);
  Setup();
  const float aim = game.aimAngle;
  int64_t frame = 0;
  for (auto _ : state) {
    game.aimAngle = aim + ((++frame & 1) != 0 ? 0.002f : 0.0f);
    Draw();
    headless::clearTextCalls();
    benchmark::DoNotOptimize(video.canvas.pixels[500 * kTableW + 500]);
  }
  headless::reset();
}

void BM_RenderFrameAiming(benchmark::State& state) {
  runFrames<aimingScene, liveFrame>(state, false);
}
void BM_RenderFrameHeaviest(benchmark::State& state) {
  runFrames<heaviestScene, heaviestFrame>(state, false);
}
void BM_RenderFrameAimingWithText(benchmark::State& state) {
  runFrames<aimingScene, liveFrame>(state, true);
}
void BM_RenderFrameHeaviestWithText(benchmark::State& state) {
  runFrames<heaviestScene, heaviestFrame>(state, true);
}
void BM_RenderFrameHelpOverFrameOverWithText(benchmark::State& state) {
  runFrames<helpOverFrameOverScene, liveFrame>(state, true);
}
BENCHMARK(BM_RenderFrameAiming)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderFrameHeaviest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderFrameAimingWithText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderFrameHeaviestWithText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderFrameHelpOverFrameOverWithText)->Unit(benchmark::kMicrosecond);

// The pass that measures the table scene before the frame is drawn (where
// its shapes reach, for the HUD band), alone.
void BM_MeasureAimingScene(benchmark::State& state) {
  paintBackgrounds(video.backgrounds);
  aimingScene();
  const float aim = game.aimAngle;
  int64_t frame = 0;
  for (auto _ : state) {
    game.aimAngle = aim + ((++frame & 1) != 0 ? 0.002f : 0.0f);
    benchmark::DoNotOptimize(measureTableScene(video.canvas, game, app.view));
  }
}
BENCHMARK(BM_MeasureAimingScene)->Unit(benchmark::kMicrosecond);

void BM_TintWholeSurface(benchmark::State& state) {
  for (auto _ : state) {
    tintRect(video.canvas, 0, 0, kTableW, kTableH, {0, 0, 0}, 0.6f);
    benchmark::DoNotOptimize(video.canvas.pixels[1000]);
  }
}
BENCHMARK(BM_TintWholeSurface)->Unit(benchmark::kMicrosecond);

}  // namespace

// Presentation: the mapping of the back buffer into the window's client area
// and the copy itself (done by the platform).
#include <cstddef>
#include <cstring>

#include "app/game.h"
#include "platform/platform.h"

static_assert(sizeof(FrameInputs) == sizeof(Game) + sizeof(View),
              "FrameInputs has no padding, so memcmp compares its fields");

PresentPlan planPresent(int w, int h) {
  PresentPlan plan{};
  plan.clientW = w;
  plan.clientH = h;
  if (w <= 0 || h <= 0) {
    plan.skip = true;
    return plan;
  }
  const float sx = static_cast<float>(w) / static_cast<float>(kTableW);
  const float sy = static_cast<float>(h) / static_cast<float>(kTableH);
  plan.scale = sx < sy ? sx : sy;
  plan.dw = static_cast<int>(plan.scale * static_cast<float>(kTableW));
  plan.dh = static_cast<int>(plan.scale * static_cast<float>(kTableH));
  const int spareX = w - plan.dw;
  const int spareY = h - plan.dh;
  plan.offX = spareX / 2;
  plan.offY = spareY / 2;
  // One spare pixel either way is tolerated: the common window size stays a
  // plain copy even when the window system rounds the client area up.
  if (plan.dw == kTableW && plan.dh == kTableH && spareX >= -1 && spareX <= 1 && spareY >= -1 &&
      spareY <= 1) {
    plan.oneToOne = true;
    return plan;
  }
  plan.barsX = spareX >= 2;
  plan.barsY = spareY >= 2;
  return plan;
}

void present() { presentFrame(true); }

void presentFrame(bool frameChanged) {
  int w = 0;
  int h = 0;
  platformClientSize(&w, &h);
  PresentPlan plan = planPresent(w, h);
  // Minimized: keep the mapping of the last present, so the mouse still maps
  // the way the player last saw the table.
  if (plan.skip) {
    app.presented.valid = false;
    return;
  }
  const Presented& last = app.presented;
  if (!frameChanged && last.valid && last.clientW == w && last.clientH == h) return;
  app.viewScale = plan.scale;
  app.viewOffsetX = static_cast<float>(plan.offX);
  app.viewOffsetY = static_cast<float>(plan.offY);
  Canvas& canvas = video.canvas;
  plan.changedBlocks = blocksChangedSincePresent(canvas);
  plan.lanes = static_cast<int>(app.lanes);
  platformPresent(canvas.pixels, plan);
  forgetBlocksChanged(canvas);
  app.presented = {true, w, h};
}

FrameInputs liveFrameInputs() { return FrameInputs{game, app.view}; }

FrameInputs shownFrameInputs() {
  if (app.replay.active) return FrameInputs{app.replay.game, replayView()};
  return liveFrameInputs();
}

void renderShownFrame() {
  const FrameInputs in = shownFrameInputs();
  renderFrame(video.canvas, in.game, in.view);
}

bool frameInputsDiffer(const FrameInputs& a, const FrameInputs& b) {
  return std::memcmp(&a, &b, sizeof a) != 0;
}

bool frameInputsChanged() {
  return !app.shown.valid || frameInputsDiffer(app.shown.inputs, shownFrameInputs());
}

void noteFrameShown() {
  app.shown.inputs = shownFrameInputs();
  app.shown.valid = true;
}

void forgetShownFrame() {
  app.shown.valid = false;
  app.presented.valid = false;
}

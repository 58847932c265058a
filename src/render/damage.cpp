// What each frame wrote into a canvas, in 32-pixel blocks of each row, and
// the gate every primitive passes before writing. While a player aims, a
// frame differs from the one before only along the cue, its shadow, the
// guide and a few HUD lines: the next frame puts the background back there
// alone, and the present compares only there, instead of copying and
// comparing the whole 3 MB surface every frame.
#include <cstring>

#include "platform/platform.h"
#include "render/frame_parts.h"
#include "render/render.h"
#include "state/helpers.h"

namespace {

constexpr int kBlocks = (kTableW + kChangedBlockW - 1) / kChangedBlockW;
static_assert(kBlocks <= 64, "a row's blocks are the bits of one word");
constexpr uint64_t kAllBlocks = (1ull << kBlocks) - 1;

// The canvas's record, all of it marked once nothing is known of the surface.
Damage& record(Canvas& c) {
  Damage& d = c.damage;
  if (!d.known) {
    d.known = true;
    for (int y = 0; y < kTableH; ++y) {
      d.sinceRestore[y] = kAllBlocks;
      d.sincePresent[y] = kAllBlocks;
      d.source[y] = {nullptr, 0};
    }
  }
  return d;
}

// Blocks first..last of a row.
uint64_t blockSpan(int x0, int x1) {
  const int first = x0 / kChangedBlockW;
  const int last = (x1 - 1) / kChangedBlockW;
  return ((2ull << last) - 1) & ~((1ull << first) - 1);
}

// Marks the clamped, non-empty rectangle.
void markClamped(Canvas& c, int x0, int y0, int x1, int y1) {
  Damage& d = record(c);
  const uint64_t span = blockSpan(x0, x1);
  for (int y = y0; y < y1; ++y) {
    d.sinceRestore[y] |= span;
    d.sincePresent[y] |= span;
  }
}

void noteTop(Canvas& c, int y) {
  y = y < 0 ? 0 : y;
  if (y < c.measure.top) c.measure.top = y;
}

}  // namespace

Canvas canvasOn(uint32_t* pixels, const Backgrounds* backgrounds) {
  Canvas c;
  c.pixels = pixels;
  c.backgrounds = backgrounds;
  return c;
}

void setCanvasSurface(Canvas& c, uint32_t* pixels) {
  c.pixels = pixels;
  c.damage.known = false;
}

bool canvasWrites(Canvas& c, int x0, int y0, int x1, int y1) {
  x0 = clampInt(x0, 0, kTableW);
  x1 = clampInt(x1, 0, kTableW);
  y0 = clampInt(y0, 0, kTableH);
  y1 = clampInt(y1, 0, kTableH);
  if (x0 >= x1 || y0 >= y1) return false;
  if (c.measure.on) {
    noteTop(c, y0);
    return false;
  }
  markClamped(c, x0, y0, x1, y1);
  return true;
}

bool canvasMeasures(Canvas& c, const Box& box) {
  if (!c.measure.on) return false;
  if (box.x1 >= 0 && box.x0 < kTableW && box.y1 >= 0 && box.y0 < kTableH) noteTop(c, box.y0);
  return true;
}

void markDrawn(Canvas& c, int x0, int y0, int x1, int y1) {
  x0 = clampInt(x0, 0, kTableW);
  x1 = clampInt(x1, 0, kTableW);
  y0 = clampInt(y0, 0, kTableH);
  y1 = clampInt(y1, 0, kTableH);
  if (x0 >= x1 || y0 >= y1) return;
  markClamped(c, x0, y0, x1, y1);
}

void beginShapeMeasure(Canvas& c) { c.measure = {true, kTableH}; }

int endShapeMeasure(Canvas& c) {
  c.measure.on = false;
  return c.measure.top;
}

const uint64_t* blocksChangedSincePresent(Canvas& c) { return record(c).sincePresent; }

void forgetBlocksChanged(Canvas& c) {
  std::memset(record(c).sincePresent, 0, sizeof c.damage.sincePresent);
}

void copySurface(Canvas& c, const uint32_t* from) {
  if (!canvasWrites(c, 0, 0, kTableW, kTableH)) return;
  std::memcpy(c.pixels, from, kSurfaceBytes);
}

void restoreRows(Canvas& c, const uint32_t* source, uint32_t version, int y0, int y1) {
  Damage& d = record(c);
  for (int y = clampInt(y0, 0, kTableH); y < clampInt(y1, 0, kTableH); ++y) {
    RowSource& was = d.source[y];
    const bool known = c.partialRestore && was.pixels == source && was.version == version;
    const uint64_t blocks = known ? d.sinceRestore[y] : kAllBlocks;
    d.sincePresent[y] |= blocks;
    d.sinceRestore[y] = 0;
    was = {source, version};
    uint32_t* to = c.pixels + static_cast<size_t>(y) * kTableW;
    const uint32_t* from = source + static_cast<size_t>(y) * kTableW;
    // Each run of marked blocks in one copy.
    forBitRuns(blocks, [&](int first, int last) {
      const int x0 = first * kChangedBlockW;
      const int x1 = clampInt((last + 1) * kChangedBlockW, 0, kTableW);
      std::memcpy(to + x0, from + x0, static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
    });
  }
}

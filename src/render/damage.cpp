// What each frame wrote into backBuffer, in 32-pixel blocks of each row.
// While a player aims, a frame differs from the one before only along the
// cue, its shadow, the guide and a few HUD lines: the next frame puts the
// background back there alone, and the present compares only there,
// instead of copying and comparing the whole 3 MB buffer every frame.
#include <cstring>

#include "platform/platform.h"
#include "render/frame_parts.h"
#include "render/render.h"
#include "render/testing.h"
#include "state/helpers.h"

namespace {

constexpr int kBlocks = (kTableW + kChangedBlockW - 1) / kChangedBlockW;
static_assert(kBlocks <= 64, "a row's blocks are the bits of one word");
constexpr uint64_t kAllBlocks = (1ull << kBlocks) - 1;

struct RowSource {
  const uint32_t* pixels;
  uint32_t version;
};

struct Damage {
  // The backBuffer this record is of; another one is unknown as a whole.
  const uint32_t* buffer = nullptr;
  uint64_t sinceRestore[kTableH] = {};
  uint64_t sincePresent[kTableH] = {};
  RowSource source[kTableH] = {};  // what each row was last put back from
  bool partial = true;
};
Damage damage;

Damage& record() {
  Damage& d = damage;
  if (d.buffer != backBuffer) {
    d.buffer = backBuffer;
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

}  // namespace

void noteDrawn(const uint32_t* s, int x0, int y0, int x1, int y1) {
  if (s != backBuffer) return;
  x0 = clampInt(x0, 0, kTableW);
  x1 = clampInt(x1, 0, kTableW);
  y0 = clampInt(y0, 0, kTableH);
  y1 = clampInt(y1, 0, kTableH);
  if (x0 >= x1 || y0 >= y1) return;
  Damage& d = record();
  const uint64_t span = blockSpan(x0, x1);
  for (int y = y0; y < y1; ++y) {
    d.sinceRestore[y] |= span;
    d.sincePresent[y] |= span;
  }
}

const uint64_t* blocksChangedSincePresent() { return record().sincePresent; }

void forgetBlocksChanged() { std::memset(record().sincePresent, 0, sizeof damage.sincePresent); }

void setPartialRestore(bool allowed) { damage.partial = allowed; }

void restoreRows(const uint32_t* source, uint32_t version, int y0, int y1) {
  Damage& d = record();
  for (int y = clampInt(y0, 0, kTableH); y < clampInt(y1, 0, kTableH); ++y) {
    RowSource& was = d.source[y];
    const bool known = d.partial && was.pixels == source && was.version == version;
    const uint64_t blocks = known ? d.sinceRestore[y] : kAllBlocks;
    d.sincePresent[y] |= blocks;
    d.sinceRestore[y] = 0;
    was = {source, version};
    uint32_t* to = backBuffer + static_cast<size_t>(y) * kTableW;
    const uint32_t* from = source + static_cast<size_t>(y) * kTableW;
    // Each run of marked blocks in one copy.
    forBitRuns(blocks, [&](int first, int last) {
      const int x0 = first * kChangedBlockW;
      const int x1 = clampInt((last + 1) * kChangedBlockW, 0, kTableW);
      std::memcpy(to + x0, from + x0, static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
    });
  }
}

// stretch: what changed between two frames of the back buffer, and the
// linear stretch of only the window pixels made from it, for the backends
// that scale in software (the desktop window, the Windows window). A
// backend detail: it includes only the table's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "state/helpers.h"
#include "state/table.h"

namespace stretch {

// A rectangle of window pixels.
struct Rect {
  int x, y, w, h;
};

// What changed between two frames, in blocks of 32 pixels of a row: bit b
// of a row's word stands for pixels [32 b, 32 b + 32).
constexpr int kBlockW = kChangedBlockW;
constexpr int kBlocksPerRow = (kTableW + kBlockW - 1) / kBlockW;
constexpr uint64_t kAllBlocks = (1ull << kBlocksPerRow) - 1;
// Rows sent to the window together: one rectangle per run of changed
// blocks in each band of this many rows.
constexpr int kBandRows = 16;

// Marks in rowBlocks (one word per row of the back buffer) the blocks
// of frame that differ from shown (rows shownPitch pixels apart; all of
// them when full) and copies those blocks into shown. True when any did.
// Only the blocks marked in may (one word per row, as rowBlocks) are looked
// at: the others are known to be as shown holds them. may null: all are.
// The compare runs four lanes at a time unless lanes is Plain; tally (may
// be null) counts which ran.
bool markChangedBlocks(LaneWidth lanes, const uint32_t* frame, uint32_t* shown, size_t shownPitch,
                       bool full, uint64_t* rowBlocks, const uint64_t* may = nullptr,
                       LaneTally* tally = nullptr);

// The blocks the game may have changed since a backend's copy of the frame
// (the window's own, or the one last stretched) was last brought up to
// date: the presents in between may have returned before looking.
struct Pending {
  uint64_t rows[kTableH] = {};  // one word per row, as rowBlocks
  bool all = true;              // any block may have changed
};
// Adds the blocks a present was told changed (null: any may have).
void addPending(Pending* pending, const uint64_t* changedBlocks);
// The blocks to look at, for markChangedBlocks' may (null: all of them).
inline const uint64_t* pendingRows(const Pending& pending) {
  return pending.all ? nullptr : pending.rows;
}
// Once the copy is up to date.
void clearPending(Pending* pending);

// The window rectangles of a 1:1 copy that the marked blocks cover.
void changedBlockRects(const uint64_t* rowBlocks, std::vector<Rect>* rects);

// Fewer rectangles for the same pixels, for a window system that takes each
// copy as a call of its own: those of rectangles (in changedBlockRects'
// order) stacked one on the next over the same columns become one, and when
// the joined ones fill most of the box around them, that box alone.
void joinRects(std::vector<Rect>* rects);

// A linear stretch of the 1100 x 740 back buffer to dstW x dstH: each pixel
// blends the 2 x 2 source pixels around its centre with 7-bit weights, in
// the fixed point of SDL_SoftStretchLinear (same pixels), so a destination
// pixel depends on two source rows and two source columns only.
struct Plan {
  int dstW = 0, dstH = 0;
  // Per column: the left source column, the weight of the right one
  // (0..128), and 128 - weight with weight << 16 for a multiply-add.
  std::vector<int> col, colWeight, colPair;
  // Per row: the upper and lower source row, the weight of the lower.
  std::vector<int> row, rowNext, rowWeight;
  // Per block: the destination columns made from its source columns.
  int blockFirst[kBlocksPerRow] = {};
  int blockEnd[kBlocksPerRow] = {};
  LaneWidth lanes = LaneWidth::Plain;  // the blends four lanes at a time unless Plain
};
Plan planStretch(int dstW, int dstH, LaneWidth lanes);

// Stretches into dst (rows dstPitch pixels apart) the destination pixels of
// plan made from the source blocks marked in rowBlocks; rects gets the
// window rectangles written; tally (may be null) counts the rows blended at
// each width.
void stretchChangedBlocks(const uint32_t* src, const uint64_t* rowBlocks, const Plan& plan,
                          uint32_t* dst, int dstPitch, std::vector<Rect>* rects,
                          LaneTally* tally = nullptr);

}  // namespace stretch

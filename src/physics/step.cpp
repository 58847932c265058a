// The physics step: the same arithmetic as the reference step, in the same
// order, with the work skipped that cannot change anything.
//
// Why the skipping is exact: each phase of a step is a fixed function of the
// records it reads. A ball whose record did not change at all during the
// previous step went through its motion, its pocket and cushion tests and
// its checks against every other such ball with these very inputs and came
// out unchanged, so repeating them now changes nothing either. Balls that
// changed (or might have) are worked in full, against everything, in the
// order of stepPhysics. The pocket test is also skipped where no pocket's
// capture circle can reach.
#include <cmath>
#include <cstddef>
#include <cstring>

#include "physics/step_parts.h"

namespace {

using namespace step_parts;

// Every capture circle (radius at most 19) lies within 19 px of a pocket
// centre; pocket centres have y 148 or 602 and x 98, 550 or 1002.
constexpr float kPocketReach = 19.0f;

constexpr uint32_t kAllBalls = (1u << kBallCount) - 1u;

inline int lowestBit(uint32_t m) { return __builtin_ctz(m); }

// False when no pocket's capture circle can contain the centre (x, y). The
// bounds are exact: with y strictly between 167 and 583, |dy| >= 19 for
// every pocket, so dx*dx + dy*dy >= 361 >= radius^2 in float as well.
inline bool nearAPocket(float x, float y) {
  if (y > kPockets[0].y + kPocketReach && y < kPockets[3].y - kPocketReach) return false;
  if (x > kPockets[0].x + kPocketReach && x < kPockets[1].x - kPocketReach) return false;
  if (x > kPockets[1].x + kPocketReach && x < kPockets[2].x - kPocketReach) return false;
  return true;
}

// A resting ball is entered in every cell within kReach of its centre; a
// ball closer than 14 px (plus rounding) to a point is then always in the
// cell of that point. kReach leaves a whole pixel for rounding.
constexpr float kReach = 15.0f;

// The cell range of the square of half-side kReach about (x, y); false when
// it leaves the grid (or the position is not a number).
bool cellBox(float x, float y, uint8_t (&box)[4]) {
  const float lo[2] = {(x - kReach) / static_cast<float>(kStepCell),
                       (y - kReach) / static_cast<float>(kStepCell)};
  const float hi[2] = {(x + kReach) / static_cast<float>(kStepCell),
                       (y + kReach) / static_cast<float>(kStepCell)};
  if (!(lo[0] >= 0.0f && lo[1] >= 0.0f && hi[0] < static_cast<float>(kStepCols) &&
        hi[1] < static_cast<float>(kStepRows))) {
    return false;
  }
  box[0] = static_cast<uint8_t>(lo[0]);
  box[1] = static_cast<uint8_t>(hi[0]);
  box[2] = static_cast<uint8_t>(lo[1]);
  box[3] = static_cast<uint8_t>(hi[1]);
  return true;
}

void enterBall(StepMemory& s, int i, const Ball& b) {
  const uint32_t bit = 1u << i;
  s.gridded |= bit;
  if (!cellBox(b.x, b.y, s.box[i])) {
    s.anywhere |= bit;
    return;
  }
  for (int r = s.box[i][2]; r <= s.box[i][3]; ++r) {
    for (int c = s.box[i][0]; c <= s.box[i][1]; ++c) s.cells[r][c] |= bit;
  }
}

void leaveBall(StepMemory& s, int i) {
  const uint32_t bit = 1u << i;
  s.gridded &= ~bit;
  if (s.anywhere & bit) {
    s.anywhere &= ~bit;
    return;
  }
  for (int r = s.box[i][2]; r <= s.box[i][3]; ++r) {
    for (int c = s.box[i][0]; c <= s.box[i][1]; ++c) s.cells[r][c] &= ~bit;
  }
}

}  // namespace

void stepPhysics(Game& g) {
  StepMemory s{};
  stepPhysics(g, s);
}

void stepPhysics(Game& g, StepMemory& s) {
  if (!s.started) {
    // Everything but the record of the balls, which advanceShot keeps.
    std::memset(&s, 0, offsetof(StepMemory, after));
    s.started = 1;
    for (int i = 0; i < kBallCount; ++i) {
      if (g.balls[i].onTable) s.onTable |= 1u << i;
    }
  }
  uint32_t on = s.onTable;

  // Motion, then pockets and cushions. stepPhysics moves every ball before
  // testing any pocket, but both phases of a ball touch only that ball (and
  // the potted list, which still fills in ball order), so doing them ball by
  // ball is the same.
  uint32_t changed = 0;
  for (uint32_t m = on & ~s.unchanged; m; m &= m - 1u) {
    const int i = lowestBit(m);
    Ball& b = g.balls[i];
    const Ball before = b;
    if (i == kCueBall) {
      moveCueBall(b);
    } else {
      moveObjectBall(b);
    }
    bool acted = pocketAndCushions(g, i, nearAPocket(b.x, b.y));
    if (acted || std::memcmp(&before, &b, sizeof b) != 0) changed |= 1u << i;
    if (!b.onTable) on &= ~(1u << i);
  }

  // Pairs. Balls are live when worked in this step; the others are the
  // gridded ones, and two of those need no check. A check is a no-op unless
  // the pair's squared distance is below 196 (or not a number), and until a
  // contact moves one of the two that distance is the one computed here from
  // the positions after the motion, bit for bit (the squares do not care
  // which ball is subtracted from which). So the pairs in contact now are
  // found first; usually there are none and the phase is done.
  const uint32_t live = on & ~s.unchanged;
  // The live balls by the columns and by the rows of cells their squares of
  // half-side kReach cover: a live ball within 14 px of a point is in both
  // the column and the row of that point's cell.
  uint32_t liveCols[kStepCols] = {};
  uint32_t liveRows[kStepRows] = {};
  uint32_t liveAnywhere = 0;
  for (uint32_t m = live; m; m &= m - 1u) {
    const int l = lowestBit(m);
    uint8_t box[4];
    if (!cellBox(g.balls[l].x, g.balls[l].y, box)) {
      liveAnywhere |= 1u << l;
      continue;
    }
    liveCols[box[0]] |= 1u << l;
    liveCols[box[1]] |= 1u << l;
    liveRows[box[2]] |= 1u << l;
    liveRows[box[3]] |= 1u << l;
  }
  uint32_t rows = 0;  // bit i: contact[i] is not empty
  uint32_t contact[kBallCount];
  for (uint32_t m = live; m; m &= m - 1u) {
    const int l = lowestBit(m);
    const Ball& a = g.balls[l];
    const uint32_t bit = 1u << l;
    const float cx = a.x / static_cast<float>(kStepCell);
    const float cy = a.y / static_cast<float>(kStepCell);
    uint32_t partners;
    if (cx >= 0.0f && cy >= 0.0f && cx < static_cast<float>(kStepCols) &&
        cy < static_cast<float>(kStepRows)) {
      const int c = static_cast<int>(cx);
      const int r = static_cast<int>(cy);
      partners = (((liveCols[c] & liveRows[r]) | liveAnywhere) & ~((bit << 1) - 1u)) |
                 s.cells[r][c] | s.anywhere;
    } else {
      partners = (live & ~((bit << 1) - 1u)) | s.gridded;
    }
    if (!partners) continue;
    uint32_t found = 0;
    for (uint32_t p = partners; p; p &= p - 1u) {
      const int k = lowestBit(p);
      const float dx = g.balls[k].x - a.x;
      const float dy = g.balls[k].y - a.y;
      const float q = dx * dx + dy * dy;
      found |= static_cast<uint32_t>(!(q >= kContactDistSq)) << k;
    }
    for (uint32_t f = found; f; f &= f - 1u) {
      const int k = lowestBit(f);
      const int lo = k < l ? k : l;
      const int hi = k < l ? l : k;
      if (!(rows & (1u << lo))) contact[lo] = 0;
      rows |= 1u << lo;
      contact[lo] |= 1u << hi;
    }
  }
  // The pairs in contact, in the order of stepPhysics: i ascending, then j
  // ascending. A ball a contact has moved (moved) is checked against every
  // later ball, and every earlier one checks it, with the positions of the
  // moment.
  uint32_t moved = 0;
  const uint32_t first = rows & (0u - rows);
  for (uint32_t mi = rows ? on & ~(first - 1u) : 0u; mi; mi &= mi - 1u) {
    const int i = lowestBit(mi);
    const uint32_t bit = 1u << i;
    const uint32_t from = ~((bit << 1) - 1u);
    uint32_t later = on & from;
    // Nothing in contact at or after i, and no moved ball there.
    if (!((rows | moved) & ~(bit - 1u))) break;
    const uint32_t row = (rows & bit) ? contact[i] : 0u;
    for (;;) {
      const uint32_t due = (moved & bit) ? later : (row | moved) & later;
      if (!due) break;
      const int j = lowestBit(due);
      later &= ~((2u << j) - 1u);
      if (collide(g, i, j)) moved |= bit | (1u << j);
    }
  }
  const uint32_t touched = moved;
  s.written = (on & ~s.unchanged) | moved;
  // A ball that was worked but came out as it went in is unchanged too.
  s.unchanged = ~(changed | touched) & kAllBalls;
  s.onTable = on;
  // The grid holds exactly the unchanged balls on the table.
  const uint32_t resting = s.unchanged & on;
  for (uint32_t m = s.gridded & ~resting; m; m &= m - 1u) leaveBall(s, lowestBit(m));
  for (uint32_t m = resting & ~s.gridded; m; m &= m - 1u) {
    const int i = lowestBit(m);
    enterBall(s, i, g.balls[i]);
  }
}

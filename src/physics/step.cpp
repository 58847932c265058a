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

// The gridded balls that may lie within 14 px of ball b: those entered in the
// cell of its centre, or every one when the centre is off the grid.
uint32_t griddedNear(const StepMemory& s, const Ball& b) {
  const float cx = b.x / static_cast<float>(kStepCell);
  const float cy = b.y / static_cast<float>(kStepCell);
  if (!(cx >= 0.0f && cy >= 0.0f && cx < static_cast<float>(kStepCols) &&
        cy < static_cast<float>(kStepRows))) {
    return s.gridded;
  }
  return s.cells[static_cast<int>(cy)][static_cast<int>(cx)] | s.anywhere;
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

  // Pairs in the order of stepPhysics: i ascending, then j ascending. A ball
  // is live when its record may differ from the one its pair checks saw in
  // the previous step. Two balls that are not live need no check, nor a
  // live ball and a resting one outside its near set.
  uint32_t live = (~s.unchanged | changed) & on;
  uint32_t touched = 0;
  uint32_t near[kBallCount];
  for (uint32_t m = live; m; m &= m - 1u) {
    const int l = lowestBit(m);
    near[l] = griddedNear(s, g.balls[l]);
  }
  for (uint32_t mi = on; mi; mi &= mi - 1u) {
    const int i = lowestBit(mi);
    const uint32_t bit = 1u << i;
    uint32_t later = on & ~((bit << 1) - 1u);
    // Neither i nor anything after it is live: no check is left to make.
    if (!(live & bit) && !(later & live)) break;
    while (later) {
      uint32_t due;
      if (live & bit) {
        due = later & (live | near[i]);
      } else {
        // Only live partners that have i near them.
        due = 0;
        for (uint32_t m = later & live; m; m &= m - 1u) {
          const int j = lowestBit(m);
          if (near[j] & bit) due |= 1u << j;
        }
      }
      if (!due) break;
      const int j = lowestBit(due);
      later &= ~((2u << j) - 1u);
      if (collide(g, i, j)) {
        live |= bit | (1u << j);
        touched |= bit | (1u << j);
        near[i] = griddedNear(s, g.balls[i]);
        near[j] = griddedNear(s, g.balls[j]);
      }
    }
  }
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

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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Four lanes of single precision; each lane's arithmetic is the scalar
// operation, rounded the same.
typedef float Lanes __attribute__((vector_size(16)));
typedef int32_t LaneMask __attribute__((vector_size(16)));

inline uint32_t laneBits(LaneMask m) {
#if defined(__SSE2__)
  return static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(reinterpret_cast<__m128i>(m))));
#else
  return static_cast<uint32_t>((m[0] & 1) | (m[1] & 2) | (m[2] & 4) | (m[3] & 8));
#endif
}

// The balls k whose check against ball l would not stop at the distance
// test: !(q >= 196) with q the check's own squared distance (NaN counts).
// Over the remembered centres, l's bit included when l is not a number.
inline uint32_t withinContact(const StepMemory& s, float x, float y) {
  uint32_t found = 0;
  for (int v = 0; v < kStepLanes / 4; ++v) {
    Lanes px, py;
    std::memcpy(&px, s.xs + 4 * v, sizeof px);
    std::memcpy(&py, s.ys + 4 * v, sizeof py);
    const Lanes dx = px - x;
    const Lanes dy = py - y;
    const Lanes q = dx * dx + dy * dy;
    found |= laneBits(~(q >= kContactDistSq)) << (4 * v);
  }
  return found;
}

inline void remember(StepMemory& s, const Game& g, uint32_t balls) {
  for (uint32_t m = balls; m; m &= m - 1u) {
    const int i = lowestBit(m);
    s.xs[i] = g.balls[i].x;
    s.ys[i] = g.balls[i].y;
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
      s.xs[i] = g.balls[i].x;
      s.ys[i] = g.balls[i].y;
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

  // Pairs. Balls are live when worked in this step, and two balls that are
  // not live need no check. A check is a no-op unless the pair's squared
  // distance is below 196 (or not a number), and until a contact moves one
  // of the two that distance is the one computed here from the positions
  // after the motion, bit for bit (the squares do not care which ball is
  // subtracted from which). So the pairs in contact now are found first;
  // usually there are none and the phase is done.
  const uint32_t live = on & ~s.unchanged;
  remember(s, g, live);
  uint32_t rows = 0;  // bit i: contact[i] is not empty
  uint32_t contact[kBallCount];
  for (uint32_t m = live; m; m &= m - 1u) {
    const int l = lowestBit(m);
    const uint32_t found = withinContact(s, g.balls[l].x, g.balls[l].y) & on & ~(1u << l);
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
  remember(s, g, moved);
}

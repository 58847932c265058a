// The physics step: the same arithmetic as the reference step, in the same
// order, with the work skipped that cannot change anything.
//
// Why the skipping is exact: each phase of a step is a fixed function of the
// records it reads. A ball whose record did not change at all during the
// previous step went through its motion, its pocket and cushion tests and
// its checks against every other such ball with these very inputs and came
// out unchanged, so repeating them now changes nothing either. Balls that
// changed (or might have) are worked in full, in the reference step's order,
// except for checks against balls shown to be out of contact, which stop at
// the distance test anyway. The pocket test is also skipped where no
// pocket's capture circle can reach. The motion of four balls runs at once,
// lane by lane the very operations of the scalar step.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>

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

inline int lowestBit(uint32_t m) { return std::countr_zero(m); }

// False when no pocket's capture circle can contain the centre (x, y). The
// bounds are exact: with y strictly between 167 and 583, |dy| >= 19 for
// every pocket, so dx*dx + dy*dy >= 361 >= radius^2 in float as well.
inline bool nearAPocket(float x, float y) {
  if (y > kPockets[0].y + kPocketReach && y < kPockets[3].y - kPocketReach) return false;
  if (x > kPockets[0].x + kPocketReach && x < kPockets[1].x - kPocketReach) return false;
  if (x > kPockets[1].x + kPocketReach && x < kPockets[2].x - kPocketReach) return false;
  return true;
}

constexpr float kNearReach = 30.0f;
constexpr float kDriftLimit = 7.5f;

// Four lanes of single precision; each lane's arithmetic is the scalar
// operation, rounded the same. GCC and Clang have them as vector types;
// elsewhere (or with FELTWICK_PORTABLE_LANES, which a test build sets so
// that this form runs the suite too) they are plain arrays whose operators
// are written out lane by lane, to the same bits.
#if (defined(__GNUC__) || defined(__clang__)) && !defined(FELTWICK_PORTABLE_LANES)
#define FELTWICK_VECTOR_LANES 1
typedef float Lanes __attribute__((vector_size(16)));
typedef int32_t LaneMask __attribute__((vector_size(16)));
inline LaneMask bitsOf(Lanes v) { return __builtin_bit_cast(LaneMask, v); }
inline Lanes lanesOf(LaneMask m) { return __builtin_bit_cast(Lanes, m); }
#else
struct Lanes {
  float v[4];
  float operator[](int i) const { return v[i]; }
};
struct LaneMask {
  int32_t v[4];
  int32_t operator[](int i) const { return v[i]; }
};

template <class R, class T, class F>
inline R lanewise(T a, T b, F f) {
  R r;
  for (int i = 0; i < 4; ++i) r.v[i] = f(a.v[i], b.v[i]);
  return r;
}
// A comparison sets every bit of a lane where it holds, as a vector one does.
template <class F>
inline LaneMask compare(Lanes a, Lanes b, F f) {
  return lanewise<LaneMask>(a, b, [f](float x, float y) { return f(x, y) ? int32_t{-1} : int32_t{0}; });
}

inline Lanes operator+(Lanes a, Lanes b) { return lanewise<Lanes>(a, b, std::plus<>{}); }
inline Lanes operator-(Lanes a, Lanes b) { return lanewise<Lanes>(a, b, std::minus<>{}); }
inline Lanes operator*(Lanes a, Lanes b) { return lanewise<Lanes>(a, b, std::multiplies<>{}); }
inline Lanes operator/(Lanes a, Lanes b) { return lanewise<Lanes>(a, b, std::divides<>{}); }
inline LaneMask operator<(Lanes a, Lanes b) { return compare(a, b, std::less<>{}); }
inline LaneMask operator>(Lanes a, Lanes b) { return compare(a, b, std::greater<>{}); }
inline LaneMask operator<=(Lanes a, Lanes b) { return compare(a, b, std::less_equal<>{}); }
inline LaneMask operator>=(Lanes a, Lanes b) { return compare(a, b, std::greater_equal<>{}); }
inline LaneMask operator&(LaneMask a, LaneMask b) { return lanewise<LaneMask>(a, b, std::bit_and<>{}); }
inline LaneMask operator|(LaneMask a, LaneMask b) { return lanewise<LaneMask>(a, b, std::bit_or<>{}); }
inline LaneMask operator^(LaneMask a, LaneMask b) { return lanewise<LaneMask>(a, b, std::bit_xor<>{}); }
inline LaneMask operator~(LaneMask a) { return a ^ LaneMask{-1, -1, -1, -1}; }
inline LaneMask operator!=(LaneMask a, LaneMask b) {
  return lanewise<LaneMask>(a, b, [](int32_t x, int32_t y) { return x != y ? int32_t{-1} : int32_t{0}; });
}
inline LaneMask bitsOf(Lanes v) { return bitCast<LaneMask>(v); }
inline Lanes lanesOf(LaneMask m) { return bitCast<Lanes>(m); }
#endif

inline Lanes splat(float v) { return Lanes{v, v, v, v}; }

// Per lane: a where m is set, else b.
inline Lanes select(LaneMask m, Lanes a, Lanes b) { return lanesOf((bitsOf(a) & m) | (bitsOf(b) & ~m)); }

inline Lanes laneSqrt(Lanes v) {
#if defined(FELTWICK_VECTOR_LANES) && defined(__SSE2__)
  return reinterpret_cast<Lanes>(_mm_sqrt_ps(reinterpret_cast<__m128>(v)));
#else
  return Lanes{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

inline uint32_t laneBits(LaneMask m) {
#if defined(FELTWICK_VECTOR_LANES) && defined(__SSE2__)
  return static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(reinterpret_cast<__m128i>(m))));
#else
  return static_cast<uint32_t>((m[0] & 1) | (m[1] & 2) | (m[2] & 4) | (m[3] & 8));
#endif
}

// The balls k whose squared distance q from (x, y) has !(q >= reachSq)
// (NaN counts), over the remembered centres. With reachSq 196 and (x, y)
// a ball's centre, q is its check's own squared distance: these are the
// checks that do not stop at the distance test.
inline uint32_t within(const StepMemory& s, float x, float y, float reachSq) {
  uint32_t found = 0;
  for (int v = 0; v < kStepLanes / 4; ++v) {
    Lanes px, py;
    std::memcpy(&px, s.xs + 4 * v, sizeof px);
    std::memcpy(&py, s.ys + 4 * v, sizeof py);
    const Lanes dx = px - splat(x);
    const Lanes dy = py - splat(y);
    const Lanes q = dx * dx + dy * dy;
    found |= laneBits(~(q >= splat(reachSq))) << (4 * v);
  }
  return found;
}

// moveObjectBall on four balls at once, lane by lane the same operations;
// a branch of the scalar form becomes a choice between its two results.
// Also tells which lanes need no pocket or cushion work: away from every
// pocket and inside the cushions, where pocketAndCushions does nothing.
struct FourBalls {
  Lanes x, y, vx, vy, topSpin, sideSpin;
};

inline void moveFourObjectBalls(FourBalls& b, uint32_t& quiet, uint32_t& differs) {
  const Lanes zero = splat(0.0f);
  const Lanes q = b.vx * b.vx + b.vy * b.vy;
  const LaneMask moving = q > zero;
  const Lanes speed = laneSqrt(q);
  const Lanes n = ((speed * splat(kFrictionFactor) + splat(kFrictionConstant)) * splat(-kStep)) + speed;
  const LaneMask stops = moving & (n < splat(kStopSpeed));
  const LaneMask slows = moving & ~stops;
  const Lanes k = n / speed;
  const Lanes vx = select(stops, zero, select(slows, b.vx * k, b.vx));
  const Lanes vy = select(stops, zero, select(slows, b.vy * k, b.vy));
  const Lanes topSpin = select(slows, b.topSpin, zero);
  const Lanes sideSpin = select(slows, b.sideSpin, zero);
  const Lanes x = b.x + vx * splat(kStep);
  const Lanes y = b.y + vy * splat(kStep);
  const LaneMask awayFromPockets =
      (y > splat(kPockets[0].y + kPocketReach)) & (y < splat(kPockets[3].y - kPocketReach));
  const LaneMask insideCushions = (x >= splat(kBallMinX)) & (x <= splat(kBallMaxX)) &
                                  (y >= splat(kBallMinY)) & (y <= splat(kBallMaxY));
  quiet = laneBits(awayFromPockets & insideCushions);
  const LaneMask diff = (bitsOf(x) ^ bitsOf(b.x)) | (bitsOf(y) ^ bitsOf(b.y)) |
                        (bitsOf(vx) ^ bitsOf(b.vx)) | (bitsOf(vy) ^ bitsOf(b.vy)) |
                        (bitsOf(topSpin) ^ bitsOf(b.topSpin)) |
                        (bitsOf(sideSpin) ^ bitsOf(b.sideSpin));
  differs = laneBits(diff != LaneMask{0, 0, 0, 0});
  b = FourBalls{x, y, vx, vy, topSpin, sideSpin};
}

inline void remember(StepMemory& s, const Game& g, uint32_t balls) {
  for (uint32_t m = balls; m; m &= m - 1u) {
    const int i = lowestBit(m);
    s.xs[i] = g.balls[i].x;
    s.ys[i] = g.balls[i].y;
  }
}

}  // namespace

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

  // Motion, then pockets and cushions. The reference step moves every ball
  // before testing any pocket, but both phases of a ball touch only that
  // ball (and the potted list, which still fills in ball order), so doing
  // them ball by ball is the same.
  uint32_t changed = 0;
  const uint32_t worked = on & ~s.unchanged;
  if (worked & 1u) {
    Ball& b = g.balls[kCueBall];
    const Ball before = b;
    moveCueBall(b);
    bool acted = pocketAndCushions(g, kCueBall, nearAPocket(b.x, b.y));
    if (acted || std::memcmp(&before, &b, sizeof b) != 0) changed |= 1u;
    if (!b.onTable) on &= ~1u;
  }
  // The object balls four at a time, in ball order; lanes beyond the last
  // ball work on a spare record.
  int index[kBallCount];
  int count = 0;
  for (uint32_t m = worked & ~1u; m; m &= m - 1u) index[count++] = lowestBit(m);
  Ball spare{};
  for (int first = 0; first < count; first += 4) {
    Ball* p[4];
    for (int k = 0; k < 4; ++k) p[k] = first + k < count ? &g.balls[index[first + k]] : &spare;
    FourBalls f{{p[0]->x, p[1]->x, p[2]->x, p[3]->x},
                {p[0]->y, p[1]->y, p[2]->y, p[3]->y},
                {p[0]->vx, p[1]->vx, p[2]->vx, p[3]->vx},
                {p[0]->vy, p[1]->vy, p[2]->vy, p[3]->vy},
                {p[0]->topSpin, p[1]->topSpin, p[2]->topSpin, p[3]->topSpin},
                {p[0]->sideSpin, p[1]->sideSpin, p[2]->sideSpin, p[3]->sideSpin}};
    uint32_t quiet, differs;
    moveFourObjectBalls(f, quiet, differs);
    for (int k = 0; k < 4; ++k) {
      p[k]->x = f.x[k];
      p[k]->y = f.y[k];
      p[k]->vx = f.vx[k];
      p[k]->vy = f.vy[k];
      p[k]->topSpin = f.topSpin[k];
      p[k]->sideSpin = f.sideSpin[k];
    }
    const int lanes = count - first < 4 ? count - first : 4;
    for (int k = 0; k < lanes; ++k) {
      const int i = index[first + k];
      bool acted = false;
      if (!((quiet >> k) & 1u)) {
        acted = pocketAndCushions(g, i, nearAPocket(g.balls[i].x, g.balls[i].y));
        if (!g.balls[i].onTable) on &= ~(1u << i);
      }
      if (acted || ((differs >> k) & 1u)) changed |= 1u << i;
    }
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
  // Each live ball's neighbours, the balls within kNearReach of it when
  // they were found, stay a superset of its contacts while no ball has
  // drifted kDriftLimit from where it was then: two balls at least 30 px
  // apart are still 15 px apart after moving 7.5 px each. Balls that are not
  // live have not moved since the drift was last taken, and a ball that
  // became live since, or a drift past the limit, finds them afresh.
  for (uint32_t m = live & s.haveNear; m; m &= m - 1u) {
    const int l = lowestBit(m);
    const float d = std::fabs(s.xs[l] - s.nearXs[l]) + std::fabs(s.ys[l] - s.nearYs[l]);
    if (!(d <= s.drift)) s.drift = d;
  }
  if ((live & ~s.haveNear) || !(s.drift < kDriftLimit)) {
    std::memcpy(s.nearXs, s.xs, sizeof s.xs);
    std::memcpy(s.nearYs, s.ys, sizeof s.ys);
    s.drift = 0.0f;
    s.haveNear = live;
    for (uint32_t m = live; m; m &= m - 1u) {
      const int l = lowestBit(m);
      s.neighbours[l] = within(s, s.xs[l], s.ys[l], kNearReach * kNearReach) & ~(1u << l);
    }
  }
  uint32_t rows = 0;  // bit i: contact[i] is not empty
  uint32_t contact[kBallCount];
  for (uint32_t m = live; m; m &= m - 1u) {
    const int l = lowestBit(m);
    const float x = s.xs[l];
    const float y = s.ys[l];
    uint32_t found = 0;
    for (uint32_t c = s.neighbours[l] & on; c; c &= c - 1u) {
      const int k = lowestBit(c);
      const float dx = s.xs[k] - x;
      const float dy = s.ys[k] - y;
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
  // The pairs in contact, in the reference step's order: i ascending, then j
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
  // Worked, not live: a ball potted in this step was written too.
  s.written = worked | moved;
  // A ball that was worked but came out as it went in is unchanged too.
  s.unchanged = ~(changed | moved) & kAllBalls;
  s.onTable = on;
  remember(s, g, moved);
}

// The computer opponent: placing the cue ball, choosing the shot (planner,
// nearest ball, random look-ahead), the level error, and the visible turn of
// the cue and build-up of power before the strike.
#include "ai/computer.h"
#include "ai/testing.h"

#include <cmath>

#include "physics/physics.h"
#include "physics/testing.h"
#include "state/helpers.h"
#include "state/float_math.h"

namespace {

// Planner.
constexpr float kNoScore = -1e9f;
constexpr float kCornerEntry = 0.35f;   // least cosine into a corner pocket
constexpr float kMiddleEntry = 0.55f;   // least cosine into a middle pocket
constexpr float kCornerRadius = 17.0f;  // pockets wider than this are corners
constexpr float kGhostDistance = 14.0f; // px, cue centre to ball centre at contact
constexpr float kLeastCut = 0.22f;      // least cosine between the two paths
constexpr float kPathClearance = 13.8f; // px, from another ball to either path
constexpr float kColourBonus = 0.04f;   // score per point of a colour
constexpr float kPastPocket = 12.0f;    // px the ball is sent beyond the centre

// Nearest ball.
constexpr float kLineClearance = 14.0f;
constexpr float kBlockedPenalty = 400.0f;

// Look-ahead.
constexpr int kCandidates = 90;
constexpr int kCandidateSteps = 9600;  // 20 s of simulated time
constexpr float kFallbackSpeed = 500.0f;

// Placement.
constexpr int kPlaceTries = 70;
constexpr float kPlaceDiscRadius = 65.6f;
constexpr float kNoPotScore = -5.0f;

// Execution.
constexpr float kPlaceWait = 0.9f;   // s before the cue ball is placed
constexpr float kThinkWait = 0.7f;   // s before the shot is chosen
constexpr float kTurnTime = 0.8f;    // s of cue turning; also the bar's fill
constexpr float kStrikeWait = 0.95f; // s of power build-up before the strike

struct Vec {
  float x;
  float y;
};

// The ball-on rule with g's rule state.
bool isOn(const Game& g, int id) { return isBallOn(id, g.redsLeft, g.colourOn, g.colourIndex); }

// Distance from p to the segment a-b: the projection clamped to [0, 1]; a
// segment of zero length counts as its start point.
float segmentDistance(Vec p, Vec a, Vec b) {
  float dx = b.x - a.x;
  float dy = b.y - a.y;
  float len2 = dx * dx + dy * dy;
  float nx = a.x;
  float ny = a.y;
  if (len2 > 0.0f) {
    float t = clampf(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0f, 1.0f);
    nx = a.x + t * dx;
    ny = a.y + t * dy;
  }
  float ex = p.x - nx;
  float ey = p.y - ny;
  return std::sqrt(ex * ex + ey * ey);
}

// True when a ball 1-21 of g on the table other than except lies closer
// than limit to either segment (the second may be null).
bool pathBlocked(const Game& g, int except, Vec a, Vec b, const Vec* c, const Vec* d,
                 float limit) {
  for (int m = 1; m < kBallCount; ++m) {
    const Ball& o = g.balls[m];
    if (m == except || !o.onTable) continue;
    Vec p{o.x, o.y};
    if (segmentDistance(p, a, b) < limit) return true;
    if (c && segmentDistance(p, *c, *d) < limit) return true;
  }
  return false;
}

// The look-ahead c of one candidate shot from live, as the strike prepares
// the real record but without a miscue and without spin.
void prepareCandidate(Game& c, const Game& live, float angle, float speed) {
  c = live;
  Ball& cue = c.balls[kCueBall];
  cue.vx = speed * gameCos(angle);
  cue.vy = speed * gameSin(angle);
  cue.topSpin = 0.0f;
  cue.sideSpin = 0.0f;
  beginShot(c);
}

// The search's own acceptance rule, not the referee's: a simulated shot c
// is taken when its first contact is a ball on, every ball it potted was on
// and the cue ball stayed up, all judged with the rule state of live (the
// game before the shot). Two colours potted after a red pass here although
// the referee calls that a foul: the search has always accepted them, and
// its decisions are pinned.
bool onlyBallsOnHitAndPotted(const Game& c, const Game& live) {
  auto on = [&live](int id) { return isOn(live, id); };
  if (c.shot.cuePotted) return false;
  if (c.shot.firstHit < 1 || c.shot.firstHit >= kBallCount || !on(c.shot.firstHit)) return false;
  for (int k = 0; k < c.shot.pottedCount; ++k) {
    if (!on(c.shot.potted[k])) return false;
  }
  return true;
}

// Simulates the prepared candidate c (judged by the rule state of live).
using RunCandidate = void (*)(Game& c, const Game& live);

void runPlain(Game& c, const Game&) {
  for (int steps = 0; steps < kCandidateSteps && !ballsAtRest(c); ++steps) stepPhysicsReference(c);
}

// Steps like runPlain, but stops as soon as the candidate is certain to be
// turned down: the cue ball potted, a first contact that is not on, or a
// ball potted that is not on. Nothing later can make such a shot acceptable.
void runFast(Game& c, const Game& live) {
  StepMemory s{};
  int seen = 0;
  for (int steps = 0; steps < kCandidateSteps && !ballsAtRest(c); ++steps) {
    stepPhysics(c, s);
    if (c.shot.cuePotted) return;
    if (c.shot.firstHit >= 0 && !isOn(live, c.shot.firstHit)) return;
    for (; seen < c.shot.pottedCount; ++seen) {
      if (!isOn(live, c.shot.potted[seen])) return;
    }
  }
}

// The random search from g; run simulates each prepared candidate on c.
ShotPlan searchWith(RunCandidate run, const Game& g, Game& c, Rng& r) {
  ShotPlan shot{1, 0.0f, kFallbackSpeed, kNoScore, -1, -1};
  shot.angle = kTwoPi * rngUniform(r);
  for (int n = 0; n < kCandidates; ++n) {
    float angle = kTwoPi * rngUniform(r);
    float power = 0.35f + 0.35f * rngUniform(r);
    float speed = strikeSpeed(power);
    prepareCandidate(c, g, angle, speed);
    run(c, g);
    if (onlyBallsOnHitAndPotted(c, g)) {
      shot.angle = angle;
      shot.speed = speed;
      shot.ball = c.shot.firstHit;
      return shot;
    }
  }
  return shot;
}

void executeShot(Game& g, ComputerTurn& turn, Rng& r) {
  float s = clampf(turn.computerTimer / kTurnTime, 0.0f, 1.0f);
  if (turn.computerPhase == TurnCue) {
    g.aimAngle = turn.aimStartAngle + (turn.aimTurn * (3.0f - 2.0f * s)) * (s * s);
    if (s >= 1.0f) {
      turn.computerPhase = BuildPower;
      turn.computerTimer = 0.0f;
    }
    return;
  }
  g.computerPower = s * turn.plannedPower;
  if (turn.computerTimer > kStrikeWait) {
    g.aimAngle = turn.plannedAngle;
    const float side = g.spinSide;
    const float top = g.spinTop;
    g.spinSide = 0.0f;
    g.spinTop = 0.0f;
    strikeCue(g, r, turn.plannedPower);
    g.spinSide = side;
    g.spinTop = top;
  }
}

}  // namespace

int computerLevel(int level) {
  if (level <= 0) return 2;
  if (level > 3) return 3;
  return level;
}

float rollDistance(float v) {
  constexpr float kRatio = kFrictionConstant / kFrictionFactor;
  static_assert(kRatio == 522.7273f, "the roll distance's constant is the friction law's ratio");
  return (v - kRatio * gameLog(1.0f + (kFrictionFactor * v) / kFrictionConstant)) / kFrictionFactor;
}

float speedForDistance(float d) {
  float low = 0.0f;
  float high = 3000.0f;
  for (int k = 0; k < 40; ++k) {
    float m = (low + high) / 2.0f;
    if (rollDistance(m) < d) {
      low = m;
    } else {
      high = m;
    }
  }
  return (low + high) / 2.0f;
}

ShotPlan planShot(const Game& g, float x, float y) {
  ShotPlan plan{0, 0.0f, 0.0f, kNoScore, -1, -1};
  float best = kNoScore;
  for (int i = 1; i < kBallCount; ++i) {
    const Ball& b = g.balls[i];
    if (!b.onTable || !isOn(g, i)) continue;
    const float bonus = i >= kFirstColour ? kColourBonus * static_cast<float>(ballValue(i)) : 0.0f;
    for (int p = 0; p < kPocketCount; ++p) {
      const Pocket& pk = kPockets[p];
      float ox = pk.x - b.x;
      float oy = pk.y - b.y;
      float u = std::sqrt(ox * ox + oy * oy);
      float nx = ox / u;
      float ny = oy / u;
      float entry = pk.radius > kCornerRadius ? kCornerEntry : kMiddleEntry;
      if (nx * pk.dirX + ny * pk.dirY < entry) continue;
      float gx = b.x - kGhostDistance * nx;
      float gy = b.y - kGhostDistance * ny;
      if (gx < kBallMinX || gx > kBallMaxX || gy < kBallMinY || gy > kBallMaxY) continue;
      float cx = gx - x;
      float cy = gy - y;
      float e = std::sqrt(cx * cx + cy * cy);
      if (e < 1.0f) continue;
      float k = (cx * nx + cy * ny) / e;
      if (k < kLeastCut) continue;
      const Vec cue{x, y}, ghost{gx, gy}, ball{b.x, b.y}, pocket{pk.x, pk.y};
      if (pathBlocked(g, i, cue, ghost, &ball, &pocket, kPathClearance)) continue;
      float score = (2.0f * k - (u + e) / 1300.0f) + bonus;
      if (!(score > best)) continue;
      float vBall = speedForDistance(u + kPastPocket);
      float vHit = clampf((vBall / (0.98f * k)) * 1.05f + 25.0f, 90.0f, 1300.0f);
      float speed = clampf(speedForDistance(e + rollDistance(vHit)), 120.0f, 1450.0f);
      plan = ShotPlan{1, gameAtan2(cy, cx), speed, score, i, p};
      best = score;
    }
  }
  return plan;
}

ShotPlan nearestBallShot(const Game& g) {
  const Ball& cue = g.balls[kCueBall];
  int chosen = -1;
  float bestKey = 0.0f;
  float chosenDist = 0.0f;
  bool chosenBlocked = false;
  for (int i = 1; i < kBallCount; ++i) {
    const Ball& b = g.balls[i];
    if (!b.onTable || !isOn(g, i)) continue;
    float dx = b.x - cue.x;
    float dy = b.y - cue.y;
    float dist = std::sqrt(dx * dx + dy * dy);
    bool blocked =
        pathBlocked(g, i, Vec{cue.x, cue.y}, Vec{b.x, b.y}, nullptr, nullptr, kLineClearance);
    float key = blocked ? dist + kBlockedPenalty : dist;
    if (chosen < 0 || key < bestKey) {
      chosen = i;
      bestKey = key;
      chosenDist = dist;
      chosenBlocked = blocked;
    }
  }
  ShotPlan shot{0, 0.0f, 0.0f, kNoScore, -1, -1};
  if (chosen < 0 || chosenBlocked) return shot;
  const Ball& b = g.balls[chosen];
  shot.found = 1;
  shot.ball = chosen;
  shot.angle = gameAtan2(b.y - cue.y, b.x - cue.x);
  shot.speed = clampf(speedForDistance(std::fmin(chosenDist, 500.0f) + 46.226067f), 150.0f, 700.0f);
  return shot;
}

ShotPlan searchRandomShots(const Game& g, Game& lookahead, Rng& r) {
  return searchWith(runFast, g, lookahead, r);
}

ShotPlan searchRandomShotsPlain(const Game& g, Game& lookahead, Rng& r) {
  return searchWith(runPlain, g, lookahead, r);
}

void placeCueBallForComputer(Game& g, Rng& r) {
  float bestScore = kNoScore;
  float bestX = 265.85f;
  float bestY = 375.0f;
  for (int n = 0; n < kPlaceTries; ++n) {
    float a = rngUniform(r);
    float b = rngUniform(r);
    float radius = kPlaceDiscRadius * std::sqrt(a);
    float theta = kPi / 2.0f + kPi * b;
    float x = kDCentreX + radius * gameCos(theta);
    float y = kDCentreY + radius * gameSin(theta);
    if (!isLegalCuePlace(g, x, y)) continue;
    ShotPlan plan = planShot(g, x, y);
    float score = plan.found ? plan.score : kNoPotScore;
    if (score > bestScore) {
      bestScore = score;
      bestX = x;
      bestY = y;
    }
  }
  if (!isLegalCuePlace(g, bestX, bestY)) {
    // Only when every point was discarded and the default is covered too.
    bestX = 245.85f;
    bestY = 375.0f;
  }
  placeCueBall(g, bestX, bestY);
}

void aimComputerShot(const Game& g, ComputerTurn& turn, Rng& r, float angle, float speed,
                     float errorScale) {
  const int level = computerLevel(g.playerLevel[g.currentPlayer]);
  float u[12];
  for (float& v : u) v = rngUniform(r);
  float g1 = (u[0] + u[1] + u[2] + u[3] + u[4] + u[5] - 3.0f) * 1.4142f;
  float g2 = (u[6] + u[7] + u[8] + u[9] + u[10] + u[11] - 3.0f) * 1.4142f;
  turn.plannedAngle = angle + (((kAimErrorDeg[level - 1] * errorScale) * g1) * kPi) / 180.0f;
  float power = strikePower(speed * (1.0f + kPowerError[level - 1] * g2));
  turn.plannedPower = clampf(power, 0.04f, 1.0f);
  turn.aimStartAngle = g.aimAngle;
  float delta = turn.plannedAngle - turn.aimStartAngle;
  while (delta > kPi) delta -= kTwoPi;
  while (delta < -kPi) delta += kTwoPi;
  turn.aimTurn = delta;
  turn.computerPhase = TurnCue;
  turn.computerTimer = 0.0f;
}

void chooseComputerShot(const Game& g, ComputerTurn& turn, Rng& r) {
  const Ball& cue = g.balls[kCueBall];
  ShotPlan plan = planShot(g, cue.x, cue.y);
  const int level = computerLevel(g.playerLevel[g.currentPlayer]);
  if (plan.found && (level != 1 || rngUniform(r) >= kEasySetAside)) {
    aimComputerShot(g, turn, r, plan.angle, plan.speed, 1.0f);
    return;
  }
  ShotPlan shot = nearestBallShot(g);
  if (!shot.found) shot = searchRandomShots(g, turn.lookahead, r);
  aimComputerShot(g, turn, r, shot.angle, shot.speed, 0.5f);
}

void restartComputerTurn(ComputerTurn& turn) {
  turn.computerPhase = Think;
  turn.computerTimer = 0.0f;
}

void computerTurn(Game& g, ComputerTurn& turn, Rng& r, float dt) {
  const GameState before = g.state;
  turn.computerTimer += dt;
  if (before == BallInHand) {
    if (turn.computerTimer > kPlaceWait) placeCueBallForComputer(g, r);
  } else if (before == Aiming) {
    if (turn.computerPhase == Think) {
      if (turn.computerTimer > kThinkWait) chooseComputerShot(g, turn, r);
    } else {
      executeShot(g, turn, r);
    }
  }
  // The cue ball placed or the shot struck: whatever comes next starts over.
  if (g.state != before) restartComputerTurn(turn);
}

// physics: the game's random generator, the fixed-step ball motion
// (friction, spin, pockets, cushions, collisions), the cue strike and the
// re-spotting of colours.
//
// Depends on the records (state/) only. Every function works on the Game
// record it is given (the live one or the computer's look-ahead copy) and
// draws from the generator it is given, so the same records always evolve
// the same way. Nothing here touches the application record.
#pragma once

#include <cstdint>

#include "state/helpers.h"
#include "state/state.h"

// ---- Random generator ----------------------------------------------------

// xorshift64. The game keeps one, shared by the strike, the re-spotting
// and the computer, and never reseeds it, so every run sees the same
// sequence; every function that draws is handed it.
struct Rng {
  uint64_t state;
};

constexpr uint64_t kRngSeed = 88172645463325252ull;

// Advances r and returns the new state.
uint64_t rngNext(Rng& r);
// One rngNext; bits 11-34 of the state as a float in [0, 1).
float rngUniform(Rng& r);

// ---- Motion --------------------------------------------------------------

constexpr float kStep = 1.0f / 480.0f;    // s; one physics step
// The friction law: a rolling ball loses (kFrictionFactor * speed +
// kFrictionConstant) px/s every second.
constexpr float kFrictionFactor = 0.22f;     // per second, of the speed
constexpr float kFrictionConstant = 115.0f;  // px/s^2
constexpr float kStopSpeed = 5.0f;        // px/s; below this a ball stops
constexpr float kShotTimeLimit = 30.0f;   // s; then every ball is stopped

// The step's record of the centres: one lane per ball, rounded up to whole
// groups of four.
constexpr int kStepLanes = 24;

// What the step remembers between the steps of one shot. Balls whose record
// did not change at all during the previous step ("resting" here, though an
// unchanged ball need not be still) are skipped: their own motion, pocket
// and cushion work and their checks against each other would repeat with
// the same inputs. The others ("live") are tested for contact only against
// their near set: the balls within 30 px of them when it was found, which
// holds until some ball has moved 7.5 px since. Clear it ({}) to start.
struct StepMemory {
  int32_t started;     // 0 before the first step
  uint32_t unchanged;  // bit i: ball i unchanged in the previous step
  uint32_t onTable;    // bit i: ball i on the table
  uint32_t written;    // balls the last step may have written (worked or moved by a contact)
  alignas(16) float xs[kStepLanes];  // ball centres as the last step left them
  float ys[kStepLanes];
  uint32_t haveNear;   // balls whose near set holds
  float drift;         // the most any ball has moved (|dx| + |dy|) since the near sets were found
  uint32_t neighbours[kBallCount];  // per ball in haveNear: its near set
  alignas(16) float nearXs[kStepLanes];  // the centres when the near sets were found
  float nearYs[kStepLanes];
  Ball after[kBallCount];  // advanceShot: the balls as its last step left them
};

// One fixed step of 1/480 s on g: friction and spin, pockets, cushions,
// ball-to-ball collisions, doing only the work that can change something
// (see StepMemory). Writes g.balls, g.shot (firstHit, potted, cuePotted) and
// raises g.soundBallHit, g.soundCushionHit, g.soundPocket. Uses no random
// numbers. s must have seen every earlier step of g since it was cleared;
// after changing g from outside, clear it. The live shot and the computer's
// simulated candidates both step this way.
void stepPhysics(Game& g, StepMemory& s);

// stepPhysics plus the shot clock: g.shot.elapsed += kStep, and past 30 s
// every ball's velocity is set to 0. The memory starts afresh by itself
// when g's balls are not as its last step left them (a new shot, a ball
// put back or moved), so the live game can keep one for good.
void advanceShot(Game& g, StepMemory& s);

// True when every ball on the table has vx and vy exactly 0.
bool ballsAtRest(const Game& g);

// ---- Strike and re-spot -----------------------------------------------------

// The strike speed law: the cue-ball speed of a shot at power 0..1.
constexpr float kMinStrikeSpeed = 60.0f;      // px/s at power 0
constexpr float kStrikeSpeedRange = 1440.0f;  // px/s added at power 1

// The speed of a shot at power (clamped to [0, 1]).
inline float strikeSpeed(float power) {
  return kMinStrikeSpeed + kStrikeSpeedRange * clampf(power, 0.0f, 1.0f);
}
// The power (not clamped) whose shot has the given speed.
inline float strikePower(float speed) { return (speed - kMinStrikeSpeed) / kStrikeSpeedRange; }

// Plays the shot on g: power in [0, 1] (clamped) with g.aimAngle and the
// spin setting, a possible miscue drawn from r (one or two numbers, only
// with the tip more than 0.8 radii off centre), the shot record snapshot,
// the strike cue, the computer's power bar emptied, state Rolling. The
// caller decides whether a shot may be played.
void strikeCue(Game& g, Rng& r, float power);

// Puts g's cue ball in hand down at (x, y) at rest, points the cue at
// (802, 375) and moves g to Aiming. The caller checks the place.
void placeCueBall(Game& g, float x, float y);

// Starts a shot on g: the shot record's snapshot of g's rule state, no first
// hit, nothing potted, the shot clock at 0, state Rolling. The live strike
// and the computer's simulated candidates both begin this way.
void beginShot(Game& g);

// Puts colour id of g back on the table: its own spot, else the highest free
// spot, else along its spot's row, else a random free point (at most 2000
// draws from r). Writes g.balls[id] only.
void respotBall(Game& g, Rng& r, int id);

// ai: the computer opponent's choice of shot and its visible execution.
//
// The computer places the cue ball in the D, then chooses each shot in one
// frame: a geometric pot planner, else a plain shot at the nearest ball on,
// else random shots simulated on a look-ahead copy, else a random angle. A level
// error is added, and the cue is seen turning and the power bar filling
// before the shot goes through strikeCue, always without spin.
//
// Every random number comes from the generator it is handed, in a fixed
// order, so a given generator state always yields the same decisions.
//
// Depends on physics (generator, step, strike) and the records (the table,
// its tests and the ball-on rule, the game it plays and the ComputerTurn it
// keeps: the computer's part of the application record).
#pragma once

#include <cstdint>

#include "physics/physics.h"
#include "state/state.h"

// ---- Levels ------------------------------------------------------------------

// Indexed by computerLevel(level) - 1: Easy, Medium, Hard.
constexpr float kAimErrorDeg[3] = {2.6f, 1.0f, 0.28f};  // deg, one standard deviation
constexpr float kPowerError[3] = {0.1f, 0.06f, 0.03f};  // fraction of speed, one sd
constexpr float kEasySetAside = 0.15f;  // chance that Easy ignores a planned pot

// The level the computer plays at: 1-3 as given, 0 or below as 2, above 3 as 3.
int computerLevel(int level);

// ---- Planner -------------------------------------------------------------------

// The planner's result (and the shape every choice of shot is passed around in).
struct ShotPlan {
  int found;    // 1 when a shot was found
  float angle;  // rad, from the cue ball towards the ghost-ball position
  float speed;  // px/s, the cue-ball speed to play
  float score;  // the pot's score; -1e9 when nothing was found
  int ball;     // the ball aimed at, -1 none
  int pocket;   // index into kPockets of the planned pot, -1 none
};

// Distance in px that a ball sent at v px/s rolls before the friction law
// (115 + 0.22 v px/s^2) stops it.
float rollDistance(float v);

// The speed in px/s that rolls d px: forty bisection steps over [0, 3000];
// beyond the reach of 3000 the result is just under 3000.
float speedForDistance(float d);

// The best straight pot (ghost-ball aim) for a cue ball standing at (x, y):
// every ball on (g's rule state) against every pocket, clear paths only,
// the first of equal scores kept. Reads g.balls, g.redsLeft, g.colourOn,
// g.colourIndex; writes nothing.
ShotPlan planShot(const Game& g, float x, float y);

// A plain shot at the nearest ball on with a clear path from the cue ball;
// found 0 when no ball is on or the nearest (blocked balls count 400 px
// further) is blocked. Reads g; writes nothing.
ShotPlan nearestBallShot(const Game& g);

// Up to 90 random shots from g, each simulated to rest on lookahead (a
// record other than g); the first whose first contact is a ball on, with no
// ball that is not on potted and the cue ball not potted, is returned; else
// a random angle at 500 px/s. Draws 1 + 2 per candidate tried from r; found
// is always 1. Reads g; writes lookahead and r.
ShotPlan searchRandomShots(const Game& g, Game& lookahead, Rng& r);

// ---- Turn ----------------------------------------------------------------------

// Puts g's cue ball in hand on the best of 70 random points of the D (by
// the planner's score) and aims at (802, 375). Draws 140 numbers from r.
// Reads g; writes g.balls[0] (position, velocity, onTable), g.state
// (Aiming), g.aimAngle.
void placeCueBallForComputer(Game& g, Rng& r);

// Adds the level's error to a chosen shot (angle rad, speed px/s; the aim
// error is multiplied by errorScale) and starts the cue turn. Draws 12
// numbers from r. Reads g.playerLevel, g.currentPlayer, g.aimAngle; writes
// turn.plannedAngle, plannedPower, aimStartAngle, aimTurn, computerPhase
// (TurnCue), computerTimer (0).
void aimComputerShot(const Game& g, ComputerTurn& turn, Rng& r, float angle, float speed,
                     float errorScale);

// Chooses the shot from g's cue ball (planner; nearest ball with half the
// aim error; random search on turn.lookahead) and hands it to
// aimComputerShot. Reads g; writes turn (planned shot, phase, timer,
// lookahead) and r.
void chooseComputerShot(const Game& g, ComputerTurn& turn, Rng& r);

// The computer's turn from its beginning: phase Think, timer 0. Done
// whenever the game's state moves on under the computer (it placed the cue
// ball or struck, both in computerTurn) and when a frame is racked.
void restartComputerTurn(ComputerTurn& turn);

// One frame of the computer's turn on g (dt the capped frame time, s): adds
// dt to turn.computerTimer; in BallInHand places the cue ball once the
// timer exceeds 0.9 s; in Aiming chooses the shot once the timer exceeds
// 0.7 s in Think, turns the cue over 0.8 s in TurnCue, fills
// g.computerPower and strikes with zero spin once the timer exceeds 0.95 s
// in BuildPower. The human's spin setting is restored after the strike.
// When the call moved g's state on, the turn restarts
// (restartComputerTurn). Draws from r.
void computerTurn(Game& g, ComputerTurn& turn, Rng& r, float dt);

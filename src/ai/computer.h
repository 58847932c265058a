// ai: the computer opponent's choice of shot and its visible execution.
//
// The computer places the cue ball in the D, then chooses each shot in one
// frame: a geometric pot planner, else a plain shot at the nearest ball on,
// else random shots simulated on computer.lookahead, else a random angle. A level
// error is added, and the cue is seen turning and the power bar filling
// before the shot goes through strikeCue, always without spin.
//
// Every random number comes from the one game generator (rng) in a fixed
// order, so a given generator state always yields the same decisions.
//
// Depends on physics (generator, step, strike), rules (isBallOn) and the
// records (the table and its tests, game, and computer: the computer's part
// of the application record).
#pragma once

#include <cstdint>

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
// every ball on (live rule state) against every pocket, clear paths only,
// the first of equal scores kept. Reads game.balls, game.redsLeft,
// game.colourOn, game.colourIndex; writes nothing.
ShotPlan planShot(float x, float y);

// A plain shot at the nearest ball on with a clear path from the cue ball;
// found 0 when no ball is on or the nearest (blocked balls count 400 px
// further) is blocked. Reads game; writes nothing.
ShotPlan nearestBallShot();

// Up to 90 random shots, each simulated to rest on computer.lookahead; the first
// whose first contact is a ball on, with no ball that is not on potted and
// the cue ball not potted, is returned; else a random angle at 500 px/s.
// Draws 1 + 2 per candidate tried from rng; found is always 1. Reads game;
// writes computer.lookahead and rng.
ShotPlan searchRandomShots();

// ---- Turn ----------------------------------------------------------------------

// Puts the cue ball in hand on the best of 70 random points of the D (by the
// planner's score) and aims at (802, 375). Draws 140 numbers from rng.
// Reads game; writes game.balls[0] (position, velocity, onTable),
// game.state (Aiming), game.aimAngle.
void placeCueBallForComputer();

// Adds the level's error to a chosen shot (angle rad, speed px/s; the aim
// error is multiplied by errorScale) and starts the cue turn. Draws 12
// numbers from rng. Reads game.playerLevel, game.currentPlayer,
// game.aimAngle; writes computer.plannedAngle, computer.plannedPower,
// computer.aimStartAngle, computer.aimTurn, computer.computerPhase (TurnCue),
// computer.computerTimer (0).
void aimComputerShot(float angle, float speed, float errorScale);

// Chooses the shot from the cue ball's position (planner; nearest ball with
// half the aim error; random search) and hands it to aimComputerShot. Reads
// game; writes computer (planned shot, phase, timer, lookahead) and rng.
void chooseComputerShot();

// The computer's turn from its beginning: phase Think, timer 0. Done
// whenever the game's state moves on under the computer (it placed the cue
// ball or struck, both in computerTurn) and when a frame is racked.
void restartComputerTurn();

// One frame of the computer's turn (dt the capped frame time, s): adds dt to
// computer.computerTimer; in BallInHand places the cue ball once the timer
// exceeds 0.9 s; in Aiming chooses the shot once the timer exceeds 0.7 s in
// Think, turns the cue over 0.8 s in TurnCue, fills game.computerPower and
// strikes with zero spin once the timer exceeds 0.95 s in BuildPower. The
// human's spin setting is restored after the strike. When the call moved the
// game's state on, the turn restarts (restartComputerTurn).
void computerTurn(float dt);

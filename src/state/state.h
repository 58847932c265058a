// state: the records at the ground floor. The game record, the ball and the
// shot record, and the two parts of the application record that the layers
// below app/ read or write (what the screens and the speakers show, and the
// computer's turn). Every other layer includes this; it includes nothing of
// the game but the table's constants.
//
// Game holds no pointers and nothing outside itself, so the computer can
// copy it by value and simulate candidate shots on the copy with the real
// physics step; a match start clears it whole. Because the sound cues live
// in Game, a simulation on the copy is silent.
#pragma once

#include <cstdint>

#include "state/table.h"

constexpr int kMessageSize = 200;  // bytes, terminator included
constexpr int kPlayerNameSize = 24;

enum GameState : int32_t {
  Idle = 0,        // no frame set up yet
  BallInHand = 1,  // the player to play places the cue ball in the D
  Aiming = 2,      // the player to play aims, sets spin and shoots
  Rolling = 3,     // the balls are moving
  FrameOver = 4,   // the frame is decided
};

enum ComputerPhase : int32_t {
  Think = 0,       // waiting, then choosing the shot
  TurnCue = 1,     // turning the cue to the planned angle
  BuildPower = 2,  // filling the power bar, then the strike
};

// One ball. Object balls never carry spin; a ball off the table keeps its
// last position with zero velocity.
struct Ball {
  float x;         // centre, px
  float y;         // centre, px
  float vx;        // px/s
  float vy;        // px/s
  int32_t onTable; // non-zero while in play on the table
  float topSpin;   // follow (+) or screw (-), px/s; cue ball only
  float sideSpin;  // side, px/s, + when struck right of centre; cue ball only
};
static_assert(sizeof(Ball) == 28, "Ball is seven 32-bit fields");

// What the strike snapshots and the physics notes during one shot, for the
// referee. Rules are judged from the *Before fields, never the live ones.
struct ShotRecord {
  int32_t redsBefore;         // redsLeft at the strike
  int32_t colourOnBefore;     // colourOn at the strike
  int32_t colourIndexBefore;  // colourIndex at the strike
  int32_t firstHit;           // first ball the cue ball touched, -1 none
  int32_t pottedCount;        // entries used in potted
  int32_t potted[kBallCount]; // object balls in the order they dropped
  int32_t cuePotted;          // 1 when the cue ball dropped
  float elapsed;              // s of simulated time since the strike
};

struct Game {
  Ball balls[kBallCount];     // 0 cue, 1-15 reds, 16-21 yellow..black
  GameState state;
  int32_t currentPlayer;      // 0 or 1
  int32_t playerLevel[2];     // 0 human, 1 Easy, 2 Medium, 3 Hard
  int32_t score[2];           // points in the frame
  int32_t currentBreak;       // points of the visit in progress
  int32_t bestBreak[2];       // kept across the frames of a match
  int32_t framesWon[2];       // kept across the frames of a match
  int32_t redsLeft;           // 15 at the rack
  int32_t colourOn;           // 1: a red went down this visit, a colour is on
  int32_t colourIndex;        // after the reds: ball 16 + colourIndex is on
  ShotRecord shot;            // the shot in progress
  float aimAngle;             // rad, from +x towards +y (clockwise on screen)
  float computerPower;        // 0..1, the computer's power bar
  float spinSide;             // tip offset right of centre, ball radii
  float spinTop;              // tip offset above centre, ball radii
  char message[kMessageSize]; // the message line
  int32_t messageIsFoul;      // 1: drawn in the foul colour
  int32_t winner;             // -1 while the frame is in play
  float soundBallHit;         // strongest ball contact since last frame, px/s
  float soundCushionHit;      // strongest cushion contact, px/s
  int32_t soundPocket;        // 1: a ball dropped
  int32_t soundStrike;        // 1: the cue struck
  int32_t soundFoul;          // 1: the referee judged a foul
};

// What the screens and the speakers read of the application: render and
// audio see this part of App and nothing else of it.
struct View {
  bool inGame;                // false while the main menu is shown
  bool helpVisible;           // HOW TO PLAY panel shown
  int32_t menuHover;          // menu row under the mouse, -1 none
  int32_t mouseX;             // back-buffer px
  int32_t mouseY;             // back-buffer px
  bool charging;              // the human is charging power
  float power;                // the human's charge, 0..1
  int32_t guideMode;          // 0 OFF, 1 LINE, 2 FULL
  bool humanToAct;            // recomputed every game frame
  char playerName[2][kPlayerNameSize];  // "Player %d" buffers
  int32_t soundEnabled;       // 0 silences new sounds
  uint32_t noiseSeed;         // sound synthesizer's noise state
};

// The computer's turn in progress: the part of App the computer writes.
struct ComputerTurn {
  ComputerPhase computerPhase;
  float computerTimer;        // s in the current computer phase
  float plannedAngle;         // rad, error included
  float plannedPower;         // 0.04..1, error included
  float aimStartAngle;        // rad, aim when the choice was made
  float aimTurn;              // rad, planned - start, within [-pi, pi]
  Game lookahead;             // the computer's simulation copy
};

// ---- Table tests: pure questions about a game record ----------------------

// Point value: 0 cue ball, 1 red, 2 yellow .. 7 black.
int ballValue(int id);

// True when no ball of g but exceptId lies on the table within 14.3 of
// (x, y) (the cue ball counts like any other ball). The form without g reads
// the live game.
bool isSpotFree(const Game& g, float x, float y, int exceptId);
bool isSpotFree(float x, float y, int exceptId);

// The legal place for the cue ball in hand: inside the D, within the
// ball-centre limits and clear of every object ball of g on the table by
// 14.3. Human clicks, the placement preview and the computer all use it.
bool isLegalCuePlace(const Game& g, float x, float y);
bool isLegalCuePlace(float x, float y);

// Where a click or the preview puts the cue ball in hand for the mouse at
// (mouseX, mouseY): x = mouseX if above 106 else 107, then at most the
// baulk line 285.85; y = mouseY if above 156 else 157, then at most 593.
// Whether the place is legal is isLegalCuePlace(x, y).
void clampPlacement(int mouseX, int mouseY, float* x, float* y);

// The live game. Functions that only read or change a game take a Game& so
// the computer's copy and the tests' fixtures can go the same way.
extern Game game;
// The live application's two parts above (both are parts of app).
extern View& screen;
extern ComputerTurn& computer;

// "You"/"Computer" against the computer, else "Player 1"/"Player 2" (in
// screen.playerName), for the players of g. Valid until the next call for
// the same player.
const char* playerDisplayName(const Game& g, int player);
// The same for the live game.
const char* playerDisplayName(int player);

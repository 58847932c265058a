// state: the records at the ground floor. The game record, the ball and the
// shot record, and the two parts of the application record that the layers
// below app/ are handed (what the screens and the speakers show, and the
// computer's turn). Every other layer includes this; it includes nothing of
// the game but the table's constants. Nothing here, and nothing in the
// layers above up to app/, refers to a live record: every operation works
// on the records it is given.
//
// Game holds no pointers and nothing outside itself, so the computer can
// copy it by value and simulate candidate shots on the copy with the real
// physics step; a match start clears it whole. Because the sound cues live
// in Game, a simulation on the copy is silent.
#pragma once

#include <cstdint>

#include "state/table.h"

constexpr int kMessageSize = 200;  // bytes, terminator included
constexpr int kPlayerNameSize = 24;  // bytes, terminator included
constexpr int kNoticeSize = 96;      // bytes, terminator included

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
  int32_t playerLevel[2];     // 0 human, 1 Easy, 2 Medium, 3 Hard; [1] kNoOpponent: practice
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
// Every field 32-bit (the message a multiple of four bytes), so no padding:
// two games compare byte for byte, as the main loop's redraw test does. A new
// field keeps to that and moves this size on.
static_assert(sizeof(ShotRecord) == 116 && sizeof(Game) == 1032, "Game has no padding");

// What the screens and the speakers read of the application: render and
// audio are handed this part of App and nothing else of it. Laid out
// without padding, so that two views compare byte for byte (the main loop
// redraws when the view differs from the one last drawn).
constexpr int kPowerSteps = 20;  // steps of the power set without holding, 0..kPowerSteps

struct View {
  int32_t menuHover;          // menu row under the mouse, -1 none
  int32_t mouseX;             // back-buffer px
  int32_t mouseY;             // back-buffer px
  float power;                // the human's charge, 0..1
  int32_t guideMode;          // 0 OFF, 1 LINE, 2 FULL
  int32_t soundEnabled;       // 0 silences new sounds
  int32_t powerSteps;         // power set by PageUp/PageDown or the wheel, 0..kPowerSteps; 0 none
  int32_t ballLabels;         // 1: values on the balls, the balls named in words
  int32_t touch;              // 1: fingers play: the texts speak of touches
  bool inGame;                // false while the main menu is shown
  bool helpVisible;           // HOW TO PLAY panel shown
  bool charging;              // the human is charging power
  bool humanToAct;            // recomputed every game frame
  int32_t replayMark;         // 0, or REPLAY in the frame: 1 at speed, 2 at a quarter
  int32_t arranging;          // 1: the practice table is being arranged
  int32_t arrangeBall;        // the ball picked up while arranging, -1 none
  int32_t helpPage;           // 0 the HOW TO PLAY page, 1 the keys of practice and replay
  char notice[kNoticeSize];   // one line over the table ("" none): a refused code, say
};
static_assert(sizeof(View) == 56 + kNoticeSize, "View has no padding");

// The computer's turn in progress: the part of App the computer keeps
// between frames. No frame shows any of it.
struct ComputerTurn {
  ComputerPhase computerPhase;
  float computerTimer;        // s in the current computer phase
  float plannedAngle;         // rad, error included
  float plannedPower;         // 0.04..1, error included
  float aimStartAngle;        // rad, aim when the choice was made
  float aimTurn;              // rad, planned - start, within [-pi, pi]
  Game lookahead;             // the computer's simulation copy
};

// playerLevel[1] of a practice table: one player, no opponent. The referee
// then lets the player play on after a foul or a miss and gives nobody the
// foul's points.
constexpr int32_t kNoOpponent = -1;

inline bool isPractice(const Game& g) { return g.playerLevel[1] == kNoOpponent; }

// ---- The ball on ------------------------------------------------------------

// The balls on for a rule state (reds left, colour-on flag, colour index),
// a run of ids first .. first + count - 1: the reds while reds remain and no
// colour is on; every colour while one is on; else ball 16 + colourIndex
// alone (past the black once it has gone). The cue ball is never on.
struct BallsOn {
  int first;  // lowest ball id on
  int count;  // ids on from first
};
inline BallsOn ballsOn(int redsLeft, int colourOn, int colourIndex) {
  if (redsLeft > 0 && colourOn == 0) return {1, 15};
  if (colourOn != 0) return {kFirstColour, kBlackBall - kFirstColour + 1};
  return {kFirstColour + colourIndex, 1};
}

// Whether ball id is on for that rule state (see ballsOn). The referee
// judges with the state at the strike, the computer with the live one.
inline bool isBallOn(int id, int redsLeft, int colourOn, int colourIndex) {
  const BallsOn on = ballsOn(redsLeft, colourOn, colourIndex);
  return id >= on.first && id < on.first + on.count;
}

// The ball on in words: "red" while the reds are on, "colour" while any
// colour is, else that colour's name (past the black, the black's).
const char* ballOnWords(int redsLeft, int colourOn, int colourIndex);

// The balls a judged shot touched, in words: the first ball hit and the
// balls potted in the order they dropped, "blue hit first, pink and red
// potted"; empty when the cue ball hit nothing. Cut to size bytes.
void shotBallsInWords(const ShotRecord& shot, char* out, int size);

// ---- Table tests: pure questions about a game record ----------------------

// Point value: 0 cue ball, 1 red, 2 yellow .. 7 black.
int ballValue(int id);

// True when no ball of g but exceptId lies on the table within 14.3 of
// (x, y) (the cue ball counts like any other ball).
bool isSpotFree(const Game& g, float x, float y, int exceptId);

// The legal place for the cue ball in hand: inside the D, within the
// ball-centre limits and clear of every object ball of g on the table by
// 14.3. Human clicks, the placement preview and the computer all use it.
bool isLegalCuePlace(const Game& g, float x, float y);

// Whether ball id of g may be put down at (x, y) when the table is
// arranged: within the ball-centre limits (clear of the cushions), outside
// every pocket's capture circle and clear of every other ball on the table
// by 14.3.
bool isLegalBallPlace(const Game& g, int id, float x, float y);

// Where a click or the preview puts the cue ball in hand for the mouse at
// (mouseX, mouseY): x = mouseX if above 106 else 107, then at most the
// baulk line 285.85; y = mouseY if above 156 else 157, then at most 593.
// Whether the place is legal is isLegalCuePlace(g, x, y).
void clampPlacement(int mouseX, int mouseY, float* x, float* y);

// Where a finger at (x, y) puts the cue ball in hand: the legal place of g
// nearest to it (the point itself inside the D; the D's edge outside it;
// past a ball in the way, the nearest free whole pixel). False when the D
// has no free place at all.
bool nearestLegalCuePlace(const Game& g, float x, float y, float* px, float* py);

// A player's name as the screens and the messages show it.
struct PlayerName {
  char text[kPlayerNameSize];
};

// "You"/"Computer" against the computer, else "Player 1"/"Player 2", for
// the players of g.
PlayerName playerDisplayName(const Game& g, int player);

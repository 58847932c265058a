// app: the two global records (game, app), the state update of one game
// frame, the match flow, input handling and the main loop.
//
// Design note: Game holds no pointers and nothing outside itself, so the
// computer can copy it by value into app.lookahead and simulate candidate
// shots there with the real physics step; a match start clears it whole.
// Because the sound cues live in Game, a simulation on the copy is silent.
#pragma once

#include <cstdint>

#include "physics/physics.h"

constexpr int kTableW = 1100;  // back-buffer width, px
constexpr int kTableH = 740;   // back-buffer height, px
constexpr int kMaxStepsPerFrame = 40;
constexpr float kFrameTimeCap = 0.05f;     // s; longest frame fed to the game
constexpr float kAccumulatorDrop = 0.1f;   // s; unsimulated time above is lost
constexpr int kFramePeriodMs = 15;         // target loop iteration
constexpr int kMessageSize = 200;          // bytes, terminator included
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

// What the strike snapshots and the physics notes during one shot, for the
// referee. Rules are judged from the *Before fields, never the live ones.
struct ShotRecord {
  int32_t redsBefore;         // game.redsLeft at the strike
  int32_t colourOnBefore;     // game.colourOn at the strike
  int32_t colourIndexBefore;  // game.colourIndex at the strike
  int32_t firstHit;           // first ball the cue ball touched, -1 none
  int32_t pottedCount;        // entries used in potted
  int32_t potted[22];         // object balls in the order they dropped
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

struct App {
  bool inGame;                // false while the main menu is shown
  bool quitRequested;         // ends the loop after this iteration
  bool helpVisible;           // HOW TO PLAY panel shown
  int32_t menuHover;          // menu row under the mouse, -1 none
  int32_t mouseX;             // back-buffer px
  int32_t mouseY;             // back-buffer px
  float lastMouseAngle;       // rad, at the previous aiming event
  bool charging;              // the human is charging power
  float power;                // the human's charge, 0..1
  bool spinDragging;          // the spin widget is being dragged
  int32_t guideMode;          // 0 OFF, 1 LINE, 2 FULL
  bool humanToAct;            // recomputed every game frame
  int32_t nextBreaker;        // who breaks the next frame
  ComputerPhase computerPhase;
  float computerTimer;        // s in the current computer phase
  float plannedAngle;         // rad, error included
  float plannedPower;         // 0.04..1, error included
  float aimStartAngle;        // rad, aim when the choice was made
  float aimTurn;              // rad, planned - start, within [-pi, pi]
  Game lookahead;             // the computer's simulation copy
  float stepAccumulator;      // s of simulated-time debt
  char playerName[2][kPlayerNameSize];  // "Player %d" buffers
  float viewScale;            // client px per back-buffer px
  float viewOffsetX;          // client px
  float viewOffsetY;          // client px
  int32_t soundEnabled;       // 0 silences new sounds
  uint32_t noiseSeed;         // sound synthesizer's noise state
};

extern Game game;
extern App app;

// Both records as at program start (App's initial values, Game zero).
void resetGlobals();

// The frame time fed to the game from a measured interval: capped at 0.05 s.
float capFrameTime(double seconds);

// The state update of one game frame, t the capped frame time. Runs only in
// a match. Rolling: fixed steps (at most 40), the judgement at rest and the
// foul cue; the computer's turn; the human's power charge and arrow-key fine
// aim (live keys through the platform). Then app.humanToAct and the sound
// cues. Reads and writes game and app.
void updateGame(float t);

// True when game.playerLevel[player] <= 0.
bool isHuman(int player);

// ---- Match flow ---------------------------------------------------------------

// Starts a match from the menu: level 1-3 against the computer, 0 for two
// players. Clears game whole; player 0 breaks the first frame.
void startMatch(int level);
// Racks a new frame that breaker (0 or 1) opens with the cue ball in hand.
// Keeps playerLevel, bestBreak and framesWon.
void newFrame(int breaker);
// "You"/"Computer" against the computer, else "Player 1"/"Player 2" (in
// app.playerName). Valid until the next call for the same player.
const char* playerDisplayName(int player);
// Shows the main menu; game is left as it is.
void returnToMenu();
// The player to play gives up the frame (after confirmation): the other
// player wins it, scores and breaks stay as they are.
void concedeFrame();
// The main-menu row (0-3) containing back-buffer point (x, y), else -1.
// Pure; the menu hover and menu clicks use it.
int menuRowAt(int x, int y);

// ---- Window and presentation ------------------------------------------------------

struct PresentPlan;

// How the back buffer maps into a client area of w x h px: scale =
// min(w / 1100, h / 740), the image trunc(scale * size) centred, a 1:1 copy
// when that is 1100 x 740 with at most one spare pixel each way, black bars
// on the sides with two or more spare pixels; skip when w or h is not above 0.
PresentPlan planPresent(int w, int h);

// Shows backBuffer in the window, scaled to fit, and stores the mapping in
// app.viewScale, app.viewOffsetX, app.viewOffsetY (the mouse uses it). A
// minimized window presents nothing and keeps the last mapping.
void present();

// ---- Program --------------------------------------------------------------------

// The back buffer every frame is drawn into: 1100 x 740, 0x00RRGGBB, top row
// first.
extern uint32_t backBuffer[kTableW * kTableH];

constexpr int kIconSize = 64;  // px, square

// The program's icon: a red ball with the table's ball shading, colour in
// pixels (0x00RRGGBB) and coverage in alpha (0 transparent), kIconSize
// squared each. Paints in the top-left corner of backBuffer and clears it
// again.
void paintWindowIcon(uint32_t* pixels, uint8_t* alpha);

// Start-up, the main loop and shut-down over the platform seam; returns the
// process exit status (0, or 1 when no window can be opened).
int runGame();

// Pacing of one loop iteration that took elapsedMs so far: the rest of the
// 15 ms period in whole milliseconds, at least 1; 0 (no sleep) once the
// period is used up.
int frameSleepMs(double elapsedMs);

// physics: the table, the ball set, the game's random generator and the
// fixed-step ball motion (friction, spin, pockets, cushions, collisions),
// the cue strike and the re-spotting of colours.
//
// Depends on nothing but <cmath>. Every function works on the Game record it
// is given (the live one or the computer's look-ahead copy), so the same
// record always evolves the same way; only strikeCue and respotBall touch the
// globals (game, app, rng).
#pragma once

#include <cstdint>

struct Game;

// ---- Angles -------------------------------------------------------------------

constexpr float kPi = 3.14159265f;     // the float nearest pi
constexpr float kTwoPi = 6.28318531f;  // 2 pi, the same float as 2 * kPi
static_assert(kTwoPi == 2.0f * kPi);

// ---- Table geometry (table pixels = back-buffer pixels, y downwards) ------

constexpr float kTableLeft = 100.0f;    // x of the left cushion face (baulk end)
constexpr float kTableRight = 1000.0f;  // x of the right cushion face
constexpr float kTableTop = 150.0f;     // y of the top cushion face
constexpr float kTableBottom = 600.0f;  // y of the bottom cushion face
constexpr float kBallRadius = 7.0f;     // px; two balls touch at 14
constexpr float kBallMinX = 107.0f;     // smallest ball-centre x
constexpr float kBallMaxX = 993.0f;     // largest ball-centre x
constexpr float kBallMinY = 157.0f;     // smallest ball-centre y
constexpr float kBallMaxY = 593.0f;     // largest ball-centre y

constexpr float kBaulkX = 285.85f;        // x of the baulk line
constexpr float kDCentreX = 285.85f;      // centre of the D
constexpr float kDCentreY = 375.0f;
constexpr float kDRadius = 73.6f;         // px
constexpr float kDRadiusSq = 5416.96f;    // compared instead of the radius
constexpr float kSpotClearance = 14.3f;   // px between centres
constexpr float kSpotClearanceSq = 204.49f;

constexpr int kBallCount = 22;  // 0 cue, 1-15 reds, 16-21 yellow..black
constexpr int kCueBall = 0;
constexpr int kFirstColour = 16;
constexpr int kBlackBall = 21;

struct Spot {
  float x;  // px
  float y;  // px
};

// Spots of the six colours, indexed by id - 16 (yellow .. black).
constexpr Spot kColourSpots[6] = {
    {285.85f, 448.6f}, {285.85f, 301.4f}, {285.85f, 375.0f},
    {550.0f, 375.0f},  {775.0f, 375.0f},  {918.0f, 375.0f},
};

// A pocket is only a capture circle; dir points from the table into it.
struct Pocket {
  float x;       // centre, px
  float y;       // centre, px
  float radius;  // capture radius, px (above 17 means a corner pocket)
  float dirX;    // unit axis of the mouth, into the pocket
  float dirY;
};

constexpr int kPocketCount = 6;
constexpr Pocket kPockets[kPocketCount] = {
    {98.0f, 148.0f, 19.0f, -0.7071f, -0.7071f},   // top left
    {550.0f, 148.0f, 16.0f, 0.0f, -1.0f},         // top middle
    {1002.0f, 148.0f, 19.0f, 0.7071f, -0.7071f},  // top right
    {98.0f, 602.0f, 19.0f, -0.7071f, 0.7071f},    // bottom left
    {550.0f, 602.0f, 16.0f, 0.0f, 1.0f},          // bottom middle
    {1002.0f, 602.0f, 19.0f, 0.7071f, 0.7071f},   // bottom right
};

// Start position of every ball; the cue ball starts in hand at its entry.
constexpr Spot kRack[kBallCount] = {
    {255.85f, 395.0f},
    {789.3f, 375.0f},
    {801.67432f, 367.85f}, {801.67432f, 382.15f},
    {814.04871f, 360.7f},  {814.04871f, 375.0f},  {814.04871f, 389.3f},
    {826.42303f, 353.55f}, {826.42303f, 367.85f}, {826.42303f, 382.15f},
    {826.42303f, 396.45f},
    {838.79742f, 346.4f},  {838.79742f, 360.7f},  {838.79742f, 375.0f},
    {838.79742f, 389.3f},  {838.79742f, 403.6f},
    {285.85f, 448.6f}, {285.85f, 301.4f}, {285.85f, 375.0f},
    {550.0f, 375.0f},  {775.0f, 375.0f},  {918.0f, 375.0f},
};

struct Rgb {
  int r, g, b;  // 0..255
};

constexpr Rgb kCueColour = {244, 244, 236};
constexpr Rgb kRedColour = {196, 22, 28};
constexpr Rgb kBallColours[kBallCount] = {
    kCueColour,
    kRedColour, kRedColour, kRedColour, kRedColour, kRedColour,
    kRedColour, kRedColour, kRedColour, kRedColour, kRedColour,
    kRedColour, kRedColour, kRedColour, kRedColour, kRedColour,
    {246, 206, 24}, {24, 132, 62}, {126, 74, 30},
    {32, 76, 200},  {244, 136, 170}, {26, 26, 30},
};

// Names by ball value (0 cue ball .. 7 black).
constexpr const char* kBallNames[8] = {"cue ball", "red",  "yellow", "green",
                                       "brown",    "blue", "pink",   "black"};

// ---- Ball record -------------------------------------------------------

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

// Point value: 0 cue ball, 1 red, 2 yellow .. 7 black.
int ballValue(int id);

// True when no ball but exceptId lies on the table within 14.3 of (x, y).
// Reads game.balls (the cue ball counts like any other ball).
bool isSpotFree(float x, float y, int exceptId);

// The legal place for the cue ball in hand: inside the D, within the
// ball-centre limits and clear of every object ball on the table by 14.3.
// Human clicks, the placement preview and the computer all use it.
// Reads game.balls.
bool isLegalCuePlace(float x, float y);

// ---- Random generator ----------------------------------------------------

// xorshift64, shared by the strike, the re-spotting and the computer. Never
// reseeded, so every run sees the same sequence.
struct Rng {
  uint64_t state;
};

constexpr uint64_t kRngSeed = 88172645463325252ull;
extern Rng rng;

// Advances rng and returns the new state.
uint64_t rngNext();
// One rngNext; bits 11-34 of the state as a float in [0, 1).
float rngUniform();

// ---- Motion --------------------------------------------------------------

constexpr float kStep = 1.0f / 480.0f;    // s; one physics step
constexpr float kStopSpeed = 5.0f;        // px/s; below this a ball stops
constexpr float kShotTimeLimit = 30.0f;   // s; then every ball is stopped

// One fixed step of 1/480 s on g: friction and spin, pockets, cushions,
// ball-to-ball collisions. Writes g.balls, g.shot (firstHit, potted,
// cuePotted) and raises g.soundBallHit, g.soundCushionHit, g.soundPocket.
// Uses no random numbers.
void stepPhysics(Game& g);

// stepPhysics plus the shot clock: g.shot.elapsed += kStep, and past 30 s
// every ball's velocity is set to 0.
void advanceShot(Game& g);

// True when every ball on the table has vx and vy exactly 0.
bool ballsAtRest(const Game& g);

// ---- Strike and re-spot (live game only) -----------------------------------

// Plays the shot: power in [0, 1] (clamped) with game.aimAngle and the spin
// setting, a possible miscue drawn from rng, the shot record snapshot, the
// strike cue, state Rolling. Clears app.charging and the computer's turn.
// The caller decides whether a shot may be played.
void strikeCue(float power);

// Puts the cue ball in hand down at (x, y) at rest, points the cue at
// (802, 375) and moves the game to Aiming. The caller checks the place.
void placeCueBall(float x, float y);

// Starts a shot on g: the shot record's snapshot of g's rule state, no first
// hit, nothing potted, the shot clock at 0, state Rolling. The live strike
// and the computer's simulated candidates both begin this way.
void beginShot(Game& g);

// Puts colour id back on the table: its own spot, else the highest free
// spot, else along its spot's row, else a random free point (at most 2000
// draws from rng). Writes game.balls[id] only.
void respotBall(int id);

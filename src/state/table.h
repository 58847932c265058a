// state: the table's fixed facts, shared by every layer: the back-buffer
// size, the cushions, spots, pockets and rack, and the ball colours.
// Includes nothing of the game.
#pragma once

#include <cstdint>

constexpr int kTableW = 1100;  // back-buffer width, px
constexpr int kTableH = 740;   // back-buffer height, px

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

// rules: the ball-on rule, the shot referee and the end of a frame.
#pragma once

#include <cstdint>

#include "state/state.h"

// The ball-on rule for a rule state (reds left, colour-on flag, colour
// index): a red while reds remain and no colour is on; any colour while one
// is on; else only ball 16 + colourIndex. The cue ball is never on.
bool isBallOn(int id, int redsLeft, int colourOn, int colourIndex);

// The referee's decision about the shot g.shot records, judged from the rule
// state at the strike: a foul and its value (the opponent's points), or the
// striker's points (0 for a miss); who plays next; whether the frame is
// decided (endFrame then settles it and replaces the message); the message
// line. Reads g only (and writes the "Player %d" name buffers).
struct ShotVerdict {
  int32_t foul;                // 1: a foul
  int32_t foulValue;           // points to the opponent on a foul, else 0
  int32_t points;              // points to the striker on a fair shot
  int32_t nextPlayer;          // 0 or 1
  int32_t frameDecided;        // 1: the black went down or was fouled
  char message[kMessageSize];  // the message line
};
ShotVerdict decideShot(const Game& g);

// Judges the live shot that just came to rest: decideShot(game), applied.
// Fouls, points, break, rule state, turn, ball in hand, message, foul cue;
// ends the frame through endFrame when it is decided. Call once per shot, at
// rest. Writes game.score, currentBreak, bestBreak, redsLeft, colourOn,
// colourIndex, currentPlayer, state, message, messageIsFoul, soundFoul, the
// cue ball's onTable and the balls it re-spots (rng may be drawn). Touches
// nothing of the application.
void judgeShot();

// Decides a frame whose black has gone or was fouled: on level scores the
// black is re-spotted and the other player places the cue ball for a
// decider (state BallInHand, black on, break 0); otherwise game.winner, the
// winner's game.framesWon entry + 1, state FrameOver. Replaces game.message.
// Called by judgeShot only.
void endFrame();

// rules: the shot referee and the end of a frame, on the game record they
// are given (the ball-on rule they judge by is in state/).
#pragma once

#include <cstdint>

#include "physics/physics.h"
#include "state/state.h"

// Racks a new frame of g that breaker (0 or 1) opens with the cue ball in
// hand: the balls on their rack spots, 15 reds, no winner, state
// BallInHand, the breaker's message. Keeps g.playerLevel, bestBreak and
// framesWon and clears everything else, so nothing of the last frame stays.
void rackFrame(Game& g, int breaker);

// The referee's decision about the shot g.shot records, judged from the rule
// state at the strike: a foul and its value (the opponent's points), or the
// striker's points (0 for a miss); who plays next; whether the frame is
// decided (endFrame then settles it and replaces the message); the message
// line. Reads g only.
struct ShotVerdict {
  int32_t foul;                // 1: a foul
  int32_t foulValue;           // points to the opponent on a foul, else 0
  int32_t points;              // points to the striker on a fair shot
  int32_t nextPlayer;          // 0 or 1
  int32_t frameDecided;        // 1: the black went down or was fouled
  char message[kMessageSize];  // the message line
};
ShotVerdict decideShot(const Game& g);

// Judges the shot of g that just came to rest: decideShot(g), applied.
// Fouls, points, break, rule state, turn, ball in hand, message, foul cue;
// ends the frame through endFrame when it is decided. Call once per shot, at
// rest. Writes g.score, currentBreak, bestBreak, redsLeft, colourOn,
// colourIndex, currentPlayer, state, message, messageIsFoul, soundFoul, the
// cue ball's onTable and the balls it re-spots (r may be drawn). Touches
// nothing of the application.
void judgeShot(Game& g, Rng& r);

// Decides g's frame whose black has gone or was fouled: on level scores the
// black is re-spotted (r may be drawn) and the other player places the cue
// ball for a decider (state BallInHand, black on, break 0); otherwise
// g.winner, the winner's g.framesWon entry + 1, state FrameOver. Replaces
// g.message. Called by judgeShot only.
void endFrame(Game& g, Rng& r);

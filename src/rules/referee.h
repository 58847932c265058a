// rules: the shot referee and the end of a frame.
#pragma once

// The ball-on rule for a rule state (reds left, colour-on flag, colour
// index): a red while reds remain and no colour is on; any colour while one
// is on; else only ball 16 + colourIndex. The cue ball is never on.
bool isBallOn(int id, int redsLeft, int colourOn, int colourIndex);

// Judges the shot that just came to rest from game.shot: fouls, points,
// break, rule state, turn, ball in hand, message, foul cue; ends the frame
// through endFrame when it is decided. Call once per shot, at rest.
// Reads game.shot, game.currentPlayer, game.playerLevel; writes game.score,
// currentBreak, bestBreak, redsLeft, colourOn, colourIndex, currentPlayer,
// state, message, messageIsFoul, soundFoul, the cue ball's onTable and the
// balls it re-spots (rng may be drawn); sets app.computerPhase = Think,
// app.computerTimer = 0 and app.charging = false.
void judgeShot();

// Decides a frame whose black has gone or was fouled: on level scores the
// black is re-spotted and the other player places the cue ball for a
// decider (state BallInHand, black on, break 0); otherwise game.winner, the
// winner's game.framesWon entry + 1, state FrameOver. Replaces game.message.
// Called by judgeShot only.
void endFrame();

// rules: the shot referee and the end of a frame.
#pragma once

// The ball-on rule for a rule state (reds left, colour-on flag, colour
// index): a red while reds remain and no colour is on; any colour while one
// is on; else only ball 16 + colourIndex. The cue ball is never on.
bool isBallOn(int id, int redsLeft, int colourOn, int colourIndex);

// Judges the shot that just came to rest from game.shot: fouls, points,
// break, rule state, turn, ball in hand, message, foul cue; ends the frame
// through endFrame when it is decided.
void judgeShot();

// Names the winner or, on level scores, re-spots the black for a decider.
void endFrame();

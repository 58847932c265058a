// ai: the computer opponent's choice of shot and its visible execution.
#pragma once

// One frame of the computer's turn (dt the capped frame time): places the
// cue ball, chooses the shot, turns the cue, builds power and strikes.
void computerTurn(float dt);

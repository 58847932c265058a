// The ball-on rule, shared by the referee, the computer and the HUD.
#include "physics/physics.h"
#include "rules/referee.h"

bool isBallOn(int id, int redsLeft, int colourOn, int colourIndex) {
  if (redsLeft > 0 && colourOn == 0) return id >= 1 && id <= 15;
  if (colourOn != 0) return id >= kFirstColour && id <= kBlackBall;
  return id == kFirstColour + colourIndex;
}

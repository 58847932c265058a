// Placeholder until the referee lands: shots are not judged.
#include "rules/referee.h"
bool isBallOn(int, int, int, int) { return false; }
void judgeShot() {}
void endFrame() {}

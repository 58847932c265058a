// Placeholder until the referee lands: shots are not judged.
#include "rules/referee.h"
void judgeShot() {}
void endFrame() {}

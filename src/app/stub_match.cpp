// Placeholder until the match flow lands.
#include "app/game.h"
void startMatch(int) {}
void newFrame(int) {}
const char* playerDisplayName(int) { return ""; }
void returnToMenu() {}
void concedeFrame() {}

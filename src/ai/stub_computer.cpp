// Placeholder until the computer opponent lands.
#include "ai/computer.h"
void computerTurn(float) {}

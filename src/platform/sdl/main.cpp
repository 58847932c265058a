// The desktop game's entry point: everything happens in runGame.
#include "app/game.h"

int main() { return runGame(); }

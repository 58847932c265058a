// The desktop game's entry point: everything happens in runGame.
#include "app/input.h"

int main() { return runGame(); }

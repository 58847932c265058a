// Placeholder until the desktop shell lands.
#include "app/game.h"
#include "app/input.h"
// Input and window events are accepted and dropped, and runGame returns 0 at once without looping.
void onKeyDown(Key, bool) {}
void onKeyUp(Key) {}
void onMouseMove(int, int) {}
void onLeftButtonDown(int, int) {}
void onLeftButtonUp(int, int) {}
void onRightButtonDown() {}
void onFocusLost() {}
void onCloseRequested() {}
void onExposed() {}
int runGame() { return 0; }

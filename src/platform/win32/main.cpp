// The Windows game's entry point: 1 ms timer resolution for the whole run,
// so that the loop's short sleeps last about what they ask; everything else
// happens in runGame.
#include <windows.h>
#include <mmsystem.h>

#include "app/input.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  timeBeginPeriod(1);
  const int status = runGame();
  timeEndPeriod(1);
  return status;
}

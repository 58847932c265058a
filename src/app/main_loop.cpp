// The program's body: start-up, the single-threaded main loop and shut-down,
// all over the platform seam.
#include <cstdio>
#include <cstring>

#include "app/game.h"
#include "audio/sound.h"
#include "platform/platform.h"
#include "render/render.h"

int frameSleepMs(double elapsedMs) {
  if (elapsedMs >= kFramePeriodMs) return 0;
  const int ms = static_cast<int>(kFramePeriodMs - elapsedMs);
  return ms <= 1 ? 1 : ms;
}

int runGame() {
  // No timer-resolution call here: on Linux a short sleep already lasts about
  // what was asked (within a fraction of a millisecond).
  resetGlobals();
  if (!platformCreateWindow("Feltwick", kTableW, kTableH, nullptr, nullptr, 0)) {
    std::fprintf(stderr, "Feltwick: no display available, cannot open the game window\n");
    return 1;
  }
  paintTableBackground();
  openVoices();
  buildSoundBank();
  // Only the game record is cleared here: the synthesizer has moved the
  // noise state in app on, and that stays.
  std::memset(&game, 0, sizeof game);
  app.guideMode = 2;
  app.menuHover = -1;
  platformShowWindow();

  double frameStart = platformSeconds();
  for (;;) {
    platformPumpEvents();
    const double now = platformSeconds();
    const float t = capFrameTime(now - frameStart);
    frameStart = now;
    if (app.inGame) updateGame(t);
    renderFrame();
    present();
    const int sleepMs = frameSleepMs((platformSeconds() - frameStart) * 1000.0);
    if (sleepMs > 0) platformSleepMs(sleepMs);
    if (app.quitRequested) break;
  }

  closeVoices();
  return 0;
}

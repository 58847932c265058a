// The program's body: start-up, the single-threaded main loop and shut-down,
// all over the platform seam.
#include <cstring>
#include <vector>
#if !defined(__EMSCRIPTEN__)
#include <system_error>
#include <thread>
#endif

#include "app/announce.h"
#include "app/game.h"
#include "app/input.h"
#include "app/question.h"
#include "audio/sound.h"
#include "platform/platform.h"
#include "render/render.h"

namespace {

struct Icon {
  uint32_t pixels[kIconSize * kIconSize];  // 0x00RRGGBB
  uint8_t alpha[kIconSize * kIconSize];    // coverage, 0 transparent
};

void fillSquare(Canvas& c, int size, uint32_t colour) {
  uint32_t run[kMaxIconSize];
  for (int x = 0; x < size; ++x) run[x] = colour;
  paintRows(c, 0, 0, size, run, size);
}

}  // namespace

// A red ball drawn with the game's own ball shading in the top-left corner of
// the back buffer, once on black and once on white: the difference is its
// coverage, and the colour on black divided by the coverage is the ball's
// own colour. The corner is cleared again afterwards.
void paintWindowIcon(Canvas& canvas, uint32_t* pixels, uint8_t* alpha) {
  paintIcon(canvas, kIconSize, pixels, alpha);
}

void paintIcon(Canvas& canvas, int size, uint32_t* pixels, uint8_t* alpha) {
  if (size < 1 || size > kMaxIconSize) return;
  const float centre = static_cast<float>(size) * 0.5f;
  // Two pixels of margin at the window icon's size, in proportion otherwise.
  const float radius = centre - 2.0f * static_cast<float>(size) / kIconSize;
  const Rgb red = kBallColours[1];
  const uint32_t* drawn = canvas.pixels;
  fillSquare(canvas, size, 0xFFFFFFu);
  drawShadedBall(canvas, centre, centre, radius, red, 1.0f);
  std::vector<uint32_t> onWhite(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) onWhite[y * size + x] = drawn[y * kTableW + x];
  }
  fillSquare(canvas, size, 0u);
  drawShadedBall(canvas, centre, centre, radius, red, 1.0f);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int i = y * size + x;
      const uint32_t black = drawn[y * kTableW + x];
      const int shift[3] = {16, 8, 0};
      int a = 0;
      for (int s : shift) {
        const int gap =
            static_cast<int>((onWhite[i] >> s) & 255u) - static_cast<int>((black >> s) & 255u);
        a = 255 - gap > a ? 255 - gap : a;
      }
      uint32_t colour = 0;
      for (int s : shift) {
        int c = a > 0 ? static_cast<int>((black >> s) & 255u) * 255 / a : 0;
        colour |= static_cast<uint32_t>(c > 255 ? 255 : c) << s;
      }
      pixels[i] = colour;
      alpha[i] = static_cast<uint8_t>(a);
    }
  }
  fillSquare(canvas, size, 0u);
}

int frameSleepMs(double elapsedMs) {
  if (elapsedMs >= kFramePeriodMs) return 0;
  const int ms = static_cast<int>(kFramePeriodMs - elapsedMs);
  return ms <= 1 ? 1 : ms;
}

namespace {

// The sounds are synthesized in a fixed order from the noise generator's
// seed.
void makeSounds() {
  uint32_t noiseSeed = kNoiseSeed;
  buildSoundBank(app.sound.bank, noiseSeed);
}

#if !defined(__EMSCRIPTEN__)
// What the first frame and the first iteration need that no window does.
void makeTableAndSounds() {
  paintBackgrounds(video.backgrounds);
  makeSounds();
}

// The first write to a fresh page of zero-initialised storage makes the
// kernel find and clear it. The canvas's own surface is first written by
// the menu frame, after the window is open; the maker thread takes those
// faults while the window is still being opened. Each page is written back
// with what it holds (the icon was painted into its corner), so nothing
// seen changes.
void touchPages(uint32_t* words, size_t count) {
  constexpr size_t kWordsPerPage = 4096 / sizeof(uint32_t);
  volatile uint32_t* v = words;
  for (size_t i = 0; i < count; i += kWordsPerPage) v[i] = v[i];
}
#endif

}  // namespace

bool startGame() {
  // No timer-resolution call here: on Linux a short sleep already lasts about
  // what was asked (within a fraction of a millisecond).
  resetGlobals();
  static Icon icon;
  paintWindowIcon(video.canvas, icon.pixels, icon.alpha);
  // The table and the sounds are made while the platform opens the window,
  // which on a desktop is mostly waiting on the display server. Nothing else
  // touches them until the maker is done. The web has no threads: it paints
  // the table before the first frame and makes the sounds after it. A
  // system that refuses a second thread (a process limit) gets both made
  // here first: only a little later, the very same table and sounds.
#if defined(__EMSCRIPTEN__)
  const bool opened =
      platformCreateWindow("Feltwick", kTableW, kTableH, icon.pixels, icon.alpha, kIconSize);
  if (opened) paintBackgrounds(video.backgrounds);
#else
  std::thread maker;
  try {
    maker = std::thread([] {
      makeTableAndSounds();
      if (video.canvas.pixels == video.ownSurface)
        touchPages(video.ownSurface, sizeof video.ownSurface / sizeof video.ownSurface[0]);
    });
  } catch (const std::system_error&) {
    makeTableAndSounds();
  }
  const bool opened =
      platformCreateWindow("Feltwick", kTableW, kTableH, icon.pixels, icon.alpha, kIconSize);
  if (maker.joinable()) maker.join();
#endif
  // The platform has said why on stderr.
  if (!opened) return false;
  if (uint32_t* memory = platformBackBufferMemory()) setCanvasSurface(video.canvas, memory);
  // The game record starts cleared and the menu at its start values,
  // whatever the window's opening delivered.
  std::memset(&game, 0, sizeof game);
  app.view.guideMode = 2;
  app.view.menuHover = -1;
  // The menu is drawn while the window is still hidden and presented the
  // moment it is shown: the window's first expose would otherwise present
  // an empty back buffer, a whole copy to the display before the first
  // frame. The first iteration then finds that frame already on screen.
  forgetShownFrame();
  renderFrame(video.canvas, game, app.view);
  platformShowWindow();
  presentFrame(true);
  noteFrameShown();
  // The sound device opens once the first frame is up: nothing sounds
  // before the first iteration, and the player waits on the frame.
  openVoices(app.sound);
#if defined(__EMSCRIPTEN__)
  makeSounds();
#endif
  app.frameStart = platformSeconds();
  return true;
}

bool runIteration() {
  platformPumpEvents();
  const double now = platformSeconds();
  // The next iteration's frame time is measured from this one's start.
  const float t = capFrameTime(now - app.frameStart);
  app.frameStart = now;
  // A question in the window holds the game still and is all it shows.
  if (app.question.open) {
    runQuestion();
    noteAnnouncement();
    return !app.quitRequested;
  }
  // A replay runs on its own records while the live game stands still.
  if (app.replay.active) {
    updateReplay(t);
  } else if (app.view.inGame) {
    updateGame(t);
  }
  // The frame is a function of the records: while they stand still, the
  // one on screen is already right and costs nothing to keep.
  const bool changed = frameInputsChanged();
  if (changed) renderShownFrame();
  presentFrame(changed);
  noteFrameShown();
  noteAnnouncement();
  return !app.quitRequested;
}

void shutDownGame() { closeVoices(app.sound); }

int runGame() {
  if (!startGame()) return 1;
  for (;;) {
    const bool goOn = runIteration();
    const int sleepMs = frameSleepMs((platformSeconds() - app.frameStart) * 1000.0);
    if (sleepMs > 0) platformSleepMs(sleepMs);
    if (!goOn) break;
  }
  shutDownGame();
  return 0;
}

// The frames the browser test compares the page with, rendered by the
// headless backend: the menu as start-up leaves it, and the first frame of
// a match against the computer (key 1). Text is left out (the headless
// backend only records it); each frame comes with a mask of the rectangles
// text was asked for, so the page's pixels outside them must be equal.
//
//   web_reference_frames OUTDIR   writes OUTDIR/menu.bin, OUTDIR/match.bin
//
// Each file: 1100 x 740 little-endian 0x00RRGGBB words, top row first, then
// 1100 x 740 bytes, 1 where text may be drawn.
#include <cstdio>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/input.h"
#include "platform/headless/headless.h"
#include "render/render.h"

namespace {

bool writeFrame(const std::string& path) {
  std::vector<unsigned char> mask(static_cast<size_t>(kTableW) * kTableH, 0);
  for (const headless::TextCall& t : headless::textCalls()) {
    for (int y = t.top < 0 ? 0 : t.top; y < t.bottom && y < kTableH; ++y)
      for (int x = t.left < 0 ? 0 : t.left; x < t.right && x < kTableW; ++x)
        mask[static_cast<size_t>(y) * kTableW + x] = 1;
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(video.canvas.pixels, sizeof(uint32_t) * kTableW * kTableH, 1, f) == 1 &&
            std::fwrite(mask.data(), mask.size(), 1, f) == 1;
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: web_reference_frames OUTDIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  headless::reset();
  if (!startGame()) return 1;
  headless::clearTextCalls();
  renderFrame(video.canvas, game, app.view);
  if (!writeFrame(dir + "/menu.bin")) return 1;

  onKeyDown(Key::Num1, true);
  headless::advanceTime(1.0 / 60.0);
  headless::clearTextCalls();
  runIteration();
  if (!writeFrame(dir + "/match.bin")) return 1;
  shutDownGame();
  std::printf("web_reference_frames: wrote %s/menu.bin and %s/match.bin\n", dir.c_str(), dir.c_str());
  return 0;
}

// render_scenes: draws every screen of the game headless and writes each as
// a PNG file, so the game can be looked at without a display.
//
//   render_scenes OUTDIR [SCENE...]
//
// With no scene named, all are written (OUTDIR/NAME.png). With the real text
// rasteriser built in, the pictures show the game's own glyphs; without it
// the text is left out.
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/headless/headless.h"
#include "render/render.h"
#include "scenes.h"
#if defined(FELTWICK_HAVE_TEXT)
#include "platform/text/text.h"
#endif

namespace {

using scenes::kScenes;
using scenes::Scene;

bool writePng(const std::string& path) {
  std::vector<uint8_t> rgb(static_cast<size_t>(kTableW) * kTableH * 3);
  for (int i = 0; i < kTableW * kTableH; ++i) {
    uint32_t v = video.canvas.pixels[i];
    rgb[3 * i + 0] = static_cast<uint8_t>(v >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(v >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(v);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = kTableW;
  image.height = kTableH;
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), kTableW * 3, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTDIR [SCENE...]\nscenes:", argv[0]);
    for (const Scene& s : kScenes) std::fprintf(stderr, " %s", s.name);
    std::fprintf(stderr, "\n");
    return 2;
  }
  headless::reset();
#if defined(FELTWICK_HAVE_TEXT)
  if (!textOpenFonts()) {
    std::fprintf(stderr, "render_scenes: the fonts did not open\n");
    return 1;
  }
  headless::setTextRasterizer(textDraw);
#else
  std::fprintf(stderr, "render_scenes: built without the text rasteriser; text is left out\n");
#endif
  paintBackgrounds(video.backgrounds);

  const std::string outDir = argv[1];
  int written = 0, failed = 0;
  for (const Scene& s : kScenes) {
    bool wanted = argc == 2;
    for (int i = 2; i < argc; ++i) wanted = wanted || std::strcmp(argv[i], s.name) == 0;
    if (!wanted) continue;
    resetGlobals();
    s.setup();
    renderFrame(video.canvas, game, app.view);
    std::string path = outDir + "/" + s.name + ".png";
    if (writePng(path)) {
      ++written;
      std::printf("%s\n", path.c_str());
    } else {
      ++failed;
      std::fprintf(stderr, "render_scenes: could not write %s\n", path.c_str());
    }
  }
  for (int i = 2; i < argc; ++i) {
    bool known = false;
    for (const Scene& s : kScenes) known = known || std::strcmp(argv[i], s.name) == 0;
    if (!known) {
      std::fprintf(stderr, "render_scenes: no scene named %s\n", argv[i]);
      ++failed;
    }
  }
  return failed == 0 && written > 0 ? 0 : 1;
}

// Writes the program's icon (the same picture as the window icon) as a PNG
// with transparency, for the desktop entry:  feltwick_icon OUT.png
#include <cstdio>
#include <vector>

#include "app/game.h"

#if __has_include(<png.h>)
#include <png.h>
#define FELTWICK_HAS_PNG 1
#endif

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: feltwick_icon OUT.png\n");
    return 2;
  }
#ifndef FELTWICK_HAS_PNG
  std::fprintf(stderr, "feltwick_icon: built without libpng\n");
  return 1;
#else
  std::vector<uint32_t> pixels(kIconSize * kIconSize);
  std::vector<uint8_t> alpha(kIconSize * kIconSize);
  paintWindowIcon(pixels.data(), alpha.data());
  std::vector<uint8_t> rgba(pixels.size() * 4);
  for (size_t i = 0; i < pixels.size(); ++i) {
    rgba[i * 4 + 0] = static_cast<uint8_t>(pixels[i] >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(pixels[i]);
    rgba[i * 4 + 3] = alpha[i];
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kIconSize;
  image.height = kIconSize;
  image.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&image, argv[1], 0, rgba.data(), kIconSize * 4, nullptr) == 0) {
    std::fprintf(stderr, "feltwick_icon: cannot write %s: %s\n", argv[1], image.message);
    return 1;
  }
  return 0;
#endif
}

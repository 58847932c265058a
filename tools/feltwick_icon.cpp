// Writes the program's icon (the same picture as the window icon) as a PNG
// with transparency, for the desktop entry:  feltwick_icon [SIZE] OUT.png
// (SIZE in pixels, the window icon's 64 when left out).
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/game.h"

#if __has_include(<png.h>)
#include <png.h>
#define FELTWICK_HAS_PNG 1
#endif

int main(int argc, char** argv) {
  const int size = argc == 3 ? std::atoi(argv[1]) : kIconSize;
  if ((argc != 2 && argc != 3) || size < 1 || size > kMaxIconSize) {
    std::fprintf(stderr, "usage: feltwick_icon [SIZE 1..%d] OUT.png\n", kMaxIconSize);
    return 2;
  }
  const char* out = argv[argc - 1];
#ifndef FELTWICK_HAS_PNG
  std::fprintf(stderr, "feltwick_icon: built without libpng\n");
  return 1;
#else
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
  std::vector<uint8_t> alpha(static_cast<size_t>(size) * size);
  paintIcon(size, pixels.data(), alpha.data());
  std::vector<uint8_t> rgba(pixels.size() * 4);
  for (size_t i = 0; i < pixels.size(); ++i) {
    rgba[i * 4 + 0] = static_cast<uint8_t>(pixels[i] >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(pixels[i]);
    rgba[i * 4 + 3] = alpha[i];
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&image, out, 0, rgba.data(), size * 4, nullptr) == 0) {
    std::fprintf(stderr, "feltwick_icon: cannot write %s: %s\n", out, image.message);
    return 1;
  }
  return 0;
#endif
}

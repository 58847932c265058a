// Writes the program's icon (the same picture as the window icon) with
// transparency: as a PNG for the desktop entry, or as a Windows .ico for
// the exe's icon resource.
//   feltwick_icon [SIZE] OUT.png | OUT.ico
// (SIZE in pixels, the window icon's 64 when left out).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/game.h"

#if __has_include(<png.h>)
#include <png.h>
#define FELTWICK_HAS_PNG 1
#endif

namespace {

void put16(std::vector<uint8_t>& out, unsigned v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFFu);
  put16(out, v >> 16);
}

// One 32-bit image in an icon directory: a bitmap header of twice the height
// (colour rows, then the mask rows), both bottom row first; the 1-bit mask
// marks fully transparent pixels for the system's old drawing paths.
std::vector<uint8_t> icoFile(const uint32_t* pixels, const uint8_t* alpha, int size) {
  const uint32_t colourBytes = static_cast<uint32_t>(size * size * 4);
  const int maskRowBytes = (size + 31) / 32 * 4;
  const uint32_t maskBytes = static_cast<uint32_t>(maskRowBytes * size);
  const uint32_t imageBytes = 40 + colourBytes + maskBytes;
  std::vector<uint8_t> out;
  put16(out, 0);  // reserved
  put16(out, 1);  // an icon
  put16(out, 1);  // one image
  out.push_back(static_cast<uint8_t>(size >= 256 ? 0 : size));
  out.push_back(static_cast<uint8_t>(size >= 256 ? 0 : size));
  out.push_back(0);  // no palette
  out.push_back(0);
  put16(out, 1);   // planes
  put16(out, 32);  // bits per pixel
  put32(out, imageBytes);
  put32(out, 6 + 16);  // the image follows the directory
  put32(out, 40);
  put32(out, static_cast<uint32_t>(size));
  put32(out, static_cast<uint32_t>(size * 2));
  put16(out, 1);
  put16(out, 32);
  put32(out, 0);  // uncompressed
  put32(out, colourBytes + maskBytes);
  for (int k = 0; k < 4; ++k) put32(out, 0);
  for (int y = size - 1; y >= 0; --y) {
    for (int x = 0; x < size; ++x) {
      const uint32_t p = pixels[y * size + x];
      out.push_back(static_cast<uint8_t>(p));
      out.push_back(static_cast<uint8_t>(p >> 8));
      out.push_back(static_cast<uint8_t>(p >> 16));
      out.push_back(alpha[y * size + x]);
    }
  }
  for (int y = size - 1; y >= 0; --y) {
    std::vector<uint8_t> row(static_cast<size_t>(maskRowBytes), 0);
    for (int x = 0; x < size; ++x) {
      if (alpha[y * size + x] == 0) row[x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

bool writeIco(const char* path, const uint32_t* pixels, const uint8_t* alpha, int size) {
  const std::vector<uint8_t> bytes = icoFile(pixels, alpha, size);
  FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

bool endsWith(const char* s, const char* tail) {
  const size_t n = std::strlen(s);
  const size_t t = std::strlen(tail);
  return n >= t && std::strcmp(s + n - t, tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int size = argc == 3 ? std::atoi(argv[1]) : kIconSize;
  if ((argc != 2 && argc != 3) || size < 1 || size > kMaxIconSize) {
    std::fprintf(stderr, "usage: feltwick_icon [SIZE 1..%d] OUT.png | OUT.ico\n", kMaxIconSize);
    return 2;
  }
  const char* out = argv[argc - 1];
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
  std::vector<uint8_t> alpha(static_cast<size_t>(size) * size);
  paintIcon(size, pixels.data(), alpha.data());
  if (endsWith(out, ".ico")) {
    if (!writeIco(out, pixels.data(), alpha.data(), size)) {
      std::fprintf(stderr, "feltwick_icon: cannot write %s\n", out);
      return 1;
    }
    return 0;
  }
#ifndef FELTWICK_HAS_PNG
  std::fprintf(stderr, "feltwick_icon: built without libpng\n");
  return 1;
#else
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

// Writes the program's icon (the same picture as the window icon) with
// transparency: as a PNG for the desktop entry, or as a Windows .ico for
// the exe's icon resource.
//   feltwick_icon [SIZE] OUT.png | OUT.ico
//   feltwick_icon --maskable SIZE OUT.png
// (--maskable: the ball on an opaque square of the page's green, inside the
// middle circle a launcher's mask always leaves, for an app icon.)
// (SIZE in pixels: for a PNG the window icon's 64 when left out; an .ico
// without it holds every size Windows draws an icon at, 16 to 256.)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/game.h"

#if __has_include(<png.h>) && !defined(FELTWICK_NO_PNG)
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

// Each size painted for its own size, not scaled from another: the
// title bar's 16 px and the taskbar's 24 px stay sharp.
constexpr int kIcoSizes[] = {16, 20, 24, 32, 40, 48, 64, 256};

struct Image {
  int size;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB
  std::vector<uint8_t> alpha;
};

Image painted(int size) {
  Image image{size, std::vector<uint32_t>(static_cast<size_t>(size) * size),
              std::vector<uint8_t>(static_cast<size_t>(size) * size)};
  paintIcon(video.canvas, size, image.pixels.data(), image.alpha.data());
  return image;
}

// One 32-bit image as an icon file stores it: a bitmap header of twice
// the height (colour rows, then the mask rows), both bottom row first; the
// 1-bit mask marks fully transparent pixels for the system's old drawing
// paths.
std::vector<uint8_t> icoImage(const Image& image) {
  const int size = image.size;
  const uint32_t colourBytes = static_cast<uint32_t>(size * size * 4);
  const int maskRowBytes = (size + 31) / 32 * 4;
  const uint32_t maskBytes = static_cast<uint32_t>(maskRowBytes * size);
  std::vector<uint8_t> out;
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
      const uint32_t p = image.pixels[y * size + x];
      out.push_back(static_cast<uint8_t>(p));
      out.push_back(static_cast<uint8_t>(p >> 8));
      out.push_back(static_cast<uint8_t>(p >> 16));
      out.push_back(image.alpha[y * size + x]);
    }
  }
  for (int y = size - 1; y >= 0; --y) {
    std::vector<uint8_t> row(static_cast<size_t>(maskRowBytes), 0);
    for (int x = 0; x < size; ++x) {
      if (image.alpha[y * size + x] == 0) row[x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// The image as a PNG file's bytes (straight alpha), or none without libpng.
std::vector<uint8_t> pngBytes(const Image& image) {
  std::vector<uint8_t> out;
#ifdef FELTWICK_HAS_PNG
  std::vector<uint8_t> rgba(image.pixels.size() * 4);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    rgba[i * 4 + 0] = static_cast<uint8_t>(image.pixels[i] >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(image.pixels[i] >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(image.pixels[i]);
    rgba[i * 4 + 3] = image.alpha[i];
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.size);
  png.height = static_cast<png_uint_32>(image.size);
  png.format = PNG_FORMAT_RGBA;
  png_alloc_size_t bytes = 0;
  if (png_image_write_to_memory(&png, nullptr, &bytes, 0, rgba.data(), image.size * 4, nullptr) == 0) {
    return out;
  }
  out.resize(bytes);
  if (png_image_write_to_memory(&png, out.data(), &bytes, 0, rgba.data(), image.size * 4, nullptr) == 0) {
    out.clear();
  }
  out.resize(bytes);
#else
  (void)image;
#endif
  return out;
}

// An icon directory of the images, then the images in its order. The
// 256 px one is stored as a PNG, as Windows takes it there: as a bitmap it
// alone would be a quarter of a megabyte.
std::vector<uint8_t> icoFile(const std::vector<Image>& images) {
  std::vector<std::vector<uint8_t>> data;
  for (const Image& image : images) {
    std::vector<uint8_t> png = image.size >= 256 ? pngBytes(image) : std::vector<uint8_t>{};
    data.push_back(png.empty() ? icoImage(image) : png);
  }
  std::vector<uint8_t> out;
  put16(out, 0);  // reserved
  put16(out, 1);  // an icon
  put16(out, static_cast<unsigned>(images.size()));
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const int size = images[i].size;
    out.push_back(static_cast<uint8_t>(size >= 256 ? 0 : size));
    out.push_back(static_cast<uint8_t>(size >= 256 ? 0 : size));
    out.push_back(0);  // no palette
    out.push_back(0);
    put16(out, 1);   // planes
    put16(out, 32);  // bits per pixel
    put32(out, static_cast<uint32_t>(data[i].size()));
    put32(out, offset);
    offset += static_cast<uint32_t>(data[i].size());
  }
  for (const std::vector<uint8_t>& d : data) out.insert(out.end(), d.begin(), d.end());
  return out;
}

bool writeIco(const char* path, const std::vector<Image>& images) {
  const std::vector<uint8_t> bytes = icoFile(images);
  FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

#ifdef FELTWICK_HAS_PNG
// The icon at 0.6 of the size over the theme's green, whole and opaque: a
// mask of any shape keeps the central circle of 0.8 of the size. Written as
// a PNG only, so a build without libpng has no use for it.
constexpr uint32_t kMaskableGround = 0x0B3A22u;
Image maskable(int size) {
  const int inner = size * 3 / 5;
  const Image ball = painted(inner);
  Image image{size, std::vector<uint32_t>(static_cast<size_t>(size) * size, kMaskableGround),
              std::vector<uint8_t>(static_cast<size_t>(size) * size, 255)};
  const int at = (size - inner) / 2;
  for (int y = 0; y < inner; ++y) {
    for (int x = 0; x < inner; ++x) {
      const uint32_t a = ball.alpha[y * inner + x];
      const uint32_t c = ball.pixels[y * inner + x];
      uint32_t out = 0;
      for (int shift : {16, 8, 0}) {
        const uint32_t fg = (c >> shift) & 255u;
        const uint32_t bg = (kMaskableGround >> shift) & 255u;
        out |= ((fg * a + bg * (255u - a) + 127u) / 255u) << shift;
      }
      image.pixels[(y + at) * size + x + at] = out;
    }
  }
  return image;
}
#endif

bool endsWith(const char* s, const char* tail) {
  const size_t n = std::strlen(s);
  const size_t t = std::strlen(tail);
  return n >= t && std::strcmp(s + n - t, tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool isMaskable = argc == 4 && std::strcmp(argv[1], "--maskable") == 0;
  if (isMaskable) {
    ++argv;
    --argc;
  }
  const int size = argc == 3 ? std::atoi(argv[1]) : kIconSize;
  if ((argc != 2 && argc != 3) || size < 1 || size > kMaxIconSize) {
    std::fprintf(stderr, "usage: feltwick_icon [--maskable] [SIZE 1..%d] OUT.png | OUT.ico\n", kMaxIconSize);
    return 2;
  }
  const char* out = argv[argc - 1];
  if (isMaskable && (argc != 3 || endsWith(out, ".ico"))) {
    std::fprintf(stderr, "feltwick_icon: --maskable takes a SIZE and a .png\n");
    return 2;
  }
  if (endsWith(out, ".ico")) {
    std::vector<Image> images;
    if (argc == 3) {
      images.push_back(painted(size));
    } else {
      for (int s : kIcoSizes) images.push_back(painted(s));
    }
    if (!writeIco(out, images)) {
      std::fprintf(stderr, "feltwick_icon: cannot write %s\n", out);
      return 1;
    }
    return 0;
  }
#ifndef FELTWICK_HAS_PNG
  std::fprintf(stderr, "feltwick_icon: built without libpng\n");
  return 1;
#else
  const Image painting = isMaskable ? maskable(size) : painted(size);
  const std::vector<uint32_t>& pixels = painting.pixels;
  const std::vector<uint8_t>& alpha = painting.alpha;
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

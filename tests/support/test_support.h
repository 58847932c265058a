// Small helpers that several test files share.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/game.h"
#include "render/render.h"
#include "state/helpers.h"
#include "state/state.h"
#include "state/table.h"

namespace test_support {

// FNV-1a over bytes, chainable through h: the digest the golden tests pin.
inline uint64_t fnv1a(const void* data, size_t size, uint64_t h = 1469598103934665603ull) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Ball id of g at rest on the table at (x, y), without spin.
inline void put(Game& g, int id, float x, float y) {
  g.balls[id] = Ball{x, y, 0.0f, 0.0f, 1, 0.0f, 0.0f};
}

// The blend rule, channel by channel, as the game defines it: old moves
// toward the target by trunc((target - old) * a).
inline uint32_t blendRef(uint32_t old, int r, int g, int b, float a) {
  auto ch = [&](int shift, int t) {
    int o = static_cast<int>((old >> shift) & 0xFFu);
    return o + static_cast<int>(static_cast<float>(t - o) * a);
  };
  return pack(ch(16, r), ch(8, g), ch(0, b));
}

// A back buffer of the game's size with guard words before and after it, to
// catch writes outside the surface, and a canvas of its own drawing on it
// (a copy gets a new canvas, on its own words).
struct GuardedSurface {
  static constexpr int kPixels = kTableW * kTableH;
  static constexpr int kGuard = 4096;  // words either side
  uint32_t guard;
  std::vector<uint32_t> words;
  std::unique_ptr<Canvas> drawer;
  explicit GuardedSurface(uint32_t fill = 0, uint32_t guardWord = 0xA5A5A5A5u)
      : guard(guardWord), words(kPixels + 2 * kGuard, guardWord) {
    std::fill(px(), px() + kPixels, fill);
  }
  GuardedSurface(const GuardedSurface& o) : guard(o.guard), words(o.words) {}
  GuardedSurface& operator=(const GuardedSurface& o) {
    guard = o.guard;
    words = o.words;
    return *this;
  }
  Canvas& canvas() {
    if (!drawer) {
      drawer = std::make_unique<Canvas>();
      drawer->lanes = runLanes();  // as the run's setting holds the game's
    }
    if (drawer->pixels != px()) setCanvasSurface(*drawer, px());
    return *drawer;
  }
  uint32_t* px() { return words.data() + kGuard; }
  const uint32_t* px() const { return words.data() + kGuard; }
  uint32_t at(int x, int y) const { return px()[y * kTableW + x]; }
  bool guardsIntact() const {
    for (int i = 0; i < kGuard; ++i)
      if (words[i] != guard || words[kGuard + kPixels + i] != guard) return false;
    return true;
  }
};

// How many pixels of two surfaces differ.
inline size_t differingPixels(const GuardedSurface& a, const GuardedSurface& b) {
  size_t n = 0;
  for (int i = 0; i < GuardedSurface::kPixels; ++i) n += a.px()[i] != b.px()[i];
  return n;
}

}  // namespace test_support

// Small helpers that several test files share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "state/helpers.h"
#include "state/state.h"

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

}  // namespace test_support

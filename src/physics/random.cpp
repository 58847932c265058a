// The game's random generator.
#include <cstdint>

#include "physics/physics.h"

// Xorshift maps zero to zero, so the state must start nonzero.
uint64_t rngNext(Rng& r) {
  uint64_t s = r.state;
  s ^= s << 13;
  s ^= s >> 7;
  s ^= s << 17;
  r.state = s;
  return s;
}

float rngUniform(Rng& r) {
  uint64_t s = rngNext(r);
  // A float holds 24 bits exactly, so the largest result stays below 1.
  return static_cast<float>((s >> 11) & 0xFFFFFFu) * 5.9604645e-8f;
}

// The game's random generator.
#include <cstdint>

#include "physics/physics.h"

Rng rng = {kRngSeed};

uint64_t rngNext() {
  uint64_t s = rng.state;
  s ^= s << 13;
  s ^= s >> 7;
  s ^= s << 17;
  rng.state = s;
  return s;
}

float rngUniform() {
  uint64_t s = rngNext();
  return static_cast<float>((s >> 11) & 0xFFFFFFu) * 5.9604645e-8f;
}

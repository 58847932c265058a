// One input for the shot-code decoder: whatever it accepts must be a code
// the game itself writes (read and written again it is the same text), and
// nothing is read past the input. Used by the bounded test and by the
// libFuzzer target, so a fault found by one can be replayed by the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "rules/referee.h"

namespace shot_fuzz {

// A violated rule, or an empty string.
inline std::string run(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  ShotCode code;
  const ShotCodeError e = readShotCode(text, size, &code);
  if (e == ShotCodeError::None) {
    char again[kShotCodeBufferSize];
    const int n = encodeShotCode(code.start, again);
    if (n <= 0 || static_cast<size_t>(n) != size || std::memcmp(again, text, size) != 0) {
      return "an accepted code is not the code of its own shot";
    }
  } else if (shotCodeErrorLine(e)[0] == '\0') {
    return "a refusal without its line";
  }
  return {};
}

}  // namespace shot_fuzz

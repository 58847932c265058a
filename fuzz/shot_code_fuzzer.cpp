// libFuzzer entry: the shot-code decoder over arbitrary bytes; a code it
// accepts that the game would not write aborts so the fuzzer keeps it.
#include <cstdio>
#include <cstdlib>

#include "shot_code_fuzz_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string fault = shot_fuzz::run(data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "shot code fault: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}

// libFuzzer entry: the input driver over arbitrary bytes; any violated
// invariant aborts so the fuzzer keeps the input.
#include <cstdio>
#include <cstdlib>

#include "input_fuzz_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string fault = fuzz::run(data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "invariant violated: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}

// Writes the input fuzzer's seed corpus (whole scripted frames) into the
// directory given, one file per seed.
#include <cstdio>
#include <string>

#include "input_fuzz_seeds.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  const std::vector<std::vector<uint8_t>> seeds = fuzz::seedCorpus();
  for (size_t k = 0; k < seeds.size(); ++k) {
    const std::string path = std::string(argv[1]) + "/frame" + std::to_string(k);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(seeds[k].data(), 1, seeds[k].size(), f) != seeds[k].size()) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    std::fclose(f);
    std::printf("%s: %zu bytes\n", path.c_str(), seeds[k].size());
  }
  return 0;
}

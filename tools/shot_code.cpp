// Shot codes from the command line, the same on every build:
//   shot_code random SEED   the code of a legal random layout and strike, and
//                           the hash its replay reaches: "CODE HASH"
//   shot_code replay CODE   the hash CODE's replay reaches; a code it refuses
//                           gets its one line on stderr and status 2
//   shot_code check FILE    every line "SEED CODE HASH" of FILE: the seed
//                           gives that code here and the code replays to that
//                           hash (status 1 when any differs): how one build's
//                           codes are checked on another
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "rules/referee.h"

namespace {

constexpr int kUsage = 2;

int usage() {
  std::fprintf(stderr, "usage: shot_code random SEED | replay CODE | check FILE\n");
  return kUsage;
}

bool parseSeed(const char* text, uint64_t* seed) {
  if (text[0] == '\0' || text[0] == '-') return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(text, &end, 10);
  if (errno != 0 || *end != '\0') return false;
  *seed = v;
  return true;
}

// The code of the seed's shot and its hash; false when it cannot be written.
bool randomCode(uint64_t seed, std::string* code, uint64_t* hash) {
  char out[kShotCodeBufferSize];
  if (encodeShotCode(randomShot(seed), out) == 0) return false;
  ShotCode c;
  if (readShotCode(out, std::strlen(out), &c) != ShotCodeError::None) return false;
  *code = out;
  *hash = c.hash;
  return true;
}

int random(const char* seedText) {
  uint64_t seed = 0;
  if (!parseSeed(seedText, &seed)) return usage();
  std::string code;
  uint64_t hash = 0;
  if (!randomCode(seed, &code, &hash)) {
    std::fprintf(stderr, "shot_code: seed %" PRIu64 " gives no code\n", seed);
    return 1;
  }
  std::printf("%s %016" PRIx64 "\n", code.c_str(), hash);
  return 0;
}

int replay(const char* text) {
  ShotCode c;
  const ShotCodeError e = readShotCode(text, std::strlen(text), &c);
  if (e != ShotCodeError::None) {
    std::fprintf(stderr, "%s\n", shotCodeErrorLine(e));
    return kUsage;
  }
  std::printf("%016" PRIx64 "\n", c.hash);
  return 0;
}

int check(const char* path) {
  std::FILE* f = std::fopen(path, "r");
  if (f == nullptr) {
    std::fprintf(stderr, "shot_code: cannot read %s\n", path);
    return kUsage;
  }
  int same = 0;
  int differ = 0;
  char line[1024];
  while (std::fgets(line, sizeof line, f) != nullptr) {
    char seedText[32];
    char code[kShotCodeBufferSize + 8];
    char hashText[32];
    if (std::sscanf(line, "%31s %299s %31s", seedText, code, hashText) != 3) continue;
    uint64_t seed = 0;
    std::string mine;
    uint64_t hash = 0;
    ShotCode c;
    const bool ok = parseSeed(seedText, &seed) && randomCode(seed, &mine, &hash) && mine == code &&
                    readShotCode(code, std::strlen(code), &c) == ShotCodeError::None &&
                    std::strtoull(hashText, nullptr, 16) == c.hash;
    if (ok) {
      ++same;
    } else {
      ++differ;
      std::printf("seed %s: the code or its hash differs here\n", seedText);
    }
  }
  std::fclose(f);
  std::printf("shot codes: %d same, %d differ\n", same, differ);
  return differ == 0 && same > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return usage();
  if (std::strcmp(argv[1], "random") == 0) return random(argv[2]);
  if (std::strcmp(argv[1], "replay") == 0) return replay(argv[2]);
  if (std::strcmp(argv[1], "check") == 0) return check(argv[2]);
  return usage();
}

// The desktop game's entry point. The game takes nothing from its command
// line; --help and --version (platform/about) answer without a display, and
// anything else is refused so that a mistyped option does not start the
// game silently.
#include <cstdio>
#include <cstring>

#include "app/input.h"
#include "platform/about/about.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

// Where the linker put the program's zero-initialised storage.
extern "C" char __bss_start[], _end[];
#endif

namespace {

// The zero-initialised storage holds the game's big pixel buffers (the
// table, the menu, the back buffer, 3 MB each), all first written during
// start-up. In 4 KB pages that is a fault per page, milliseconds per buffer
// before the first frame; large pages cut that to a few. Only advice: the
// kernel may ignore it.
void adviseLargePages() {
#if defined(__linux__)
  const long page = sysconf(_SC_PAGESIZE);
  if (page <= 0) return;
  const auto mask = static_cast<uintptr_t>(page) - 1;
  const uintptr_t from = (reinterpret_cast<uintptr_t>(__bss_start) + mask) & ~mask;
  const uintptr_t to = reinterpret_cast<uintptr_t>(_end) & ~mask;
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
      std::fputs(kUsageText, stdout);
      return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
      std::printf("%s%s%s", kVersionText, kInterNotice, kLicenceTexts);
      return 0;
    }
    std::fprintf(stderr, "feltwick: unknown argument '%s' (see feltwick --help)\n", argv[1]);
    return 2;
  }
  adviseLargePages();
  return runGame();
}

// The desktop game's entry point. The game takes nothing from its command
// line; --help and --version answer without a display, and anything else is
// refused so that a mistyped option does not start the game silently.
#include <cstdio>
#include <cstring>

#include "app/input.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

// Where the linker put the program's zero-initialised storage.
extern "C" char __bss_start[], _end[];
#endif

#ifndef FELTWICK_VERSION
#define FELTWICK_VERSION "unknown"
#endif

namespace {

constexpr const char* kUsage =
    "Usage: feltwick [--help | --version]\n"
    "\n"
    "Feltwick, a game of snooker: frames against the computer (Easy, Medium or\n"
    "Hard) or between two players at one machine.\n"
    "\n"
    "  Menu      1-4 or a click chooses the match; Esc quits\n"
    "  Aim       the mouse; Shift + mouse or Left/Right for fine aim\n"
    "  Shoot     hold the left button or Space, release to shoot\n"
    "  Spin      drag the dot on the spin ball; X centres it\n"
    "  Keys      A guide, S sound, H help, C concede, Esc menu\n"
    "  Window    F11 or Alt+Enter toggles full screen\n"
    "\n"
    "  --help     this text\n"
    "  --version  the version\n";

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
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
      std::printf("feltwick %s\n", FELTWICK_VERSION);
      return 0;
    }
    std::fprintf(stderr, "feltwick: unknown argument '%s' (see feltwick --help)\n", argv[1]);
    return 2;
  }
  adviseLargePages();
  return runGame();
}

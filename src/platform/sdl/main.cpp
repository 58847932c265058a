// The desktop game's entry point. The game takes nothing from its command
// line; --help and --version (platform/about) answer without a display, and
// anything else is refused so that a mistyped option does not start the
// game silently.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "app/input.h"
#include "platform/about/command_line.h"
#include "platform/sdl/sdl_backend.h"

#include <unistd.h>

#if defined(__linux__)
#include <sys/mman.h>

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

// A failed allocation in the game's own code (the table's caches, the
// sounds) ends the game with a line saying so, rather than an abort.
void outOfMemory() {
  static const char line[] = "Feltwick: out of memory: an allocation of the game failed\n";
  ssize_t ignored = write(sdl::ownLinesFd(), line, sizeof line - 1);
  (void)ignored;
  _exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLineAnswer answer = answerCommandLine(argc, argv, FELTWICK_LICENCE_FILE);
  if (!answer.play) {
    std::fputs(answer.out.c_str(), stdout);
    std::fputs(answer.err.c_str(), stderr);
    return answer.status;
  }
  sdl::keepOnlyOwnLines();
  std::set_new_handler(outOfMemory);
  adviseLargePages();
  const int status = runGame();
  sdl::closeDown();
  return status;
}

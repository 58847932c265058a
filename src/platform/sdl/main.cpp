// The desktop game's entry point. The game takes nothing from its command
// line; --help and --version (platform/about) answer without a display, and
// anything else is refused so that a mistyped option does not start the
// game silently.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "app/input.h"
#include "platform/about/about.h"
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
  ssize_t ignored = write(STDERR_FILENO, line, sizeof line - 1);
  (void)ignored;
  _exit(1);
}

// Bytes of an argument shown back, at most: enough to recognise it.
constexpr size_t kShownBytes = 60;

// The length of the UTF-8 sequence at s that is a printable character
// (U+00A0 and above, shortest form, no surrogate), or 0.
size_t printableSequence(const unsigned char* s, size_t left) {
  size_t n = 0;
  unsigned code = 0;
  if (s[0] >= 0xC2 && s[0] <= 0xDF) {
    n = 2;
    code = s[0] & 0x1Fu;
  } else if (s[0] >= 0xE0 && s[0] <= 0xEF) {
    n = 3;
    code = s[0] & 0x0Fu;
  } else if (s[0] >= 0xF0 && s[0] <= 0xF4) {
    n = 4;
    code = s[0] & 0x07u;
  }
  if (n == 0 || n > left) return 0;
  for (size_t i = 1; i < n; ++i) {
    if ((s[i] & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (s[i] & 0x3Fu);
  }
  const unsigned least[5] = {0, 0, 0xA0, 0x800, 0x10000};
  if (code < least[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

// An argument as it may be written back to a terminal: control bytes, the
// backslash and bytes that are no printable UTF-8 as \xHH, cut after about
// kShownBytes of it (never inside a character) with "...".
std::string shownArgument(const char* arg) {
  const auto* s = reinterpret_cast<const unsigned char*>(arg);
  const size_t length = std::strlen(arg);
  std::string shown;
  size_t i = 0;
  while (i < length && i < kShownBytes) {
    const unsigned char c = s[i];
    size_t n = 0;
    if (c >= 0x80) {
      n = printableSequence(s + i, length - i);
    } else if (c >= 0x20 && c < 0x7F && c != '\\') {
      n = 1;
    }
    if (n > 0) {
      shown.append(arg + i, n);
      i += n;
      continue;
    }
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
    shown += escaped;
    ++i;
  }
  if (i < length) shown += "...";
  return shown;
}

// Refuses the command line for arg (found after the option `after`, when
// given): one line on stderr, status 2.
int refuse(const char* arg, const char* after = nullptr) {
  const std::string shown = shownArgument(arg);
  if (after != nullptr) {
    std::fprintf(stderr, "feltwick: unexpected argument '%s' after %s (see feltwick --help)\n",
                 shown.c_str(), after);
  } else {
    std::fprintf(stderr, "feltwick: unknown argument '%s' (see feltwick --help)\n", shown.c_str());
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const bool help = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0;
    const bool version = std::strcmp(argv[1], "--version") == 0;
    if (!help && !version) return refuse(argv[1]);
    // Each answers alone: anything after it is a mistake, not to be ignored.
    if (argc > 2) return refuse(argv[2], argv[1]);
    if (help) {
      std::fputs(kUsageText, stdout);
    } else {
      std::printf("%s%s%s", kVersionText, kInterNotice, kLicenceTexts);
    }
    return 0;
  }
  std::set_new_handler(outOfMemory);
  adviseLargePages();
  const int status = runGame();
  sdl::closeDown();
  return status;
}

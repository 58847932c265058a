// The game's own lines on standard error, and nobody else's: the libraries
// under SDL write lines of their own there (Mesa's "mmap() failed", the
// sound server's client about its runtime folder), which break the promise
// of one line that says what happened. FELTWICK_DEBUG=1 lets them through.
#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/sdl_backend.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>

#include <cstdint>
#endif

namespace {

int ownLines = STDERR_FILENO;

}  // namespace

namespace sdl {

void keepOnlyOwnLines() {
  const char* debug = std::getenv("FELTWICK_DEBUG");
  if (debug != nullptr && std::strcmp(debug, "1") == 0) return;
  const int kept = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (kept < 0) return;
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  std::fflush(stderr);
  if (null < 0 || dup2(null, STDERR_FILENO) < 0) {
    if (null >= 0) close(null);
    close(kept);
    return;
  }
  close(null);
  ownLines = kept;
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers' reports are the game's own business too.
  __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<uintptr_t>(kept)));
#endif
}

int ownLinesFd() { return ownLines; }

void say(const char* format, ...) {
  char line[640];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(line, sizeof line - 1, format, args);
  va_end(args);
  if (n < 0) return;
  size_t length = static_cast<size_t>(n) < sizeof line - 2 ? static_cast<size_t>(n) : sizeof line - 2;
  if (length == 0 || line[length - 1] != '\n') line[length++] = '\n';
  for (size_t done = 0; done < length;) {
    const ssize_t wrote = write(ownLines, line + done, length - done);
    if (wrote <= 0) return;
    done += static_cast<size_t>(wrote);
  }
}

}  // namespace sdl

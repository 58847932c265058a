// The command line's rules, the same on Linux and Windows: --help and
// --version answer alone, anything else (or anything after them) is
// refused with status 2 in one line that quotes the argument with control
// bytes and bytes that are no printable UTF-8 escaped as \xHH, cut after
// about 60 bytes (never inside a character). Arguments arrive as UTF-8.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/about/about.h"

// What the command line asks for: the game, or an answer to print.
struct CommandLineAnswer {
  bool play = false;  // no arguments: start the game
  int status = 0;     // otherwise the exit status,
  std::string out;    // what goes to standard output
  std::string err;    // and to standard error
};

// Bytes of an argument shown back, at most: enough to recognise it.
inline constexpr size_t kShownArgumentBytes = 60;

// The length of the UTF-8 sequence at s that is a printable character
// (U+00A0 and above, shortest form, no surrogate), or 0.
inline size_t printableSequence(const unsigned char* s, size_t left) {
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
// kShownArgumentBytes of it (a character that starts before the cut is kept
// whole) with "...".
inline std::string shownArgument(const char* arg) {
  const auto* s = reinterpret_cast<const unsigned char*>(arg);
  const size_t length = std::strlen(arg);
  std::string shown;
  size_t i = 0;
  while (i < length && i < kShownArgumentBytes) {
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

// The answer to argv[1..argc-1]. licenceFile names the file the licences'
// full texts come in beside the program (LICENSE, or the zip's LICENSE.txt).
inline CommandLineAnswer answerCommandLine(int argc, const char* const* argv,
                                           const char* licenceFile) {
  CommandLineAnswer answer;
  if (argc <= 1) {
    answer.play = true;
    return answer;
  }
  const char* first = argv[1];
  const bool help = std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0;
  const bool version = std::strcmp(first, "--version") == 0;
  answer.status = 2;
  if (!help && !version) {
    answer.err = "feltwick: unknown argument '" + shownArgument(first) + "' (see feltwick --help)\n";
  } else if (argc > 2) {
    // Each answers alone: anything after it is a mistake, not to be ignored.
    answer.err = "feltwick: unexpected argument '" + shownArgument(argv[2]) + "' after " + first +
                 " (see feltwick --help)\n";
  } else if (help) {
    answer.status = 0;
    answer.out = kUsageText;
  } else {
    answer.status = 0;
    answer.out = std::string(kVersionText) + kInterNotice +
                 "The licences' full texts come with the game, in its " + licenceFile + " file.\n";
  }
  return answer;
}

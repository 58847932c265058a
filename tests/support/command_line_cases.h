// The command line's cases, run against the real program on Linux and, the
// ones a Windows command line can carry (text, no bytes that are not
// UTF-8, no 100 KB argument), under Wine: the same output and status on
// both.
#pragma once

#include <string>
#include <vector>

struct CommandLineCase {
  std::vector<std::string> args;
  int status;
  std::string says;  // stdout and stderr together: whole, or its start for an answer
  std::vector<std::string> alsoSays;
  bool portable;  // Windows' command line can carry the arguments
};

// licenceFile: where the program says the licences' full texts are.
inline std::vector<CommandLineCase> commandLineCases(const std::string& licenceFile) {
  const std::string see = " (see feltwick --help)\n";
  const std::string unknown = "feltwick: unknown argument '";
  const std::string x59(59, 'x');
  const std::string long120(120, 'y');
  const std::string huge(131000, 'x');
  return {
      // The usage names the practice table and the keys beyond a frame's.
      {{"--help"}, 0, "Usage: feltwick [--help | --version]",
       {"5 a practice table", "PageUp/PageDown", "strike with Enter", "L ball values",
        "U or Backspace retries", "Ctrl+C copies", "Ctrl+V opens"},
       true},
      {{"-h"}, 0, "Usage: feltwick [--help | --version]", {}, true},
      // The licences of the game and of the typeface built into it.
      {{"--version"}, 0, "feltwick " FELTWICK_VERSION "\n",
       {"The Feltwick developers", "MIT License", "Inter", "SIL Open Font License 1.1",
        "in its " + licenceFile + " file.\n"},
       true},
      {{"--fullscreen"}, 2, unknown + "--fullscreen'" + see, {}, true},
      {{"-x"}, 2, unknown + "-x'" + see, {}, true},
      // Each answers alone.
      {{"-h", "-h"}, 2, "feltwick: unexpected argument '-h' after -h" + see, {}, true},
      {{"--help", "x"}, 2, "feltwick: unexpected argument 'x' after --help" + see, {}, true},
      {{"--version", "--help"}, 2, "feltwick: unexpected argument '--help' after --version" + see,
       {}, true},
      // Control bytes are never written raw to a terminal.
      {{"\x1b]0;title\a"}, 2, unknown + "\\x1b]0;title\\x07'" + see, {}, true},
      {{"a\rb\nc\td"}, 2, unknown + "a\\x0db\\x0ac\\x09d'" + see, {}, true},
      // Printable characters as they are, the backslash escaped.
      {{"caf\xc3\xa9 \xe2\x82\xac \xe4\xb8\xad \xf0\x9f\x8e\xb1\\"}, 2,
       unknown + "caf\xc3\xa9 \xe2\x82\xac \xe4\xb8\xad \xf0\x9f\x8e\xb1\\x5c'" + see, {}, true},
      // Cut after 60 bytes; a character across the cut is kept whole.
      {{long120}, 2, unknown + long120.substr(0, 60) + "...'" + see, {}, true},
      {{x59 + "\xc3\xa9zzz"}, 2, unknown + x59 + "\xc3\xa9...'" + see, {}, true},
      {{x59 + "\xf0\x9f\x8e\xb1z"}, 2, unknown + x59 + "\xf0\x9f\x8e\xb1...'" + see, {}, true},
      // Bytes that are no printable UTF-8 (C1 controls, stray or cut sequences).
      {{"\xc2\x9b\xff\xe2\x82"}, 2, unknown + "\\xc2\\x9b\\xff\\xe2\\x82'" + see, {}, false},
      {{huge}, 2, unknown + huge.substr(0, 60) + "...'" + see, {}, false},
  };
}

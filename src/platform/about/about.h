// What the game says about itself on every platform: the usage text of
// --help and the version and licences of --version. The version comes from
// the build (CMake's project version), the one place it is set.
#pragma once

#ifndef FELTWICK_VERSION
#error "FELTWICK_VERSION is defined by the build (cmake/Backends.cmake, cmake/Windows.cmake)"
#endif

inline constexpr const char kUsageText[] =
    "Usage: feltwick [--help | --version]\n"
    "\n"
    "Feltwick, a game of snooker: frames against the computer (Easy, Medium or\n"
    "Hard) or between two players at one machine, or a practice table alone.\n"
    "\n"
    "  Menu      1-4 or a click chooses the match, 5 a practice table; Esc quits\n"
    "  Aim       the mouse; Shift + mouse or Left/Right for fine aim\n"
    "  Shoot     hold the left button or Space, release to shoot; or set the\n"
    "            power with PageUp/PageDown or the wheel and strike with Enter\n"
    "  Spin      drag the dot on the spin ball; X centres it\n"
    "  Keys      A guide, S sound, L ball values, H help (Tab: its second page),\n"
    "            C concede, Esc menu\n"
    "  Practice  T arranges the table, U or Backspace retries, R replays the\n"
    "            shot (Shift+R the break), Ctrl+C copies its code, Ctrl+V opens one\n"
    "  Window    F11 or Alt+Enter toggles full screen\n"
    "\n"
    "  --help     this text\n"
    "  --version  the version and the licences\n";

inline constexpr const char kVersionText[] =
    "feltwick " FELTWICK_VERSION "\n"
    "Copyright (c) 2026 The Feltwick developers\n"
    "Free software under the MIT License.\n";

// The Inter faces are built into the program on every build.
inline constexpr const char kInterNotice[] =
    "The Inter typeface built in: Copyright 2016-2022 The Inter Project Authors,\n"
    "under the SIL Open Font License 1.1.\n";

// The Windows game's entry point: 1 ms timer resolution for the whole run,
// so that the loop's short sleeps last about what they ask; everything else
// happens in runGame. --help and --version answer as on Linux, without a
// window, and anything else is refused.
#include <windows.h>
#include <mmsystem.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/input.h"
#include "platform/about/about.h"

namespace {

// A program without a console writes where its output was sent (a file, a
// pipe, Wine's terminal), else to the console it was started from, else
// into a message box.
void say(const std::string& text, DWORD which, UINT boxIcon) {
  HANDLE out = GetStdHandle(which);
  bool opened = false;
  if ((out == nullptr || out == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    out = CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    opened = out != INVALID_HANDLE_VALUE;
  }
  DWORD written = 0;
  if (out == nullptr || out == INVALID_HANDLE_VALUE ||
      !WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
    MessageBoxA(nullptr, text.c_str(), "Feltwick", MB_OK | boxIcon);
  }
  if (opened) CloseHandle(out);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (__argc > 1) {
    const char* arg = __argv[1];
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
      say(kUsageText, STD_OUTPUT_HANDLE, MB_ICONINFORMATION);
      return 0;
    }
    if (std::strcmp(arg, "--version") == 0) {
      say(std::string(kVersionText) + kLicenceTexts, STD_OUTPUT_HANDLE, MB_ICONINFORMATION);
      return 0;
    }
    say(std::string("feltwick: unknown argument '") + arg + "' (see feltwick --help)\n",
        STD_ERROR_HANDLE, MB_ICONERROR);
    return 2;
  }
  timeBeginPeriod(1);
  const int status = runGame();
  timeEndPeriod(1);
  return status;
}

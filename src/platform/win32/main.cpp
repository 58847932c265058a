// The Windows game's entry point: 1 ms timer resolution for the whole run,
// so that the loop's short sleeps last about what they ask; everything else
// happens in runGame. The command line follows the same rules as on Linux
// (platform/about/command_line.h), answered without a window.
#include <windows.h>
#include <mmsystem.h>

#include <string>
#include <vector>

#include "app/input.h"
#include "platform/about/command_line.h"

// The C library's own split of the command line, in UTF-16: the one behind
// __argv, which has only the ANSI code page's characters.
struct FeltwickStartupInfo {
  int newMode;
};
extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** env, int expandWildcards,
                              FeltwickStartupInfo* info);

namespace {

std::wstring wide(const std::string& utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &out[0], n);
  return out;
}

std::string utf8(const wchar_t* text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 1 ? n - 1 : 0), '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], n, nullptr, nullptr);
  return out;
}

// A program without a console writes where its output was sent (a file, a
// pipe, Wine's terminal: the UTF-8 bytes, as on Linux), else to the console
// it was started from (as UTF-16, which a console shows whatever its code
// page), else into a message box.
void say(const std::string& text, DWORD which, UINT boxIcon) {
  if (text.empty()) return;
  HANDLE out = GetStdHandle(which);
  bool opened = false;
  if ((out == nullptr || out == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    out = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, 0, nullptr);
    opened = out != INVALID_HANDLE_VALUE;
  }
  bool written = false;
  if (out != nullptr && out != INVALID_HANDLE_VALUE) {
    DWORD mode = 0;
    DWORD n = 0;
    if (GetConsoleMode(out, &mode)) {
      const std::wstring w = wide(text);
      written = WriteConsoleW(out, w.data(), static_cast<DWORD>(w.size()), &n, nullptr) != 0;
    } else {
      written = WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &n, nullptr) != 0;
    }
  }
  if (!written) MessageBoxW(nullptr, wide(text).c_str(), L"Feltwick", MB_OK | boxIcon);
  if (opened) CloseHandle(out);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  int argc = 0;
  wchar_t** wargv = nullptr;
  wchar_t** wenv = nullptr;
  FeltwickStartupInfo info{0};
  std::vector<std::string> args;
  if (__wgetmainargs(&argc, &wargv, &wenv, 0, &info) == 0 && wargv != nullptr) {
    for (int i = 0; i < argc; ++i) args.push_back(utf8(wargv[i]));
  }
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  const CommandLineAnswer answer =
      answerCommandLine(static_cast<int>(args.size()), argv.data(), "LICENSE.txt");
  if (!answer.play) {
    say(answer.out, STD_OUTPUT_HANDLE, MB_ICONINFORMATION);
    say(answer.err, STD_ERROR_HANDLE, MB_ICONERROR);
    return answer.status;
  }
  timeBeginPeriod(1);
  const int status = runGame();
  timeEndPeriod(1);
  return status;
}

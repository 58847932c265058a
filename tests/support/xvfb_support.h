// A private X server and a few Xlib helpers for the tests that drive the
// real program in a window (the SDL game, the Windows game under Wine):
// waits are on conditions with deadlines, never fixed sleeps.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros (None, Bool, Status) would break headers included
// after it; includers put their own headers first.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace xvfb {

using Clock = std::chrono::steady_clock;

inline void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

inline bool executable(const char* path) { return access(path, X_OK) == 0; }

// Its own X server on a free display, chosen by the server itself.
struct XServer {
  pid_t pid = -1;
  std::string display;

  bool start(const char* screen = "1800x1600x24") {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten",
            "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The server writes its number and the newline separately: closing the
    // pipe before the newline has arrived kills it with a broken pipe.
    // Generous: a loaded machine may take long to start a server.
    char buf[32] = {};
    size_t n = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (n < sizeof buf - 1 && std::memchr(buf, '\n', n) == nullptr) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      pollfd p{fds[0], POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) != 1) break;
      const ssize_t got = read(fds[0], buf + n, sizeof buf - 1 - n);
      if (got <= 0) break;
      n += static_cast<size_t>(got);
    }
    close(fds[0]);
    if (std::memchr(buf, '\n', n) == nullptr) return false;
    char name[16];
    std::snprintf(name, sizeof name, ":%d", std::atoi(buf));
    display = name;
    return true;
  }

  // Kills the server outright, as a crash would, and waits until it is gone.
  void killNow() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }

  ~XServer() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

// Exit status of child pid once it has ended within timeoutMs (128 + the
// signal if one ended it), else -1. pid is set to -1 once reaped.
inline int waitExit(pid_t& pid, int timeoutMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (pid > 0) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (Clock::now() >= end) break;
    pause(20);
  }
  return -1;
}

// A mapped top-level window with this title other than `except`, of the
// given size (any size when width <= 0), within timeoutMs; 0 if none.
inline Window findWindow(Display* x, const std::string& title, int width, int height,
                         Window except, int timeoutMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count) != 0) {
      for (unsigned i = 0; i < count && found == 0; ++i) {
        // The name is read raw: it may be stored as UTF-8, which
        // XFetchName does not return.
        XTextProperty prop{};
        XWindowAttributes attrs;
        if (XGetWMName(x, children[i], &prop) != 0 && prop.value != nullptr) {
          const std::string name(reinterpret_cast<const char*>(prop.value), prop.nitems);
          if (name == title && children[i] != except &&
              XGetWindowAttributes(x, children[i], &attrs) != 0 && attrs.map_state == IsViewable &&
              (width <= 0 || (attrs.width == width && attrs.height == height))) {
            found = children[i];
          }
          XFree(prop.value);
        }
      }
      if (children != nullptr) XFree(children);
    }
    if (found != 0 || Clock::now() >= end) return found;
    pause(50);
  }
}

// width x height pixels of w from (left, top), as 0x00RRGGBB; empty when
// the window cannot be read.
inline std::vector<uint32_t> screenshot(Display* x, Window w, int width, int height, int left = 0,
                                        int top = 0) {
  std::vector<uint32_t> out;
  XImage* image = XGetImage(x, w, left, top, width, height, AllPlanes, ZPixmap);
  if (image == nullptr) return out;
  out.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int px = 0; px < width; ++px) {
      out[y * width + px] = static_cast<uint32_t>(XGetPixel(image, px, y)) & 0x00FFFFFFu;
    }
  }
  XDestroyImage(image);
  return out;
}

}  // namespace xvfb

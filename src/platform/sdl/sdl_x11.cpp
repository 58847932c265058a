// The questions the desktop backend asks X itself: whether a window manager
// runs, whether the server renders directly for its clients, and the
// desktop's own text resolution; and what becomes of an X protocol error.
// Xlib's macros stay in this file.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "platform/sdl/sdl_backend.h"

#if defined(FELTWICK_HAVE_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The X display the game window is on, or null (no window yet, another
// video driver).
Display* windowDisplay() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (sdl::window() == nullptr || !SDL_GetWindowWMInfo(sdl::window(), &info) ||
      info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  return info.info.x11.display;
}

// Xlib's own answer to a protocol error is to print a report and exit(),
// and the exit handlers then tear SDL down over a connection in that state,
// which trips Xlib's assertions (an abort). The usual cause is another
// program destroying the game's window (a request on it once it no longer
// exists): the game has lost its window, says so in
// one line and ends at once; nothing is left to save.
Window gameWindow = 0;
int protocolError(Display*, XErrorEvent* error) {
  const bool ours = gameWindow != 0 && error->resourceid == gameWindow;
  const bool gone = error->error_code == BadWindow || error->error_code == BadDrawable;
  char line[160];
  int n = 0;
  if (gone && ours) {
    n = std::snprintf(line, sizeof line, "Feltwick: the game window was destroyed by another program\n");
  } else {
    n = std::snprintf(line, sizeof line,
                      "Feltwick: the X server refused a request of the game (error %d, request %d.%d)\n",
                      error->error_code, error->request_code, error->minor_code);
  }
  if (n > 0) {
    ssize_t ignored = write(sdl::ownLinesFd(), line, static_cast<size_t>(n) < sizeof line ? n : sizeof line - 1);
    (void)ignored;
  }
  _exit(1);
}

}  // namespace
#endif

namespace sdl {

// A window manager that follows the desktop conventions names its check
// window on the root window.
bool windowManagerRuns() {
#if defined(FELTWICK_HAVE_X11)
  Display* display = windowDisplay();
  if (display == nullptr) return true;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == 0) return false;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool read = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                       XA_WINDOW, &type, &format, &count, &after, &data) == 0;
  const bool found = read && data != nullptr && count == 1;
  if (data != nullptr) XFree(data);
  return found;
#else
  return true;
#endif
}

void handleProtocolErrors() {
#if defined(FELTWICK_HAVE_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (windowDisplay() == nullptr || !SDL_GetWindowWMInfo(sdl::window(), &info)) return;
  gameWindow = info.info.x11.window;
  XSetErrorHandler(protocolError);
#endif
}

bool serverRendersDirectly() {
#if defined(FELTWICK_HAVE_X11)
  Display* display = windowDisplay();
  int opcode = 0, event = 0, error = 0;
  return display != nullptr && XQueryExtension(display, "DRI3", &opcode, &event, &error) != 0;
#else
  return false;
#endif
}

bool displayOpens(const char* name) {
#if defined(FELTWICK_HAVE_X11)
  Display* display = XOpenDisplay(name);
  if (display == nullptr) return false;
  XCloseDisplay(display);
  return true;
#else
  (void)name;
  return false;
#endif
}

// The desktop states its scale as the resolution of its text, Xft.dpi in
// the resources on the root window (what xrdb loads).
float xftDpi() {
#if defined(FELTWICK_HAVE_X11)
  Display* display = windowDisplay();
  const char* resources = display != nullptr ? XResourceManagerString(display) : nullptr;
  if (resources == nullptr) return 0.0f;
  static const char kName[] = "Xft.dpi:";
  for (const char* line = resources; *line != '\0';) {
    if (std::strncmp(line, kName, sizeof kName - 1) == 0) {
      return static_cast<float>(std::atof(line + sizeof kName - 1));
    }
    line = std::strchr(line, '\n');
    if (line == nullptr) break;
    ++line;
  }
  return 0.0f;
#else
  return 0.0f;
#endif
}

}  // namespace sdl

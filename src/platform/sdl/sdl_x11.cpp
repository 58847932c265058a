// The questions the desktop backend asks X itself: whether a window manager
// runs, whether the server renders directly for its clients, and the
// desktop's own text resolution. Xlib's macros stay in this file.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <cstring>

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

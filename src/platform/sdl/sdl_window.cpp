// Desktop window and presentation on SDL2: one resizable window, into whose
// surface each present copies only the blocks of the back buffer that
// changed, 1:1 or in a linear stretch with black bars (a window smaller than the
// table gets the whole frame, shrunk by averaging areas); the window icon
// and text drawn into the back buffer.
//
// Where the X server renders directly for its clients (DRI3) and SDL's
// renderer there runs on the graphics hardware, frames go to a texture and
// the hardware scales them. Otherwise the window surface is used: on X11 a
// shared-memory image put, which costs about the same with or without a
// GPU, while the GL renderer on a software rasterizer costs most of a frame.
#include <SDL.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if defined(__unix__) && !defined(__APPLE__)
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>
#endif

#include "platform/platform.h"
#include "platform/fit/fit.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/shrink/shrink.h"
#include "platform/stretch/stretch.h"
#include "platform/text/text.h"
#include "state/table.h"

namespace {

constexpr int kBufferW = kTableW;  // back buffer, px
constexpr int kBufferH = kTableH;
// What a window manager's frame takes at 100 %, px: a title bar above, a
// border on the other three sides.
constexpr float kTitleBar = 36.0f;
constexpr float kBorder = 4.0f;
// A window surface that could not be had is asked for again this often, s;
// after this long without one the game ends.
constexpr double kSurfaceRetrySeconds = 0.25;
constexpr double kSurfaceGiveUpSeconds = 5.0;

struct WindowState {
  SDL_Window* window = nullptr;
  SDL_Surface* source = nullptr;    // wraps the back buffer's pixels
  const uint32_t* sourcePixels = nullptr;
  SDL_Surface* scaled = nullptr;    // stretch target when the window's format differs
  // The window surface holds the last 1:1 frame unless this is set (first
  // present, expose, resize, a scaled present in between).
  bool fullCopy = true;
  SDL_Surface* lastSurface = nullptr;
  // The back buffer as last stretched into the window. Allocated at the
  // first stretch: a window shown 1:1 never needs it, and touching 3 MB at
  // start-up costs milliseconds before the first frame.
  std::vector<uint32_t> stretched;
  // The blocks of each row the present under way finds changed, and the
  // window rectangles it sends.
  uint64_t rowBlocks[kBufferH] = {};
  // For the surface's 1:1 copy and the stretched one alike: a switch
  // between them copies all.
  stretch::Pending pending;
  std::vector<stretch::Rect> rects;
  std::vector<SDL_Rect> sent;  // the same, as SDL takes them
  stretch::Plan plan;
  LaneWidth lanes = LaneWidth::Plain;  // as the present under way was handed
  PresentPlan lastPlan{};
  bool lastScaled = false;  // the last present was not a 1:1 copy
  // The first window's size at 100 % and the desktop's scale; whether it is
  // still to be fitted to the frame it is given when first shown.
  int firstW = 0;
  int firstH = 0;
  float firstScale = 1.0f;
  bool refit = false;
  int refitTries = 0;
  // The window size at which the surface could not be had: not asked for
  // again (each try costs a failed allocation) until the size changes.
  int failedW = -1;
  int failedH = -1;
  double lastTry = 0.0;        // s, platformSeconds of the last failed try
  double failingSince = -1.0;  // s, since when no surface could be had; < 0 none
  // The accelerated renderer and the back buffer's texture on it, when
  // frames go that way; how they go, for FELTWICK_DEBUG.
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  char path[256] = "";
  sdl::PresentStats stats;
};

WindowState& ws() {
  static WindowState s;
  return s;
}

// One line on stderr for a start-up failure, written whole; returns false.
__attribute__((format(printf, 1, 2))) bool fail(const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  sdl::say("Feltwick: %s", line);
  return false;
}

#if defined(__unix__) && !defined(__APPLE__)
// The connection's own state, from libxcb under Xlib: whether it closed for
// a failed allocation or for the socket. Found when the handler goes in.
using XcbOfDisplay = void* (*)(void*);
using XcbError = int (*)(void*);
XcbOfDisplay xcbOfDisplay = nullptr;
XcbError xcbError = nullptr;
constexpr int kXcbOutOfMemory = 3;  // XCB_CONN_CLOSED_MEM_INSUFFICIENT

// Xlib's answer to a lost display is to print its own lines and exit(), and
// the exit handlers then tear SDL down over the dead connection, which can
// spin or trip Xlib's assertions. The game instead says so once and leaves
// at once; nothing is left to save. Xlib gives up the same way when an
// allocation of its own fails (errno ENOMEM, the connection itself sound),
// and that is said as what it is: the display is still there.
int displayLost(void* display) {
  const int error = errno;
  const int xcb =
      xcbOfDisplay != nullptr && xcbError != nullptr ? xcbError(xcbOfDisplay(display)) : -1;
  const bool memory = xcb == kXcbOutOfMemory || (xcb <= 0 && error == ENOMEM);
  static const char lost[] = "Feltwick: the connection to the display was lost\n";
  static const char noMemory[] = "Feltwick: out of memory: an allocation inside Xlib failed\n";
  const char* line = memory ? noMemory : lost;
  ssize_t ignored = write(sdl::ownLinesFd(), line, memory ? sizeof noMemory - 1 : sizeof lost - 1);
  (void)ignored;
  _exit(1);
}

// SDL loads Xlib itself; the handler goes into that same copy, once it is
// loaded. Returns whether it went in.
bool handleDisplayLoss() {
  using IoHandler = int (*)(void*);
  using SetIoHandler = IoHandler (*)(IoHandler);
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (xlib == nullptr) return false;
  auto set = reinterpret_cast<SetIoHandler>(dlsym(xlib, "XSetIOErrorHandler"));
  if (set != nullptr) set(displayLost);
  dlclose(xlib);
  // Kept loaded: the handler may need them at any time.
  if (void* bridge = dlopen("libX11-xcb.so.1", RTLD_LAZY)) {
    xcbOfDisplay = reinterpret_cast<XcbOfDisplay>(dlsym(bridge, "XGetXCBConnection"));
  }
  if (void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD)) {
    xcbError = reinterpret_cast<XcbError>(dlsym(xcb, "xcb_connection_has_error"));
  }
  // A write to the dead socket must reach the handler, not kill silently.
  signal(SIGPIPE, SIG_IGN);
  return true;
}
#endif

// Sizes and places the window within the usable area of its display less a
// frame of the given widths, centred there; its smallest size, half the
// size at 100 %, follows the scale, never above the size given.
void fitWithin(SDL_Window* window, int top, int left, int bottom, int right) {
  WindowState& s = ws();
  SDL_Rect room;
  if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &room) != 0) return;
  room = {room.x + left, room.y + top, room.w - left - right, room.h - top - bottom};
  int w = 0, h = 0;
  fitClientArea(s.firstW, s.firstH, s.firstScale, room.w, room.h, &w, &h);
  const int minW = static_cast<int>(static_cast<float>(s.firstW / 2) * s.firstScale);
  const int minH = static_cast<int>(static_cast<float>(s.firstH / 2) * s.firstScale);
  SDL_SetWindowMinimumSize(window, minW < w ? minW : w, minH < h ? minH : h);
  int nowW = 0, nowH = 0, nowX = 0, nowY = 0;
  SDL_GetWindowSize(window, &nowW, &nowH);
  SDL_GetWindowPosition(window, &nowX, &nowY);
  const int x = room.x + (room.w - w) / 2;
  const int y = room.y + (room.h - h) / 2;
  if (nowW != w || nowH != h) SDL_SetWindowSize(window, w, h);
  if (nowX != x || nowY != y) SDL_SetWindowPosition(window, x, y);
}

// The first window at the desktop's scale, within the usable area of its
// display. Until the window is shown its frame is not known: a window
// manager's usual one is allowed for, and the window is fitted again to its
// real frame once shown (refitToFrame).
void fitFirstWindow(SDL_Window* window, int baseW, int baseH) {
  WindowState& s = ws();
  const int display = SDL_GetWindowDisplayIndex(window);
  float hdpi = 0.0f;
  if (SDL_GetDisplayDPI(display, nullptr, &hdpi, nullptr) != 0) hdpi = 0.0f;
  s.firstW = baseW;
  s.firstH = baseH;
  s.firstScale = sdl::desktopScale(SDL_getenv("GDK_SCALE"), sdl::xftDpi(), hdpi);
  s.refit = sdl::windowManagerRuns();
  if (!s.refit) {
    fitWithin(window, 0, 0, 0, 0);
    return;
  }
  const int title = static_cast<int>(kTitleBar * s.firstScale);
  const int border = static_cast<int>(kBorder * s.firstScale);
  fitWithin(window, title, border, border, border);
}

// Once the window is shown, its frame as the window manager drew it (known
// a few events after the window is mapped): the window fitted again so that
// the frame too, title bar and all, lies within the usable area (the guess
// above may be smaller than the frame, and a manager may place the frame,
// not the window, where it was asked). Asked at each frame until the frame
// is known, for a second or two at most.
void refitToFrame(SDL_Window* window) {
  WindowState& s = ws();
  constexpr int kFramesToWait = 120;
  if (!s.refit || ++s.refitTries > kFramesToWait) return;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) {
    s.refit = false;
    return;
  }
  if (top == 0 && left == 0 && bottom == 0 && right == 0) return;
  s.refit = false;
  if ((SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0) return;
  fitWithin(window, top, left, bottom, right);
}

// Whether the GL implementation's name is that of a rasteriser that runs
// on the processor.
bool softwareRasteriser(const char* name) {
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software", "software"}) {
    if (std::strstr(name, soft) != nullptr) return true;
  }
  return false;
}

// The name of the GL implementation behind the current context, or "".
const char* glRendererName() {
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get != nullptr ? get(kGlRenderer) : nullptr;
  return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

// Hands presentation to renderer (null: back to the window surface);
// false when no texture can be had on it.
bool adoptRenderer(SDL_Renderer* renderer) {
  WindowState& s = ws();
  if (s.texture != nullptr) SDL_DestroyTexture(s.texture);
  s.texture = nullptr;
  s.renderer = nullptr;
  s.fullCopy = true;
  if (renderer == nullptr) return true;
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                           SDL_TEXTUREACCESS_STREAMING, kBufferW, kBufferH);
  if (texture == nullptr) return false;
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  s.renderer = renderer;
  s.texture = texture;
  return true;
}

// Chooses how frames reach the window, before it is first shown (a GL
// renderer on a window made without GL makes SDL create the window again).
void choosePresentPath(SDL_Window* window) {
  WindowState& s = ws();
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* why = nullptr;
  char detail[160] = "";
  if (std::strcmp(driver, "x11") != 0) {
    why = "only X11 is asked for its renderer";
  } else if (!sdl::serverRendersDirectly()) {
    why = "the X server renders nothing directly for its clients (no DRI3)";
  } else if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const bool gl = std::strncmp(info.name, "opengl", 6) == 0;
    const char* gpu = gl ? glRendererName() : info.name;
    if ((info.flags & SDL_RENDERER_ACCELERATED) == 0 || (gl && softwareRasteriser(gpu))) {
      std::snprintf(detail, sizeof detail, "the %s renderer runs on the processor (%s)", info.name,
                    gpu);
      SDL_DestroyRenderer(renderer);
    } else if (adoptRenderer(renderer)) {
      std::snprintf(s.path, sizeof s.path, "the accelerated %s renderer on %s, which scales them",
                    info.name, gpu);
      return;
    } else {
      std::snprintf(detail, sizeof detail, "no texture on the %s renderer: %s", info.name,
                    SDL_GetError());
      SDL_DestroyRenderer(renderer);
    }
    why = detail;
  } else {
    std::snprintf(detail, sizeof detail, "no accelerated renderer: %s", SDL_GetError());
    why = detail;
  }
#if defined(__SSE2__)
  const char* stretch = "stretched here, the changed blocks only, with SSE2";
#else
  const char* stretch = "stretched here, the changed blocks only";
#endif
  std::snprintf(s.path, sizeof s.path, "the %s window surface, %s: %s", driver, stretch, why);
}

// With FELTWICK_DEBUG=1, says once how frames reach the window.
void tellPresentPath() {
  static bool told = false;
  const char* debug = SDL_getenv("FELTWICK_DEBUG");
  if (told || debug == nullptr || std::strcmp(debug, "1") != 0) return;
  told = true;
  sdl::say("Feltwick: frames go to %s", ws().path);
}

// Whether SDL was built with a video driver of one of these names (SDL
// takes a comma-separated list).
bool driverBuiltIn(const char* names) {
  std::string list = names;
  for (size_t from = 0; from <= list.size();) {
    size_t end = list.find(',', from);
    if (end == std::string::npos) end = list.size();
    const std::string name = list.substr(from, end - from);
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
      if (SDL_strcasecmp(name.c_str(), SDL_GetVideoDriver(i)) == 0) return true;
    }
    from = end + 1;
  }
  return false;
}

// Probing the drivers with no display at all only adds their complaints.
bool displayNamed() {
#if defined(__unix__) && !defined(__APPLE__)
  return SDL_getenv("SDL_VIDEODRIVER") != nullptr || SDL_getenv("DISPLAY") != nullptr ||
         SDL_getenv("WAYLAND_DISPLAY") != nullptr;
#else
  return true;
#endif
}

// SDL falls back to an invisible driver when there is no display; unless
// someone asked for such a driver by name, that means no display.
bool driverShowsWindows() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) return true;
  return std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

void setIcon(SDL_Window* window, const uint32_t* pixels, const uint8_t* alpha, int size) {
  if (pixels == nullptr || size <= 0) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  for (int y = 0; y < size; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(icon->pixels) + y * icon->pitch);
    for (int x = 0; x < size; ++x) {
      const int i = y * size + x;
      const uint32_t a = alpha != nullptr ? alpha[i] : 255u;
      row[x] = (a << 24) | (pixels[i] & 0x00FFFFFFu);
    }
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

SDL_Surface* sourceFor(const uint32_t* pixels) {
  WindowState& s = ws();
  if (s.source != nullptr && s.sourcePixels == pixels) return s.source;
  if (s.source != nullptr) SDL_FreeSurface(s.source);
  s.source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), kBufferW, kBufferH,
                                                32, kBufferW * 4, SDL_PIXELFORMAT_RGB888);
  s.sourcePixels = pixels;
  return s.source;
}

// A surface of the back buffer's format and the given size, kept between
// presents.
SDL_Surface* scaledSurface(int w, int h) {
  WindowState& s = ws();
  if (s.scaled == nullptr || s.scaled->w != w || s.scaled->h != h) {
    if (s.scaled != nullptr) SDL_FreeSurface(s.scaled);
    s.scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  }
  return s.scaled;
}

// stretch::markChangedBlocks into s.rowBlocks over the blocks the game may
// have changed since the last compare; shown is then up to date.
bool markPendingBlocks(const uint32_t* pixels, uint32_t* shown, size_t shownPitch, bool full) {
  WindowState& s = ws();
  const bool any = stretch::markChangedBlocks(s.lanes, pixels, shown, shownPitch, full, s.rowBlocks,
                                              stretch::pendingRows(s.pending));
  stretch::clearPending(&s.pending);
  return any;
}

// Marks the blocks of the back buffer that differ from the copy last
// stretched (all of them when full) and brings the copy up to date.
void markChangedRows(const uint32_t* pixels, bool full) {
  WindowState& s = ws();
  if (s.stretched.empty()) {
    s.stretched.resize(static_cast<size_t>(kBufferW) * kBufferH);
    full = true;
  }
  markPendingBlocks(pixels, s.stretched.data(), kBufferW, full);
}

// The whole back buffer into rect of dst: averaged over areas when it
// shrinks, so thin lines fade rather than break up; a linear stretch when
// it grows, of only the pixels made from blocks that changed. Leaves in
// s.rects the rectangles written and returns true, or false when it wrote
// the whole rectangle.
bool stretchInto(SDL_Surface* src, SDL_Surface* dst, SDL_Rect* rect, bool full) {
  WindowState& s = ws();
  s.rects.clear();
  if (rect->w < kBufferW && rect->h < kBufferH) {
    SDL_Surface* shrunk = scaledSurface(rect->w, rect->h);
    if (shrunk != nullptr &&
        shrinkAreaAverage(static_cast<const uint32_t*>(src->pixels),
                          static_cast<uint32_t*>(shrunk->pixels), rect->w, rect->h,
                          shrunk->pitch / 4)) {
      SDL_BlitSurface(shrunk, nullptr, dst, rect);
      return false;
    }
  }
  if (dst->format->format == SDL_PIXELFORMAT_RGB888) {
    if (SDL_MUSTLOCK(dst) && SDL_LockSurface(dst) != 0) return true;
    if (s.plan.dstW != rect->w || s.plan.dstH != rect->h || s.plan.lanes != s.lanes) {
      s.plan = stretch::planStretch(rect->w, rect->h, s.lanes);
    }
    markChangedRows(static_cast<const uint32_t*>(src->pixels), full);
    auto* at = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) +
                                           static_cast<size_t>(rect->y) * dst->pitch) + rect->x;
    stretch::stretchChangedBlocks(s.stretched.data(), s.rowBlocks, s.plan, at, dst->pitch / 4,
                              &s.rects);
    if (SDL_MUSTLOCK(dst)) SDL_UnlockSurface(dst);
    for (stretch::Rect& r : s.rects) {
      r.x += rect->x;
      r.y += rect->y;
    }
    return true;
  }
  SDL_Surface* scaled = scaledSurface(rect->w, rect->h);
  if (scaled == nullptr) return true;
  SDL_SoftStretchLinear(src, nullptr, scaled, nullptr);
  SDL_BlitSurface(scaled, nullptr, dst, rect);
  return false;
}

// Sends the rectangles of s.rects from the surface to the window.
void sendRects(SDL_Window* window) {
  WindowState& s = ws();
  s.sent.clear();
  for (const stretch::Rect& r : s.rects) s.sent.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
  SDL_UpdateWindowSurfaceRects(window, s.sent.data(), static_cast<int>(s.sent.size()));
}

// Copies the blocks that differ from what the surface already shows and
// sends only those to the window: an unchanged menu costs one compare
// instead of a copy to the display. Returns false when the surface is not
// in the back buffer's layout.
bool copyChangedRows(SDL_Window* window, SDL_Surface* dst, const uint32_t* pixels, bool full) {
  // Only the exact layout: a surface with alpha must get opaque pixels,
  // which SDL's own blit writes.
  if (dst->format->format != SDL_PIXELFORMAT_RGB888) return false;
  if (SDL_MUSTLOCK(dst) && SDL_LockSurface(dst) != 0) return false;
  WindowState& s = ws();
  const bool any = markPendingBlocks(pixels, static_cast<uint32_t*>(dst->pixels),
                                     static_cast<size_t>(dst->pitch) / 4, full);
  if (SDL_MUSTLOCK(dst)) SDL_UnlockSurface(dst);
  if (any) {
    stretch::changedBlockRects(s.rowBlocks, &s.rects);
    sendRects(window);
  }
  return true;
}

void fillBlack(SDL_Surface* dst, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  SDL_Rect r{x, y, w, h};
  SDL_FillRect(dst, &r, SDL_MapRGB(dst->format, 0, 0, 0));
}

// The rows of the back buffer that changed go up to the texture; the
// renderer draws it into the image rectangle (in its own pixels, which may
// be more than the window's) over black, scaling it linearly.
void presentWithRenderer(const uint32_t* pixels, const PresentPlan& plan) {
  WindowState& s = ws();
  markChangedRows(pixels, s.fullCopy);
  s.fullCopy = false;
  int first = -1, last = -1;
  for (int y = 0; y < kBufferH; ++y) {
    if (s.rowBlocks[y] == 0) continue;
    if (first < 0) first = y;
    last = y;
  }
  if (first >= 0) {
    const SDL_Rect rows{0, first, kBufferW, last - first + 1};
    SDL_UpdateTexture(s.texture, &rows, s.stretched.data() + static_cast<size_t>(first) * kBufferW,
                      kBufferW * static_cast<int>(sizeof(uint32_t)));
  }
  int outW = plan.clientW, outH = plan.clientH;
  SDL_GetRendererOutputSize(s.renderer, &outW, &outH);
  const double kx = static_cast<double>(outW) / plan.clientW;
  const double ky = static_cast<double>(outH) / plan.clientH;
  const SDL_Rect image = plan.oneToOne && outW == plan.clientW && outH == plan.clientH
                             ? SDL_Rect{0, 0, kBufferW, kBufferH}
                             : SDL_Rect{static_cast<int>(plan.offX * kx),
                                        static_cast<int>(plan.offY * ky),
                                        static_cast<int>(plan.dw * kx),
                                        static_cast<int>(plan.dh * ky)};
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  SDL_RenderClear(s.renderer);
  SDL_RenderCopy(s.renderer, s.texture, nullptr, &image);
  SDL_RenderPresent(s.renderer);
}

}  // namespace

namespace sdl {

SDL_Window* window() { return ws().window; }
void closeDown() { SDL_Quit(); }
bool presentWithRenderer(SDL_Renderer* renderer) { return adoptRenderer(renderer); }
SDL_Renderer* renderer() { return ws().renderer; }
void invalidateWindow() { ws().fullCopy = true; }
PresentStats& presentStats() { return ws().stats; }

float desktopScale(const char* gdkScale, float xftDpi, float displayDpi) {
  float scale = 1.0f;
  const int gdk = gdkScale != nullptr ? std::atoi(gdkScale) : 0;
  if (gdk > 0) {
    scale = static_cast<float>(gdk);
  } else if (xftDpi > 0.0f) {
    scale = static_cast<float>(static_cast<int>(xftDpi / 96.0f * 4.0f + 0.5f)) / 4.0f;
  } else if (displayDpi > 0.0f) {
    // Worked out from the screen's stated physical size, which is often a
    // little off: only whole quarter steps of it count.
    scale = static_cast<float>(static_cast<int>(displayDpi / 96.0f * 4.0f)) / 4.0f;
  }
  return scale < 1.0f ? 1.0f : scale > 4.0f ? 4.0f : scale;
}

uint64_t countsToNs(uint64_t counts, uint64_t frequency) {
  if (frequency == 0) return 0;
  const uint64_t whole = counts / frequency;
  const uint64_t rest = counts % frequency;
  // rest < frequency, so rest * 10^9 fits for any counter up to 18 GHz.
  return whole * 1000000000ull + rest * 1000000000ull / frequency;
}

}  // namespace sdl

bool platformCreateWindow(const char* title, int w, int h, const uint32_t* iconPixels,
                          const uint8_t* iconAlpha, int iconSize) {
  if (!displayNamed()) return fail("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
#if defined(__unix__) && !defined(__APPLE__)
  // Only an X display is named: do not fall through to other drivers.
  if (SDL_getenv("SDL_VIDEODRIVER") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
#endif
  // No timer subsystem: the game sets no SDL timers, and it would start a
  // thread that a process limit may refuse.
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    return fail("SDL did not start: %s", SDL_GetError());
  }
#if defined(__unix__) && !defined(__APPLE__)
  // Xlib can give up while SDL opens the display: where the game itself
  // has loaded Xlib the handler is in first.
  const bool handled = handleDisplayLoss();
#endif
  errno = 0;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const char* display = SDL_getenv("DISPLAY");
    // A driver this SDL does not have is named so, with those it has.
    if (named != nullptr && !driverBuiltIn(named)) {
      std::string have;
      for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        have += (i > 0 ? ", " : "") + std::string(SDL_GetVideoDriver(i));
      }
      return fail("no display: SDL has no video driver %s (it has %s)", named, have.c_str());
    }
    // A display that cannot be opened for want of memory is not missing;
    // nor is one that Xlib still opens, when a library of SDL's X driver
    // failed to load (SDL says "not available" either way). Another driver
    // refusing (Wayland without a compositor) says nothing of memory.
    const bool x11 = named == nullptr || std::strcmp(named, "x11") == 0;
    if (!x11) {
      const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
      return fail("no display: the video driver %s refused (%s); WAYLAND_DISPLAY is %s, DISPLAY is %s",
                  named, SDL_GetError(), wayland != nullptr ? wayland : "not set",
                  display != nullptr ? display : "not set");
    }
    if (errno == ENOMEM || sdl::displayOpens(display)) {
      return fail("out of memory: the video driver %s could not start (%s)",
                  named != nullptr ? named : "of SDL's choice", SDL_GetError());
    }
    return fail("no display: the video driver %s refused (%s); DISPLAY is %s",
                named != nullptr ? named : "of SDL's choice", SDL_GetError(),
                display != nullptr ? display : "not set");
  }
  if (!driverShowsWindows()) {
    return fail("no display: SDL offers only its invisible \"%s\" video driver",
                SDL_GetCurrentVideoDriver());
  }
#if defined(__unix__) && !defined(__APPLE__)
  if (!handled && std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) handleDisplayLoss();
#endif
  // On X the window system's own shared-memory image copy, not a texture on
  // a GL context: the latter costs most of a frame on a software
  // rasterizer. Drivers without their own copy keep SDL's texture path.
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }

  SDL_Window* window =
      SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                       SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) return fail("cannot create the game window: %s", SDL_GetError());
  ws().window = window;
  sdl::handleProtocolErrors();
  SDL_SetWindowMaximumSize(window, sdl::kMaxClientW, sdl::kMaxClientH);
  fitFirstWindow(window, w, h);
  choosePresentPath(window);
  setIcon(window, iconPixels, iconAlpha, iconSize);
  // The table, the balls and the keys all work without text, which is
  // better than no game at all.
  if (!textOpenFonts()) {
    fail("no text: the fonts built in did not open; playing on without text");
  }
  return true;
}

// The window surface's format may differ from the game's, so the game keeps
// its own buffer and the present converts.
uint32_t* platformBackBufferMemory() { return nullptr; }

void platformShowWindow() {
  if (ws().window == nullptr) return;
  SDL_ShowWindow(ws().window);
  SDL_RaiseWindow(ws().window);
}

void platformClientSize(int* w, int* h) {
  *w = 0;
  *h = 0;
  SDL_Window* window = ws().window;
  if (window == nullptr) return;
  const Uint32 flags = SDL_GetWindowFlags(window);
  if ((flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0) return;
  refitToFrame(window);
  SDL_GetWindowSize(window, w, h);
  // Window managers honour the maximum size; one that did not, or a resize
  // from outside, is undone here, before anything is drawn at that size.
  if ((*w > sdl::kMaxClientW || *h > sdl::kMaxClientH) && (flags & SDL_WINDOW_FULLSCREEN) == 0) {
    SDL_SetWindowSize(window, *w < sdl::kMaxClientW ? *w : sdl::kMaxClientW,
                      *h < sdl::kMaxClientH ? *h : sdl::kMaxClientH);
    SDL_GetWindowSize(window, w, h);
  }
}

// The plan is in window coordinates (those of the mouse); the surface may
// have more pixels on a high-density display, so the plan is scaled into it.
void platformPresent(const uint32_t* pixels, const PresentPlan& plan) {
  WindowState& s = ws();
  stretch::addPending(&s.pending, plan.changedBlocks);
  s.lanes = static_cast<LaneWidth>(plan.lanes);
  if (s.window == nullptr || plan.skip || plan.clientW <= 0 || plan.clientH <= 0) return;
  tellPresentPath();
  const uint64_t start = SDL_GetPerformanceCounter();
  if (s.renderer != nullptr) {
    presentWithRenderer(pixels, plan);
    s.stats.presents.fetch_add(1, std::memory_order_relaxed);
    s.stats.presentNs.fetch_add(
        sdl::countsToNs(SDL_GetPerformanceCounter() - start, SDL_GetPerformanceFrequency()),
        std::memory_order_relaxed);
    return;
  }
  int windowW = 0;
  int windowH = 0;
  SDL_GetWindowSize(s.window, &windowW, &windowH);
  // Too large even after the shrink (a full screen beyond the bound): such a
  // surface is not even asked for until the size changes. One that could
  // not be had is asked for again now and then (each try costs a failed
  // allocation); a window that cannot be drawn into for seconds on end
  // would leave the player at a black window, so the game ends, saying why.
  const bool tooLarge = windowW > sdl::kMaxClientW || windowH > sdl::kMaxClientH;
  const bool sameSize = windowW == s.failedW && windowH == s.failedH;
  const double now = platformSeconds();
  if (sameSize && (tooLarge || now - s.lastTry < kSurfaceRetrySeconds)) return;
  SDL_Surface* dst = tooLarge ? nullptr : SDL_GetWindowSurface(s.window);
  if (dst == nullptr) {
    if (!tooLarge && s.failingSince < 0.0) s.failingSince = now;
    s.failedW = windowW;
    s.failedH = windowH;
    s.lastTry = now;
    s.stats.surfaceFailures.fetch_add(1, std::memory_order_relaxed);
    const char* why = tooLarge ? "larger than the game draws into" : SDL_GetError();
    if (!sameSize) sdl::say("Feltwick: nothing drawn at a %d x %d window: %s", windowW, windowH, why);
    if (!tooLarge && now - s.failingSince >= kSurfaceGiveUpSeconds) {
      sdl::say("Feltwick: the window could not be drawn into for %d s (%s); the game ends",
               static_cast<int>(kSurfaceGiveUpSeconds), why);
      _exit(1);
    }
    return;
  }
  s.failedW = -1;
  s.failedH = -1;
  s.failingSince = -1.0;
  SDL_Surface* src = sourceFor(pixels);
  if (src == nullptr) return;
  const bool sameDensity = dst->w == plan.clientW && dst->h == plan.clientH;
  const bool full = s.fullCopy || dst != s.lastSurface;
  s.fullCopy = false;
  s.lastSurface = dst;
  const bool direct = plan.oneToOne && sameDensity;
  if (direct) {
    // After a stretched image the surface holds nothing of the 1:1 copy. A
    // surface of another layout takes SDL's converting blit, whole.
    if (!copyChangedRows(s.window, dst, pixels, full || s.lastScaled)) {
      SDL_Rect at{0, 0, kBufferW, kBufferH};
      SDL_BlitSurface(src, nullptr, dst, &at);
      SDL_UpdateWindowSurface(s.window);
    }
  } else {
    // Bars and the whole image again after a change of layout; otherwise
    // only the rows that changed are stretched and sent.
    const bool layoutChanged = full || s.lastPlan.clientW != plan.clientW ||
                               s.lastPlan.clientH != plan.clientH || !s.lastScaled;
    const double kx = static_cast<double>(dst->w) / plan.clientW;
    const double ky = static_cast<double>(dst->h) / plan.clientH;
    SDL_Rect image{static_cast<int>(plan.offX * kx), static_cast<int>(plan.offY * ky),
                   static_cast<int>(plan.dw * kx), static_cast<int>(plan.dh * ky)};
    if (layoutChanged) {
      if (plan.barsX) {
        fillBlack(dst, 0, 0, image.x, dst->h);
        fillBlack(dst, image.x + image.w, 0, dst->w - image.x - image.w, dst->h);
      }
      if (plan.barsY) {
        fillBlack(dst, 0, 0, dst->w, image.y);
        fillBlack(dst, 0, image.y + image.h, dst->w, dst->h - image.y - image.h);
      }
    }
    const bool inParts = stretchInto(src, dst, &image, layoutChanged);
    if (layoutChanged || !inParts) {
      SDL_UpdateWindowSurface(s.window);
    } else if (!s.rects.empty()) {
      sendRects(s.window);
    }
  }
  s.lastScaled = !direct;
  s.lastPlan = plan;
  const uint64_t ns =
      sdl::countsToNs(SDL_GetPerformanceCounter() - start, SDL_GetPerformanceFrequency());
  s.stats.presents.fetch_add(1, std::memory_order_relaxed);
  s.stats.presentNs.fetch_add(ns, std::memory_order_relaxed);
}

TextInk platformDrawText(uint32_t* pixels, int left, int top, int right, int bottom, int align,
                         int font, uint32_t colour, const char* text, int lanes) {
  return textDraw(pixels, left, top, right, bottom, align, font, colour, text, lanes);
}

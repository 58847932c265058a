// The window and presentation on Win32 and GDI: one resizable window sized
// by its monitor's scale, with borderless full screen on its monitor; the
// back buffer as a top-down 32-bit DIB section selected into a memory DC
// (the game writes the section's pixels directly), text drawn into it by
// the game's own rasteriser (the same pixels as every other build), and the
// copy to the window: BitBlt 1:1; for a larger window a linear stretch of only what
// changed into a section of the image's size, whose changed rectangles are
// copied (GDI's halftone stretch of the whole frame costs tens of
// milliseconds there); a halftone StretchBlt into the letterboxed rectangle
// for a smaller one. Black bars beside the image.
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/fit/fit.h"
#include "platform/platform.h"
#include "platform/stretch/stretch.h"
#include "platform/text/text.h"
#include "platform/win32/win32_backend.h"

namespace {

constexpr const char* kClassName = "FeltwickWnd";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
constexpr int kMinClientW = win32::kBufferW / 2;  // smallest client area at 96 dpi, px
constexpr int kMinClientH = win32::kBufferH / 2;

struct Fullscreen {
  bool on = false;
  WINDOWPLACEMENT before{};  // where the window was, to go back there
};

struct WindowState {
  HWND window = nullptr;
  HDC memoryDc = nullptr;  // holds the section
  HBITMAP section = nullptr;
  uint32_t* bits = nullptr;  // the section's pixels, 0x00RRGGBB
  Fullscreen fullscreen;
  // A window larger than the table: the stretched image in a section of
  // its own, the back buffer as last stretched and what changed since.
  HDC scaledDc = nullptr;
  HGDIOBJ scaledDcBitmap = nullptr;  // the one the DC came with
  HBITMAP scaledSection = nullptr;
  uint32_t* scaledBits = nullptr;
  stretch::Plan plan;
  LaneWidth lanes = LaneWidth::Plain;  // as the present under way was handed
  std::vector<uint32_t> stretched;
  uint64_t rowBlocks[win32::kBufferH] = {};
  std::vector<stretch::Rect> rects;
  // The window shows the last stretched image, with its bars, at the last
  // client size unless this is set (first present, uncovered, another way
  // of presenting).
  bool redrawAll = true;
  // The window shows the last 1:1 frame (cleared as redrawAll is set).
  bool oneToOneShown = false;
  // For the window's 1:1 frame and the stretched copy alike: a switch
  // between the two redraws all.
  stretch::Pending pending;
  int lastClientW = 0, lastClientH = 0;
  win32::PresentStats stats;
};

WindowState ws;

HICON iconResource() {
  return LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
}

// The per-monitor calls of newer systems, where they exist; the system's
// one resolution otherwise.
using DpiForWindow = UINT(WINAPI*)(HWND);
using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

template <typename Call>
Call user32(const char* name) {
  HMODULE module = GetModuleHandleA("user32.dll");
  FARPROC found = module != nullptr ? GetProcAddress(module, name) : nullptr;
  // Through the one function type that converts to any other.
  return reinterpret_cast<Call>(reinterpret_cast<void (*)()>(found));
}

}  // namespace

namespace win32 {

UINT windowDpi(HWND window) {
  static const auto forWindow = user32<DpiForWindow>("GetDpiForWindow");
  if (forWindow != nullptr && window != nullptr) {
    const UINT dpi = forWindow(window);
    if (dpi != 0) return dpi;
  }
  HDC dc = GetDC(nullptr);
  const int dpi = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSX) : 96;
  if (dc != nullptr) ReleaseDC(nullptr, dc);
  return dpi > 0 ? static_cast<UINT>(dpi) : 96u;
}

SIZE outerSize(int clientW, int clientH, DWORD style, UINT dpi) {
  static const auto adjust = user32<AdjustForDpi>("AdjustWindowRectExForDpi");
  RECT r{0, 0, clientW, clientH};
  if (adjust == nullptr || !adjust(&r, style, FALSE, 0, dpi)) AdjustWindowRectEx(&r, style, FALSE, 0);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

}  // namespace win32

namespace {

int scaled(int px, UINT dpi) { return MulDiv(px, static_cast<int>(dpi), 96); }

// The first window at its monitor's scale, within the monitor's work area
// with its frame, in proportion, centred there.
void placeFirstWindow(HWND window, int w, int h) {
  const UINT dpi = win32::windowDpi(window);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor)) return;
  const RECT& work = monitor.rcWork;
  const SIZE frame = win32::outerSize(0, 0, kStyle, dpi);
  int cw = 0, ch = 0;
  fitClientArea(w, h, static_cast<float>(dpi) / 96.0f, work.right - work.left - frame.cx,
                work.bottom - work.top - frame.cy, &cw, &ch);
  const SIZE outer = win32::outerSize(cw, ch, kStyle, dpi);
  const int spareX = work.right - work.left - outer.cx;
  const int spareY = work.bottom - work.top - outer.cy;
  const int x = work.left + (spareX > 0 ? spareX / 2 : 0);
  const int y = work.top + (spareY > 0 ? spareY / 2 : 0);
  SetWindowPos(window, nullptr, x, y, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool registerClass() {
  WNDCLASSA wc{};
  wc.style = 0;
  wc.lpfnWndProc = win32::windowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hIcon = iconResource();
  wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
  wc.hbrBackground = nullptr;  // every pixel is ours; nothing is erased
  wc.lpszClassName = kClassName;
  return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// One line on stderr for a start-up failure, with the system's error code
// (taken at the call, before anything else can change it); returns false.
bool fail(const char* what, DWORD error = GetLastError()) {
  std::fprintf(stderr, "Feltwick: %s (error %lu)\n", what, static_cast<unsigned long>(error));
  return false;
}

bool createBackBuffer(HWND window) {
  HDC windowDc = GetDC(window);
  if (windowDc == nullptr) return fail("cannot reach the game window to draw into");
  ws.memoryDc = CreateCompatibleDC(windowDc);
  if (ws.memoryDc == nullptr) {
    const DWORD error = GetLastError();
    ReleaseDC(window, windowDc);
    return fail("cannot make a drawing context for the back buffer", error);
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = win32::kBufferW;
  info.bmiHeader.biHeight = -win32::kBufferH;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  ws.section = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const DWORD error = GetLastError();
  ReleaseDC(window, windowDc);
  if (ws.section == nullptr || bits == nullptr) {
    if (ws.section != nullptr) DeleteObject(ws.section);
    DeleteDC(ws.memoryDc);
    ws.section = nullptr;
    ws.memoryDc = nullptr;
    return fail("cannot make the back buffer", error);
  }
  SelectObject(ws.memoryDc, ws.section);
  ws.bits = static_cast<uint32_t*>(bits);
  return true;
}

void fillBlack(HDC dc, int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  RECT r{left, top, right, bottom};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// A section of w x h pixels for the stretched image, in a memory DC of its
// own, kept while the size stays.
bool scaledSectionOf(HDC windowDc, int w, int h) {
  if (ws.scaledBits != nullptr && ws.plan.dstW == w && ws.plan.dstH == h) {
    ws.plan.lanes = ws.lanes;
    return true;
  }
  if (ws.scaledDc == nullptr) ws.scaledDc = CreateCompatibleDC(windowDc);
  if (ws.scaledDc == nullptr) return false;
  if (ws.scaledSection != nullptr) {
    SelectObject(ws.scaledDc, ws.scaledDcBitmap);  // let go of the old section first
    DeleteObject(ws.scaledSection);
  }
  ws.scaledSection = nullptr;
  ws.scaledBits = nullptr;
  ws.plan = stretch::Plan{};
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  ws.scaledSection = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (ws.scaledSection == nullptr || bits == nullptr) return false;
  const HGDIOBJ previous = SelectObject(ws.scaledDc, ws.scaledSection);
  if (ws.scaledDcBitmap == nullptr) ws.scaledDcBitmap = previous;
  ws.scaledBits = static_cast<uint32_t*>(bits);
  ws.plan = stretch::planStretch(w, h, ws.lanes);
  return true;
}

void fillBars(HDC dc, const PresentPlan& plan) {
  if (plan.barsX) {
    fillBlack(dc, 0, 0, plan.offX, plan.clientH);
    fillBlack(dc, plan.offX + plan.dw, 0, plan.clientW, plan.clientH);
  }
  if (plan.barsY) {
    fillBlack(dc, 0, 0, plan.clientW, plan.offY);
    fillBlack(dc, 0, plan.offY + plan.dh, plan.clientW, plan.clientH);
  }
}

// The stretched image into a larger window: after a change of size or an
// uncovering the whole of it with its bars, otherwise only the rectangles
// made from the blocks that changed. False when no section can be had.
bool presentStretched(HDC dc, const uint32_t* pixels, const PresentPlan& plan) {
  const bool sized = ws.scaledBits != nullptr && ws.plan.dstW == plan.dw && ws.plan.dstH == plan.dh;
  if (!scaledSectionOf(dc, plan.dw, plan.dh)) return false;
  const bool all = ws.redrawAll || !sized || ws.stretched.empty() ||
                   ws.lastClientW != plan.clientW || ws.lastClientH != plan.clientH;
  ws.lastClientW = plan.clientW;
  ws.lastClientH = plan.clientH;
  if (ws.stretched.empty()) {
    ws.stretched.resize(static_cast<size_t>(win32::kBufferW) * win32::kBufferH);
  }
  stretch::markChangedBlocks(ws.lanes, pixels, ws.stretched.data(), win32::kBufferW, all,
                             ws.rowBlocks, stretch::pendingRows(ws.pending));
  stretch::stretchChangedBlocks(ws.stretched.data(), ws.rowBlocks, ws.plan, ws.scaledBits, plan.dw,
                                &ws.rects);
  // Each BitBlt is a round trip to the window system.
  stretch::joinRects(&ws.rects);
  if (all) {
    fillBars(dc, plan);
    BitBlt(dc, plan.offX, plan.offY, plan.dw, plan.dh, ws.scaledDc, 0, 0, SRCCOPY);
    return true;
  }
  for (const stretch::Rect& r : ws.rects) {
    BitBlt(dc, plan.offX + r.x, plan.offY + r.y, r.w, r.h, ws.scaledDc, r.x, r.y, SRCCOPY);
  }
  return true;
}

// Sends the pending blocks of a 1:1 frame, or all of it when the window
// may show anything else.
void presentOneToOne(HDC dc) {
  const uint64_t* rows = stretch::pendingRows(ws.pending);
  if (!ws.oneToOneShown || rows == nullptr) {
    BitBlt(dc, 0, 0, win32::kBufferW, win32::kBufferH, ws.memoryDc, 0, 0, SRCCOPY);
    return;
  }
  stretch::changedBlockRects(rows, &ws.rects);
  // Each BitBlt is a round trip to the window system.
  stretch::joinRects(&ws.rects);
  for (const stretch::Rect& r : ws.rects) {
    BitBlt(dc, r.x, r.y, r.w, r.h, ws.memoryDc, r.x, r.y, SRCCOPY);
  }
}

}  // namespace

namespace win32 {

HWND window() { return ws.window; }
void invalidateWindow() {
  ws.redrawAll = true;
  ws.oneToOneShown = false;
}
PresentStats& presentStats() { return ws.stats; }

}  // namespace win32

namespace win32 {

SIZE minimumOuterSize(HWND window) {
  const UINT dpi = windowDpi(window);
  return outerSize(scaled(kMinClientW, dpi), scaled(kMinClientH, dpi), kStyle, dpi);
}

// Borderless over the whole monitor the window is on, and back to the
// place, size and state it had.
void toggleFullscreen() {
  HWND window = ws.window;
  if (window == nullptr) return;
  Fullscreen& fs = ws.fullscreen;
  const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  if (!fs.on) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    fs.before.length = sizeof fs.before;
    if (!GetWindowPlacement(window, &fs.before) ||
        !GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
      return;
    }
    fs.on = true;
    const RECT& r = monitor.rcMonitor;
    SetWindowLongPtrA(window, GWL_STYLE, (style & ~static_cast<LONG_PTR>(kStyle)) | WS_POPUP);
    SetWindowPos(window, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    return;
  }
  fs.on = false;
  SetWindowLongPtrA(window, GWL_STYLE, (style & ~static_cast<LONG_PTR>(WS_POPUP)) | kStyle);
  SetWindowPlacement(window, &fs.before);
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
}

bool fullscreen() { return ws.fullscreen.on; }

}  // namespace win32

bool platformCreateWindow(const char* title, int w, int h, const uint32_t*, const uint8_t*, int) {
  // The icon is the exe's resource 1, painted by the same code at build time.
  if (!registerClass()) return fail("cannot register the game window's class");
  // Made hidden at the system's size, then placed at its monitor's scale.
  const SIZE outer = win32::outerSize(w, h, kStyle, win32::windowDpi(nullptr));
  ws.window = CreateWindowExA(0, kClassName, title, kStyle, CW_USEDEFAULT, CW_USEDEFAULT, outer.cx,
                              outer.cy, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (ws.window == nullptr) return fail("cannot create the game window");
  placeFirstWindow(ws.window, w, h);
  if (!createBackBuffer(ws.window)) {
    DestroyWindow(ws.window);
    ws.window = nullptr;
    return false;
  }
  // The table, the balls and the keys all work without text, which is
  // better than no game at all.
  if (!textOpenFonts()) {
    std::fprintf(stderr, "Feltwick: no text: the fonts built in did not open; playing on without text\n");
  }
  return true;
}

uint32_t* platformBackBufferMemory() { return ws.bits; }

void platformShowWindow() {
  if (ws.window == nullptr) return;
  ShowWindow(ws.window, SW_SHOWNORMAL);
  UpdateWindow(ws.window);
}

void platformClientSize(int* w, int* h) {
  *w = 0;
  *h = 0;
  if (ws.window == nullptr || IsIconic(ws.window)) return;
  RECT r;
  if (!GetClientRect(ws.window, &r)) return;
  *w = r.right - r.left;
  *h = r.bottom - r.top;
}

void platformPresent(const uint32_t* pixels, const PresentPlan& plan) {
  stretch::addPending(&ws.pending, plan.changedBlocks);
  ws.lanes = static_cast<LaneWidth>(plan.lanes);
  if (ws.window == nullptr || ws.bits == nullptr || plan.skip) return;
  LARGE_INTEGER start;
  QueryPerformanceCounter(&start);
  GdiFlush();
  // A game that draws into its own storage is copied into the section.
  if (pixels != ws.bits) {
    std::memcpy(ws.bits, pixels, sizeof(uint32_t) * win32::kBufferW * win32::kBufferH);
  }
  HDC dc = GetDC(ws.window);
  if (plan.oneToOne) {
    presentOneToOne(dc);
    ws.redrawAll = true;
  } else if ((plan.dw >= win32::kBufferW || plan.dh >= win32::kBufferH) &&
             presentStretched(dc, pixels, plan)) {
    ws.redrawAll = false;
  } else {
    fillBars(dc, plan);
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);  // required after choosing halftone
    StretchBlt(dc, plan.offX, plan.offY, plan.dw, plan.dh, ws.memoryDc, 0, 0, win32::kBufferW,
               win32::kBufferH, SRCCOPY);
    ws.redrawAll = true;
  }
  ReleaseDC(ws.window, dc);
  ws.oneToOneShown = plan.oneToOne;
  stretch::clearPending(&ws.pending);
  LARGE_INTEGER end;
  QueryPerformanceCounter(&end);
  ws.stats.presents.fetch_add(1, std::memory_order_relaxed);
  ws.stats.ticks.fetch_add(static_cast<uint64_t>(end.QuadPart - start.QuadPart),
                           std::memory_order_relaxed);
}

TextInk platformDrawText(uint32_t* pixels, int left, int top, int right, int bottom, int align,
                         int font, uint32_t colour, const char* text, int lanes) {
  return textDraw(pixels, left, top, right, bottom, align, font, colour, text, lanes);
}

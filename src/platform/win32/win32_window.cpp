// The window and presentation on Win32 and GDI: one resizable window, the
// back buffer as a top-down 32-bit DIB section selected into a memory DC
// (the game writes the section's pixels directly), the five fonts with
// text drawn through that DC, and the copy to the window: BitBlt 1:1, or
// a halftone StretchBlt into the letterboxed rectangle with black bars.
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "platform/text/font_sizes.h"
#include "platform/win32/win32_backend.h"

namespace {

constexpr const char* kClassName = "FeltwickWnd";
constexpr const char* kFace = "Segoe UI";

struct WindowState {
  HWND window = nullptr;
  HDC memoryDc = nullptr;  // holds the section; text is drawn through it
  HBITMAP section = nullptr;
  uint32_t* bits = nullptr;  // the section's pixels, 0x00RRGGBB
  HFONT fonts[kFontCount] = {};
  win32::PresentStats stats;
};

WindowState ws;

HICON iconResource() {
  return LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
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

void createFonts() {
  for (int i = 0; i < kFontCount; ++i) {
    // A negative height asks for that em height in pixels.
    ws.fonts[i] = CreateFontA(-kFontSizes[i].emPx, 0, 0, 0, kFontSizes[i].weight, FALSE, FALSE,
                              FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                              ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_DONTCARE, kFace);
  }
  SetBkMode(ws.memoryDc, TRANSPARENT);
}

void fillBlack(HDC dc, int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  RECT r{left, top, right, bottom};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// Keeps a rectangle inside the back buffer.
RECT clipped(int left, int top, int right, int bottom) {
  RECT r{left < 0 ? 0 : left, top < 0 ? 0 : top, right > win32::kBufferW ? win32::kBufferW : right,
         bottom > win32::kBufferH ? win32::kBufferH : bottom};
  return r;
}

void copyRows(uint32_t* to, const uint32_t* from, const RECT& r) {
  if (r.right <= r.left) return;
  const size_t bytes = static_cast<size_t>(r.right - r.left) * sizeof(uint32_t);
  for (int y = r.top; y < r.bottom; ++y) {
    const size_t at = static_cast<size_t>(y) * win32::kBufferW + r.left;
    std::memcpy(to + at, from + at, bytes);
  }
}

}  // namespace

namespace win32 {

HWND window() { return ws.window; }
PresentStats& presentStats() { return ws.stats; }

}  // namespace win32

bool platformCreateWindow(const char* title, int w, int h, const uint32_t*, const uint8_t*, int) {
  // The icon is the exe's resource 1, painted by the same code at build time.
  if (!registerClass()) return fail("cannot register the game window's class");
  const DWORD style = WS_OVERLAPPEDWINDOW;
  RECT outer{0, 0, w, h};
  AdjustWindowRect(&outer, style, FALSE);
  const int ow = outer.right - outer.left;
  const int oh = outer.bottom - outer.top;
  int x = (GetSystemMetrics(SM_CXSCREEN) - ow) / 2;
  int y = (GetSystemMetrics(SM_CYSCREEN) - oh) / 2;
  if (x <= 0) x = 0;
  if (y <= 0) y = 0;
  ws.window = CreateWindowExA(0, kClassName, title, style, x, y, ow, oh, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  if (ws.window == nullptr) return fail("cannot create the game window");
  if (!createBackBuffer(ws.window)) {
    DestroyWindow(ws.window);
    ws.window = nullptr;
    return false;
  }
  createFonts();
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
    BitBlt(dc, 0, 0, win32::kBufferW, win32::kBufferH, ws.memoryDc, 0, 0, SRCCOPY);
  } else {
    if (plan.barsX) {
      fillBlack(dc, 0, 0, plan.offX, plan.clientH);
      fillBlack(dc, plan.offX + plan.dw, 0, plan.clientW, plan.clientH);
    }
    if (plan.barsY) {
      fillBlack(dc, 0, 0, plan.clientW, plan.offY);
      fillBlack(dc, 0, plan.offY + plan.dh, plan.clientW, plan.clientH);
    }
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);  // required after choosing halftone
    StretchBlt(dc, plan.offX, plan.offY, plan.dw, plan.dh, ws.memoryDc, 0, 0, win32::kBufferW,
               win32::kBufferH, SRCCOPY);
  }
  ReleaseDC(ws.window, dc);
  LARGE_INTEGER end;
  QueryPerformanceCounter(&end);
  ws.stats.presents.fetch_add(1, std::memory_order_relaxed);
  ws.stats.ticks.fetch_add(static_cast<uint64_t>(end.QuadPart - start.QuadPart),
                           std::memory_order_relaxed);
}

void platformDrawText(uint32_t* pixels, int left, int top, int right, int bottom, int align,
                      int font, uint32_t colour, const char* text) {
  if (ws.memoryDc == nullptr || text == nullptr || font < 0 || font >= kFontCount) return;
  // GDI draws only into the section: a game with its own storage lends the
  // rectangle to the section and takes it back.
  const RECT area = clipped(left, top, right, bottom);
  if (pixels != ws.bits) copyRows(ws.bits, pixels, area);
  UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  format |= align == 0 ? DT_LEFT : align == 1 ? DT_CENTER : DT_RIGHT;
  SelectObject(ws.memoryDc, ws.fonts[font]);
  // COLORREF is 0x00BBGGRR.
  SetTextColor(ws.memoryDc, RGB((colour >> 16) & 255u, (colour >> 8) & 255u, colour & 255u));
  RECT r{left, top, right, bottom};
  DrawTextA(ws.memoryDc, text, -1, &r, format);
  // The game writes the pixels next: GDI's batch must be done with them.
  GdiFlush();
  if (pixels != ws.bits) copyRows(pixels, ws.bits, area);
}

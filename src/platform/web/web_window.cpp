// The page as the game's window: the back buffer shown in a 1100 x 740
// canvas, scaled to fit the page's client area (page.js) with black bars,
// text drawn into the back buffer with the game's own faces, and the
// clock.
//
// The canvas holds the game's own pixels (putImageData, alpha forced
// opaque), and like the desktop's window it is sent only the blocks the
// game changed since it was last drawn, each rectangle converted and put
// with its dirty rectangle; the browser scales the canvas element. The client area is
// measured in device pixels, the units of pointer coordinates, so the
// pointer maps exactly as on the desktop and the box lies on whole device
// pixels: pixel for pixel when the scale is whole, smoothly otherwise.
#include <emscripten/emscripten.h>
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "platform/stretch/stretch.h"
#include "platform/text/text.h"
#include "platform/web/web_backend.h"
#include "state/table.h"

namespace {

constexpr int kBufferW = kTableW;  // back buffer, px
constexpr int kBufferH = kTableH;

// The back buffer as the canvas wants it: bytes R, G, B, A.
std::vector<uint32_t> rgba(static_cast<size_t>(kBufferW) * kBufferH);
// The blocks changed since the canvas last took a frame, and whether it
// holds one at all (a new canvas holds none).
stretch::Pending pending;
bool canvasDrawn = false;
// What the next present puts: x, y, w, h of each rectangle.
std::vector<stretch::Rect> rects;
std::vector<int32_t> rectWords;

// 0x00RRGGBB words are bytes B, G, R, 0 in memory; the canvas wants R, G,
// B, A: red and blue swapped and every pixel opaque. Four pixels to a
// 128-bit shuffle, or two to a 64-bit word without SIMD (the frame's pixel
// count divides by four).
void swapToRgba(const uint32_t* in, uint32_t* out, size_t count) {
#if defined(__wasm_simd128__)
  const v128_t opaque = wasm_i32x4_splat(static_cast<int32_t>(0xFF000000u));
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const v128_t v = wasm_v128_load(in + i);
    const v128_t swapped = wasm_i8x16_shuffle(v, v, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    wasm_v128_store(out + i, wasm_v128_or(swapped, opaque));
  }
#else
  size_t i = 0;
  for (; i + 2 <= count; i += 2) {
    uint64_t v;
    std::memcpy(&v, in + i, sizeof v);
    v = 0xFF000000FF000000ull | ((v & 0x000000FF000000FFull) << 16) | (v & 0x0000FF000000FF00ull) |
        ((v >> 16) & 0x000000FF000000FFull);
    std::memcpy(out + i, &v, sizeof v);
  }
#endif
  for (; i < count; ++i) {
    const uint32_t v = in[i];
    out[i] = 0xFF000000u | (v & 0x0000FF00u) | (v & 0xFFu) << 16 | (v >> 16 & 0xFFu);
  }
}

// The rectangle's rows converted.
void swapRect(const uint32_t* in, uint32_t* out, const stretch::Rect& r) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    const size_t at = static_cast<size_t>(y) * kBufferW + static_cast<size_t>(r.x);
    swapToRgba(in + at, out + at, static_cast<size_t>(r.w));
  }
}

EM_JS(int, jsCreateCanvas, (const char* title, int w, int h, const uint32_t* icon, const uint8_t* alpha,
                            int size), {
  document.title = UTF8ToString(title);
  let canvas = document.getElementById('feltwick');
  if (!canvas) {
    canvas = document.createElement('canvas');
    canvas.id = 'feltwick';
    document.body.appendChild(canvas);
  }
  canvas.width = w;
  canvas.height = h;
  const ctx = canvas.getContext('2d', {alpha: false});
  if (!ctx) {
    Module.feltwickFail('Feltwick needs a canvas to draw in, which this browser does not give.');
    return 0;
  }
  Module.feltwickCanvas = canvas;
  Module.feltwickContext = ctx;
  Module.feltwickImage = null;
  Module.feltwickPage.canvasKey = "";
  if (!Module.feltwickStats) {
    // Running totals for the page's own measurements, ms; the first frame
    // is timed from the start of the page's load.
    Module.feltwickStats = {iterations: 0, iterationMs: 0, presents: 0, presentMs: 0, putMs: 0,
                            putPixels: 0, firstFrameMs: -1};
  }
  // The window icon becomes the page's icon once the first frame is out:
  // its PNG costs the first frame milliseconds, and the tab's icon is not
  // what a player waits for. The icon's pixels stay valid for the whole run.
  if (icon && size > 0) setTimeout(() => {
    const c = document.createElement('canvas');
    c.width = size;
    c.height = size;
    const g = c.getContext('2d');
    const img = g.createImageData(size, size);
    for (let i = 0; i < size * size; ++i) {
      const v = HEAPU32[(icon >> 2) + i];
      img.data[4 * i] = (v >> 16) & 255;
      img.data[4 * i + 1] = (v >> 8) & 255;
      img.data[4 * i + 2] = v & 255;
      img.data[4 * i + 3] = alpha ? HEAPU8[alpha + i] : 255;
    }
    g.putImageData(img, 0, 0);
    let link = document.querySelector('link[rel="icon"]');
    if (!link) {
      link = document.createElement('link');
      link.rel = 'icon';
      document.head.appendChild(link);
    }
    link.href = c.toDataURL('image/png');
  }, 0);
  return 1;
});

EM_JS(void, jsShowCanvas, (), {
  Module.feltwickCanvas.style.visibility = 'visible';
  Module.feltwickPage.shown();
});

EM_JS(void, jsClientSize, (int* w, int* h), {
  const size = Module.feltwickPage.clientSize();
  HEAP32[w >> 2] = size[0];
  HEAP32[h >> 2] = size[1];
});

// pixels: bufferW x bufferH bytes R, G, B, A; rects: count rectangles (x,
// y, w, h) of it to put, or none for all of it.
EM_JS(void, jsPresent, (const uint32_t* pixels, int bufferW, int bufferH, const int32_t* rects,
                        int count, int offX, int offY, int dw, int dh, float scale), {
  const s = Module.feltwickStats;
  const ctx = Module.feltwickContext;
  // A view of the wasm memory; made again when the memory has grown.
  let img = Module.feltwickImage;
  if (!img || img.data.buffer !== HEAPU8.buffer || Module.feltwickImageAt !== pixels) {
    img = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, bufferW * bufferH * 4), bufferW,
                        bufferH);
    Module.feltwickImage = img;
    Module.feltwickImageAt = pixels;
  }
  const start = performance.now();
  if (rects === 0) {
    ctx.putImageData(img, 0, 0);
    s.putPixels += bufferW * bufferH;
  } else {
    const r = rects >> 2;
    for (let i = 0; i < count; ++i) {
      const w = HEAP32[r + 4 * i + 2], h = HEAP32[r + 4 * i + 3];
      ctx.putImageData(img, 0, 0, HEAP32[r + 4 * i], HEAP32[r + 4 * i + 1], w, h);
      s.putPixels += w * h;
    }
  }
  s.putMs += performance.now() - start;
  const whole = dw % bufferW === 0 && dh % bufferH === 0;
  Module.feltwickPage.placeCanvas(Module.feltwickCanvas, offX, offY, dw, dh, scale, whole);
  s.presents += 1;
  if (s.firstFrameMs < 0) s.firstFrameMs = performance.now();
});

EM_JS(void, jsNotePresent, (double ms), { Module.feltwickStats.presentMs += ms; });

}  // namespace

bool platformCreateWindow(const char* title, int w, int h, const uint32_t* iconPixels,
                          const uint8_t* iconAlpha, int iconSize) {
  if (w != kBufferW || h != kBufferH) {
    std::fprintf(stderr, "Feltwick: the page draws only a %d x %d game, not %d x %d\n", kBufferW,
                 kBufferH, w, h);
    return false;
  }
  if (!jsCreateCanvas(title, kBufferW, kBufferH, iconPixels, iconAlpha, iconSize)) {
    std::fprintf(stderr, "Feltwick: the page has no canvas to draw into\n");
    return false;
  }
  canvasDrawn = false;
  // The table, the balls and the keys all work without text, which is
  // better than no game at all.
  if (!textOpenFonts()) {
    std::fprintf(stderr, "Feltwick: no text: the fonts did not open; playing on without text\n");
  }
  return true;
}

// The canvas takes the pixels in its own byte order, so the game draws into
// its own buffer and each present converts it.
uint32_t* platformBackBufferMemory() { return nullptr; }

void platformShowWindow() { jsShowCanvas(); }

void platformClientSize(int* w, int* h) {
  *w = 0;
  *h = 0;
  jsClientSize(w, h);
}

void platformPresent(const uint32_t* pixels, const PresentPlan& plan) {
  stretch::addPending(&pending, plan.changedBlocks);
  if (plan.skip || plan.clientW <= 0 || plan.clientH <= 0) return;
  const double start = emscripten_get_now();
  const uint64_t* rows = stretch::pendingRows(pending);
  const int32_t* put = nullptr;
  int count = 0;
  if (!canvasDrawn || rows == nullptr) {
    swapToRgba(pixels, rgba.data(), rgba.size());
  } else {
    stretch::changedBlockRects(rows, &rects);
    stretch::joinRects(&rects);
    rectWords.clear();
    for (const stretch::Rect& r : rects) {
      swapRect(pixels, rgba.data(), r);
      rectWords.insert(rectWords.end(), {r.x, r.y, r.w, r.h});
    }
    count = static_cast<int>(rects.size());
    put = rectWords.data();
    // Nothing changed (another client size alone): no rectangle, the
    // canvas only placed again.
    static const int32_t none[4] = {0, 0, 0, 0};
    if (count == 0) put = none;
  }
  if (plan.oneToOne) {
    jsPresent(rgba.data(), kBufferW, kBufferH, put, count, 0, 0, kBufferW, kBufferH, 1.0f);
  } else {
    jsPresent(rgba.data(), kBufferW, kBufferH, put, count, plan.offX, plan.offY, plan.dw, plan.dh,
              plan.scale);
  }
  canvasDrawn = true;
  stretch::clearPending(&pending);
  jsNotePresent(emscripten_get_now() - start);
}

// The browser keeps sending mouse events to the page while a button held
// over it is dragged outside: nothing to capture.
void platformCaptureMouse(bool) {}

// The game asks in its own drawn box, answered by key, click or tap: the
// browser's own confirm() would stop the animation frames and suit no
// touch screen.
bool platformHasNativeQuestionBox() { return false; }

// Never called while platformHasNativeQuestionBox is false.
bool platformAskYesNo(const char*, const char*) { return false; }

// The page writes the clipboard (it may ask the browser first); a paste
// reaches the game through the page's paste event instead.
EM_JS(int, jsCopyText, (const char* text), {
  return Module.feltwickPage.copyText(UTF8ToString(text)) ? 1 : 0;
});

bool platformSetClipboardText(const char* text) { return jsCopyText(text) != 0; }

int platformGetClipboardText(char*, int) { return -1; }

EM_JS(void, jsShotReplayed, (const char* hashHex), {
  Module.feltwickPage.shotReplayed(UTF8ToString(hashHex));
});

void platformShotReplayed(const char* hashHex) { jsShotReplayed(hashHex); }

TextInk platformDrawText(uint32_t* pixels, int left, int top, int right, int bottom, int align,
                         int font, uint32_t colour, const char* text, int lanes) {
  return textDraw(pixels, left, top, right, bottom, align, font, colour, text, lanes);
}

double platformSeconds() { return emscripten_get_now() / 1000.0; }

// The page never sleeps: the display's frames pace the loop.
void platformSleepMs(int) {}

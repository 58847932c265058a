// Text on SDL2_ttf: the five fonts opened from the bytes built into the
// program, each line rendered once as a coverage mask and blended into the
// back buffer in the colour asked for.
#include "platform/text/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <string>
#include <vector>

extern "C" {
extern const unsigned char feltwickFontRegular[], feltwickFontRegularEnd[];
extern const unsigned char feltwickFontSemiBold[], feltwickFontSemiBoldEnd[];
extern const unsigned char feltwickFontBold[], feltwickFontBoldEnd[];
}

namespace {

// ---- Constants ------------------------------------------------------------------

constexpr int kSurfaceW = 1100;
constexpr int kSurfaceH = 740;
constexpr int kFontCount = 5;

// The game's fonts by index: em height in pixels and face. This is the one
// place the type is chosen.
struct FontChoice {
  const unsigned char* begin;
  const unsigned char* end;
  int emPx;
};
const FontChoice kFontChoices[kFontCount] = {
    {feltwickFontRegular, feltwickFontRegularEnd, 14},    // 0: small text, weight 400
    {feltwickFontSemiBold, feltwickFontSemiBoldEnd, 19},  // 1: body text, weight 600
    {feltwickFontBold, feltwickFontBoldEnd, 32},          // 2: panel headings, 700
    {feltwickFontBold, feltwickFontBoldEnd, 70},          // 3: the title, 700
    {feltwickFontBold, feltwickFontBoldEnd, 44},          // 4: frame scores, 700
};

// The HUD draws the same few dozen lines every frame; keeping their masks
// saves rendering the glyphs again each time.
constexpr size_t kCacheSize = 256;

// ---- File-local data ------------------------------------------------------------

TTF_Font* fonts[kFontCount] = {};

// One covered pixel of a rendered line; most of a line's box is empty, so
// only these are kept and visited.
struct Ink {
  uint16_t x, y;  // px from the line's top-left
  uint8_t alpha;  // coverage, 1..255
};

struct Mask {
  int font = -1;
  std::string text;
  int w = 0, h = 0;
  std::vector<Ink> ink;
  uint64_t lastUse = 0;
};
std::vector<Mask> cache;
uint64_t useClock = 0;

// ---- Local functions ----------------------------------------------------------

// Renders text in font white-on-transparent and keeps only its coverage.
bool renderMask(int font, const char* text, Mask* mask) {
  SDL_Color white = {255, 255, 255, 255};
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(fonts[font], text, white);
  if (!rendered) return false;
  SDL_Surface* argb = rendered;
  if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
    argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return false;
  }
  mask->font = font;
  mask->text = text;
  mask->w = argb->w;
  mask->h = argb->h;
  mask->ink.clear();
  if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
  for (int y = 0; y < argb->h && y <= 0xFFFF; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                            static_cast<size_t>(y) * argb->pitch);
    for (int x = 0; x < argb->w && x <= 0xFFFF; ++x) {
      uint8_t a = static_cast<uint8_t>(row[x] >> 24);
      if (a != 0) mask->ink.push_back({static_cast<uint16_t>(x), static_cast<uint16_t>(y), a});
    }
  }
  if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return true;
}

// The mask of text in font, from the cache or freshly rendered; null when
// the font cannot render it.
const Mask* findMask(int font, const char* text) {
  ++useClock;
  for (Mask& m : cache) {
    if (m.font == font && m.text == text) {
      m.lastUse = useClock;
      return &m;
    }
  }
  Mask fresh;
  if (!renderMask(font, text, &fresh)) return nullptr;
  fresh.lastUse = useClock;
  if (cache.size() < kCacheSize) {
    cache.push_back(std::move(fresh));
    return &cache.back();
  }
  Mask* oldest = &cache[0];
  for (Mask& m : cache)
    if (m.lastUse < oldest->lastUse) oldest = &m;
  *oldest = std::move(fresh);
  return oldest;
}

inline int clampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

bool textOpenFonts() {
  if (!TTF_WasInit() && TTF_Init() != 0) return false;
  for (int i = 0; i < kFontCount; ++i) {
    if (fonts[i]) continue;
    const FontChoice& c = kFontChoices[i];
    SDL_RWops* rw = SDL_RWFromConstMem(c.begin, static_cast<int>(c.end - c.begin));
    if (!rw) return false;
    // 72 dpi: the point size is the em height in pixels.
    fonts[i] = TTF_OpenFontDPIRW(rw, 1, c.emPx, 72, 72);
    if (!fonts[i]) return false;
  }
  return true;
}

void textDraw(uint32_t* pixels, int left, int top, int right, int bottom, int align, int font,
              uint32_t colour, const char* text) {
  if (!pixels || !text || text[0] == '\0' || font < 0 || font >= kFontCount || !fonts[font])
    return;
  const Mask* mask = findMask(font, text);
  if (!mask) return;

  int x0 = left;
  if (align == 1) {
    x0 = left + (right - left - mask->w) / 2;
  } else if (align != 0) {
    x0 = right - mask->w;
  }
  int y0 = top + (bottom - top - mask->h) / 2;

  // What lies both in the rectangle and on the surface.
  const int cx0 = clampInt(left, 0, kSurfaceW), cx1 = clampInt(right, 0, kSurfaceW);
  const int cy0 = clampInt(top, 0, kSurfaceH), cy1 = clampInt(bottom, 0, kSurfaceH);
  const int tr = static_cast<int>((colour >> 16) & 0xFFu);
  const int tg = static_cast<int>((colour >> 8) & 0xFFu);
  const int tb = static_cast<int>(colour & 0xFFu);
  const uint32_t solid = colour & 0xFFFFFFu;
  const bool inside = x0 >= cx0 && x0 + mask->w <= cx1 && y0 >= cy0 && y0 + mask->h <= cy1;
  for (const Ink& k : mask->ink) {
    int x = x0 + k.x;
    int y = y0 + k.y;
    if (!inside && (x < cx0 || x >= cx1 || y < cy0 || y >= cy1)) continue;
    uint32_t* p = pixels + static_cast<size_t>(y) * kSurfaceW + x;
    int a = k.alpha;
    if (a == 255) {
      *p = solid;
      continue;
    }
    uint32_t old = *p;
    int r = static_cast<int>((old >> 16) & 0xFFu);
    int g = static_cast<int>((old >> 8) & 0xFFu);
    int b = static_cast<int>(old & 0xFFu);
    r = (r * (255 - a) + tr * a + 127) / 255;
    g = (g * (255 - a) + tg * a + 127) / 255;
    b = (b * (255 - a) + tb * a + 127) / 255;
    *p = (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
         static_cast<uint32_t>(b);
  }
}

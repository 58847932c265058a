// The desktop's text rasteriser: SDL2_ttf (FreeType) renders each line
// white on transparent and its alpha is the coverage.
#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/text/text_raster.h"

namespace {

// Indexed by font number; a null slot is a font not opened yet or one that failed, and rasterLine
// turns it down.
TTF_Font* fonts[kFontCount] = {};

}  // namespace

bool rasterOpenFont(int font, const unsigned char* bytes, size_t size, int emPx) {
  if (font < 0 || font >= kFontCount) return false;
  if (!TTF_WasInit() && TTF_Init() != 0) return false;
  // The stream reads bytes in place and the font keeps reading glyphs through it, so bytes must
  // outlive the font. The 1 passed to the open call hands rw over to SDL_ttf, which closes it even
  // on failure.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  if (!rw) return false;
  // 72 dpi: the point size is the em height in pixels.
  fonts[font] = TTF_OpenFontDPIRW(rw, 1, emPx, 72, 72);
  return fonts[font] != nullptr;
}

bool rasterLine(int font, const char* text, LineCoverage* line) {
  if (font < 0 || font >= kFontCount || !fonts[font]) return false;
  SDL_Color white = {255, 255, 255, 255};
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(fonts[font], text, white);
  if (!rendered) return false;
  SDL_Surface* argb = rendered;
  // The loop below takes coverage from the top byte of each word, so another pixel layout is
  // converted first.
  if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
    argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return false;
  }
  line->w = argb->w;
  line->h = argb->h;
  line->alpha.assign(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h), 0);
  if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    // pitch counts bytes and may include padding, so the row is found before the cast; the output
    // rows are packed.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                            static_cast<size_t>(y) * argb->pitch);
    uint8_t* out = line->alpha.data() + static_cast<size_t>(y) * argb->w;
    // For example, 0x80FFFFFF gives coverage 128.
    for (int x = 0; x < argb->w; ++x) out[x] = static_cast<uint8_t>(row[x] >> 24);
  }
  if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return true;
}

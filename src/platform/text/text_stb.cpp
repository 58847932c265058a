// The game's one text rasteriser, on every build: stb_truetype renders each
// glyph's coverage from the faces built in, and the line is laid out in
// whole pixels: height the face's ascent plus descent rounded up, each
// advance and kerning pair rounded to a whole pixel as hinting would. All
// of it is IEEE float arithmetic with exact rounding steps (no fused
// multiply-add: the core's settings), so every build gets the same pixels.
#include <cmath>
#include <cstring>

#include "platform/text/text_raster.h"

#include "platform/text/stb_truetype_impl.h"

namespace {

// A glyph as the face renders it at its font's size: with pens on whole
// pixels it is the same wherever a line places it, so it is rendered once.
struct Glyph {
  bool made = false;
  int advance = 0;                 // px, rounded
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // its box from the pen on the baseline
  std::vector<unsigned char> cover;    // (x1 - x0) * (y1 - y0)
};

struct Face {
  bool open = false;
  stbtt_fontinfo info{};
  float scale = 0.0f;  // px per font unit
  int ascent = 0;      // px above the baseline
  int height = 0;      // px, the line's box
  std::vector<Glyph> glyphs;  // by glyph index, made on first use
};

Face faces[kFontCount];

// The next code point of UTF-8 text; a stray byte stands for itself.
int nextCodepoint(const unsigned char** p) {
  const unsigned char* s = *p;
  int c = s[0];
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  if (extra > 0) {
    int v = c & (0x3F >> extra);
    int i = 1;
    for (; i <= extra && (s[i] & 0xC0) == 0x80; ++i) v = (v << 6) | (s[i] & 0x3F);
    if (i == extra + 1) {
      *p = s + i;
      return v;
    }
  }
  *p = s + 1;
  return c;
}

// Kerning from the face's kern table where it has one: stb reads only part
// of the GPOS table and, with one present, ignores the kern table, though
// some faces keep their pairs in kern and GPOS lookups stb skips. A face
// without a kern table keeps its pairs in GPOS alone, which stb then reads.
// stb's own kern-table reader is internal, but its code is compiled into this file.
int kernUnits(const stbtt_fontinfo& info, int left, int right) {
  if (info.kern != 0) return stbtt__GetGlyphKernInfoAdvance(&info, left, right);
  return stbtt_GetGlyphKernAdvance(&info, left, right);
}

const Glyph& glyphOf(Face& f, int index) {
  static const Glyph none;
  if (index < 0 || static_cast<size_t>(index) >= f.glyphs.size()) return none;
  Glyph& g = f.glyphs[static_cast<size_t>(index)];
  if (g.made) return g;
  g.made = true;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&f.info, index, &advance, &bearing);
  g.advance = static_cast<int>(std::lround(static_cast<float>(advance) * f.scale));
  stbtt_GetGlyphBitmapBox(&f.info, index, f.scale, f.scale, &g.x0, &g.y0, &g.x1, &g.y1);
  const int w = g.x1 - g.x0, h = g.y1 - g.y0;
  if (w > 0 && h > 0) {
    g.cover.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    stbtt_MakeGlyphBitmap(&f.info, g.cover.data(), w, h, w, f.scale, f.scale, index);
  }
  return g;
}

struct Placed {
  const Glyph* glyph;
  int pen;  // px from the line's origin
};

}  // namespace

bool rasterOpenFont(int font, const unsigned char* bytes, size_t size, int emPx) {
  if (font < 0 || font >= kFontCount || bytes == nullptr || size < 12) return false;
  Face& f = faces[font];
  const int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
  if (offset < 0 || !stbtt_InitFont(&f.info, bytes, offset)) return false;
  f.scale = stbtt_ScaleForMappingEmToPixels(&f.info, static_cast<float>(emPx));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
  // Rounded up, so the box holds the whole face.
  f.ascent = static_cast<int>(std::ceil(static_cast<float>(ascent) * f.scale));
  f.height = static_cast<int>(std::ceil(static_cast<float>(ascent - descent) * f.scale));
  f.glyphs.assign(static_cast<size_t>(f.info.numGlyphs > 0 ? f.info.numGlyphs : 0), Glyph{});
  f.open = true;
  return true;
}

bool rasterLine(int font, const char* text, LineCoverage* line) {
  if (font < 0 || font >= kFontCount || !faces[font].open || text == nullptr) return false;
  Face& f = faces[font];

  // Pen positions in whole pixels, and the extent of the inked boxes.
  Placed placed[512];
  int count = 0;
  int pen = 0, minX = 0, maxX = 0;
  int previous = 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0 && count < 512) {
    const int glyph = stbtt_FindGlyphIndex(&f.info, nextCodepoint(&p));
    if (previous != 0) {
      pen += static_cast<int>(
          std::lround(static_cast<float>(kernUnits(f.info, previous, glyph)) * f.scale));
    }
    const Glyph& g = glyphOf(f, glyph);
    if (g.x1 > g.x0) {
      if (pen + g.x0 < minX) minX = pen + g.x0;
      if (pen + g.x1 > maxX) maxX = pen + g.x1;
    }
    placed[count++] = Placed{&g, pen};
    pen += g.advance;
    if (pen > maxX) maxX = pen;
    previous = glyph;
  }
  if (maxX - minX <= 0) return false;

  line->w = maxX - minX;
  line->h = f.height;
  line->alpha.assign(static_cast<size_t>(line->w) * static_cast<size_t>(line->h), 0);
  for (int i = 0; i < count; ++i) {
    const Glyph& g = *placed[i].glyph;
    const int x0 = g.x0, y0 = g.y0;
    const int gw = g.x1 - g.x0, gh = g.y1 - g.y0;
    if (gw <= 0 || gh <= 0) continue;
    const std::vector<unsigned char>& glyphCover = g.cover;
    // Overlapping glyphs add their coverage, as ink on ink would.
    for (int gy = 0; gy < gh; ++gy) {
      const int y = f.ascent + y0 + gy;
      if (y < 0 || y >= line->h) continue;
      for (int gx = 0; gx < gw; ++gx) {
        const int x = placed[i].pen + x0 + gx - minX;
        if (x < 0 || x >= line->w) continue;
        uint8_t& out = line->alpha[static_cast<size_t>(y) * line->w + x];
        const int sum = out + glyphCover[static_cast<size_t>(gy) * gw + gx];
        out = static_cast<uint8_t>(sum > 255 ? 255 : sum);
      }
    }
  }
  return true;
}

int rasterGlyphIndex(int font, int codepoint) {
  if (font < 0 || font >= kFontCount || !faces[font].open) return 0;
  return stbtt_FindGlyphIndex(&faces[font].info, codepoint);
}

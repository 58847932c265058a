// What the text rasteriser (text_stb.cpp, stb_truetype) supplies to the
// layout of text.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/text/font_sizes.h"

// One line of text as coverage, top row first.
struct LineCoverage {
  int w = 0;                   // px: the pen's whole advance, wider where a glyph overhangs
  int h = 0;                   // px: the face's ascent plus descent at this size
  std::vector<uint8_t> alpha;  // w * h, 0..255
};

// Opens font index font (0..kFontCount-1) from size bytes of a TrueType or
// OpenType face at an em of emPx pixels. The bytes stay alive for the whole run.
bool rasterOpenFont(int font, const unsigned char* bytes, size_t size, int emPx);

// Renders UTF-8 text in an opened font, baseline at the face's ascent from
// the top; false when it cannot.
bool rasterLine(int font, const char* text, LineCoverage* line);

// The glyph of a code point in an opened font, 0 where the face has none.
int rasterGlyphIndex(int font, int codepoint);

// text: the real text behind platformDrawText, with the game's five fonts
// built into the program (nothing is read from disk or the network at run
// time), rendered by stb_truetype on every build (text_stb.cpp).
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Opens the five fonts from the bytes built into the program; false when
// a font fails to open. Call once before textDraw.
bool textOpenFonts();

// Draws one line of text into the 1100 x 740 0x00RRGGBB surface pixels,
// vertically centred in the half-open rectangle (left, top, right, bottom),
// align 0 left, 1 centre, anything else right, clipped to the rectangle and
// the surface. A line wider than its rectangle is first narrowed to fit (to
// no less than three quarters of its width). Antialiased and blended onto
// what is there (a transparent background); colour is 0xRRGGBB. Draws nothing for an empty text, a font
// index outside 0..4 or before the fonts are open. Returns the part of the
// rectangle the line's image covers (empty when nothing was drawn).
// The blend runs eight pixels at a time when lanes is 8 and the processor
// has AVX2, else one; the ink's lanes says which ran.
TextInk textDraw(uint32_t* pixels, int left, int top, int right, int bottom, int align, int font,
                 uint32_t colour, const char* text, int lanes);

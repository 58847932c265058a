// The web's text rasteriser (stb_truetype) against the desktop's (SDL2_ttf)
// on the same embedded faces: every line the game draws gets the same box,
// so the layout is the same on both, and about the same ink.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/text/text_raster.h"

extern "C" {
extern const unsigned char feltwickFontRegular[], feltwickFontRegularEnd[];
extern const unsigned char feltwickFontSemiBold[], feltwickFontSemiBoldEnd[];
extern const unsigned char feltwickFontBold[], feltwickFontBoldEnd[];
}

namespace {

struct Face {
  const unsigned char* begin;
  const unsigned char* end;
  int emPx;
};
// The game's five fonts, as the text layout opens them.
const Face kFaces[5] = {{feltwickFontRegular, feltwickFontRegularEnd, 14},
                        {feltwickFontSemiBold, feltwickFontSemiBoldEnd, 19},
                        {feltwickFontBold, feltwickFontBoldEnd, 32},
                        {feltwickFontBold, feltwickFontBoldEnd, 70},
                        {feltwickFontBold, feltwickFontBoldEnd, 44}};

struct Line {
  int font;
  const char* text;
};
// Lines of every screen: the menu, the HUD, the panels.
const Line kLines[] = {
    {3, "FELTWICK"},
    {1, "1   Play vs Computer (Easy)"},
    {1, "4   Two Players"},
    {0, "Press a number, or click a row"},
    {0, "REDS LEFT  8"},
    {1, "BREAK  15"},
    {0, "BALL ON"},
    {0, "FRAMES WON  1"},
    {4, "147"},
    {2, "FRAME OVER"},
    {2, "HOW TO PLAY"},
    {1, "You potted the black (+7) - break 9"},
    {1, "Foul: cue ball potted - 4 points to Computer"},
    {0, "ENTER  next frame        M  main menu"},
    {0, "Press H or Esc to close"},
    {1, "Player 1 68   -   59 Player 2"},
    {0, "POWER"},
    {0, "GUIDE"},
    {0, "SPIN"},
    {1, "Wj{y}|gQ@_"},
};

struct SdlLine {
  int w = 0, h = 0;
  long ink = 0;
  int inkLeft = 0, inkRight = 0;  // first and one past the last inked column
};

SdlLine renderSdl(TTF_Font* font, const char* text) {
  SdlLine out;
  SDL_Color white = {255, 255, 255, 255};
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, white);
  if (!s) return out;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  out.w = argb->w;
  out.h = argb->h;
  out.inkLeft = argb->w;
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        static_cast<size_t>(y) * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      const int a = static_cast<int>(row[x] >> 24);
      out.ink += a;
      if (a > 0 && x < out.inkLeft) out.inkLeft = x;
      if (a > 0 && x + 1 > out.inkRight) out.inkRight = x + 1;
    }
  }
  SDL_FreeSurface(argb);
  return out;
}

struct StbText : ::testing::Test {
  static inline TTF_Font* sdlFonts[5] = {};
  static void SetUpTestSuite() {
    ASSERT_EQ(TTF_Init(), 0);
    for (int i = 0; i < 5; ++i) {
      const Face& f = kFaces[i];
      ASSERT_TRUE(rasterOpenFont(i, f.begin, static_cast<size_t>(f.end - f.begin), f.emPx));
      SDL_RWops* rw = SDL_RWFromConstMem(f.begin, static_cast<int>(f.end - f.begin));
      sdlFonts[i] = TTF_OpenFontDPIRW(rw, 1, f.emPx, 72, 72);
      ASSERT_NE(sdlFonts[i], nullptr);
    }
  }
};

TEST_F(StbText, EveryLineHasTheDesktopsBoxAndAboutItsInk) {
  for (const Line& l : kLines) {
    SCOPED_TRACE(std::string(l.text) + " in font " + std::to_string(l.font));
    const SdlLine want = renderSdl(sdlFonts[l.font], l.text);
    LineCoverage got;
    ASSERT_TRUE(rasterLine(l.font, l.text, &got));
    ASSERT_EQ(got.alpha.size(), static_cast<size_t>(got.w) * static_cast<size_t>(got.h));
    long ink = 0;
    int inkLeft = got.w, inkRight = 0;
    for (int y = 0; y < got.h; ++y)
      for (int x = 0; x < got.w; ++x) {
        const int a = got.alpha[static_cast<size_t>(y) * got.w + x];
        ink += a;
        if (a > 0 && x < inkLeft) inkLeft = x;
        if (a > 0 && x + 1 > inkRight) inkRight = x + 1;
      }
    if (::testing::Test::HasFailure()) std::printf("%-45s f%d  w %4d/%4d  h %3d/%3d  ink %.3f  left %d/%d right %d/%d\n", l.text, l.font,
                got.w, want.w, got.h, want.h, static_cast<double>(ink) / static_cast<double>(want.ink),
                inkLeft, want.inkLeft, inkRight, want.inkRight);
    // The face keeps its kerning in GPOS: the desktop shapes it with
    // fractional pen positions, this rasteriser in whole pixels per pair,
    // so a long line may end up to two pixels apart; a glyph reaching past
    // the face's extent may grow the desktop's box by a row.
    EXPECT_LE(std::abs(got.h - want.h), 1);
    EXPECT_LE(std::abs(got.w - want.w), 2);
    EXPECT_LE(std::abs(inkLeft - want.inkLeft), 2);
    EXPECT_LE(std::abs(inkRight - want.inkRight), 2);
    EXPECT_NEAR(static_cast<double>(ink) / static_cast<double>(want.ink), 1.0, 0.06);
  }
}

}  // namespace

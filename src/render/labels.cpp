// Ball labels: with the labels switched on, each colour carries its value
// and each red a mark of its own, so that no ball is told apart by its
// colour alone. The digits are the renderer's own 5 x 7 pixel shapes, set
// on whole pixels (a glyph this small stays sharp only there) just right of
// and below the centre, away from the highlight, in black or white,
// whichever stands out more on the ball.
#include <cmath>

#include "render/frame_parts.h"
#include "render/render.h"

namespace {

constexpr int kGlyphW = 5;
constexpr int kGlyphH = 7;
// px right of and below the ball's centre, away from the highlight.
constexpr float kOffset = 0.75f;

// Values 2..7, one row of five bits per line, the leftmost pixel the
// highest bit.
constexpr uint8_t kDigits[6][kGlyphH] = {
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},  // 2
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},  // 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},  // 4
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},  // 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},  // 6
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},  // 7
};

constexpr Rgb kInkDark = {14, 14, 16};
constexpr Rgb kInkLight = {255, 255, 255};

// Dark ink on the light balls (yellow, pink), light ink on the rest: on
// each colour the ink of the two that differs more from it in luminance.
Rgb inkFor(const Rgb& c) {
  const int luma = 2126 * c.r + 7152 * c.g + 722 * c.b;  // x 10000, rough but monotone
  return luma > 1450000 ? kInkDark : kInkLight;
}

// Rows of w bits (the leftmost pixel the highest bit) tinted toward ink by
// factor, run by run.
void drawMask(Canvas& c, int x0, int y0, const uint8_t* rows, int w, int h, Rgb ink,
              float factor) {
  for (int y = 0; y < h; ++y) {
    int x = 0;
    while (x < w) {
      if ((rows[y] >> (w - 1 - x) & 1) == 0) {
        ++x;
        continue;
      }
      int end = x;
      while (end < w && (rows[y] >> (w - 1 - end) & 1) != 0) ++end;
      tintRect(c, x0 + x, y0 + y, x0 + end, y0 + y + 1, ink, factor);
      x = end;
    }
  }
}

// A light digit gets a dark edge first, a pixel wide around every stroke
// (in the ball's own colour, darkened), so that it stays apart from the
// highlight it may touch.
void drawGlyph(Canvas& c, int x0, int y0, const uint8_t* rows, const Rgb& ball, Rgb ink) {
  if (ink.r == kInkLight.r) {
    uint8_t wide[kGlyphH + 2] = {};
    for (int y = 0; y < kGlyphH; ++y) {
      const uint8_t row = static_cast<uint8_t>(rows[y] << 1);  // one spare column each side
      wide[y] |= row;
      wide[y + 1] |= static_cast<uint8_t>(row | row << 1 | row >> 1);
      wide[y + 2] |= row;
    }
    const Rgb edge = {ball.r * 3 / 10, ball.g * 3 / 10, ball.b * 3 / 10};
    drawMask(c, x0 - 1, y0 - 1, wide, kGlyphW + 2, kGlyphH + 2, edge, 0.6f);
  }
  drawMask(c, x0, y0, rows, kGlyphW, kGlyphH, ink, 1.0f);
}

}  // namespace

void drawBallLabel(Canvas& c, int id, float cx, float cy) {
  const int value = ballValue(id);
  if (value == 0) return;
  const Rgb& colour = kBallColours[id];
  if (value == 1) {
    // The red's mark: a light ring, which no highlight looks like.
    drawRing(c, cx + kOffset, cy + kOffset, 3.0f, 1.3f, kInkLight, 1.0f);
    return;
  }
  // Off the surface (and not a number at all) there is nothing to draw.
  if (!(cx > -16.0f && cx < kTableW + 16.0f && cy > -16.0f && cy < kTableH + 16.0f)) return;
  const int x0 = static_cast<int>(std::floor(cx + kOffset)) - kGlyphW / 2;
  const int y0 = static_cast<int>(std::floor(cy + kOffset)) - kGlyphH / 2;
  drawGlyph(c, x0, y0, kDigits[value - 2], colour, inkFor(colour));
}

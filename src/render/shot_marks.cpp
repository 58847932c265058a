// The marks of practice, replay and shot codes over a match frame, and the
// help's page of their keys. Each draws only when its view field is set,
// so a frame without them has the very pixels it had before they existed.
#include "render/frame_parts.h"
#include "render/render.h"

namespace {

constexpr Rgb kMarkPanel = {10, 14, 18};

// Over the top rail, clear of the corner pockets: the REPLAY mark at the
// left, a line from there to the right.
constexpr int kRailTop = 103, kRailBottom = 127;
constexpr int kMarkX0 = 140, kMarkX1 = 300;
constexpr int kLineX0 = 310, kLineX1 = 968;

constexpr char kArrangingLine[] =
    "ARRANGING: drag a ball  |  Tab, arrows: move one  |  P put back  |  K clear reds  |  N re-rack"
    "  |  T done";

constexpr int kKeyLines = 14;
// Arrays of characters: nothing for the loader to fill in.
constexpr char kKeysPage[kKeyLines][96] = {
    "5 in the menu: a practice table - one player, the referee as in a frame, no opponent.",
    "After a foul on a practice table you play on (from the D when the cue ball went down).",
    "T: arrange the table between shots. Drag any ball to a free place, or Tab to pick a ball",
    "and the arrows to move it (Shift: faster). P puts a potted ball back, K clears the reds,",
    "N re-racks. T again to play.",
    "",
    "U or Backspace: retry - the table, score, aim, spin and luck as before the last shot",
    "(practice and two players).   R: replay the last shot   Shift+R: the whole last break.",
    "Q during a replay: a quarter of the speed.   Esc, a click or a tap ends a replay.",
    "",
    "Ctrl+C: copy the last shot's code.   Ctrl+V: open a code on a practice table - its replay",
    "plays, then the shot is yours to try. In the browser the Share button gives a link.",
    "",
    "L: ball values.   PageUp/PageDown or the wheel: power in steps of 5 %.   Enter: strike.",
};

void panelLine(Canvas& c, int x0, int x1, const char* text, Rgb colour, TextFont font) {
  tintRect(c, x0, kRailTop, x1, kRailBottom, kMarkPanel, 0.8f);
  drawRectOutline(c, x0, kRailTop, x1, kRailBottom, kBrightGold, 0.9f);
  drawText(c, x0 + 6, kRailTop, x1 - 6, kRailBottom, TextAlign::Centre, font, colour, text);
}

}  // namespace

void drawShotMarks(Canvas& c, const Game& g, const View& v) {
  if (v.arranging) {
    const int id = v.arrangeBall;
    if (id >= 0 && id < kBallCount && g.balls[id].onTable) {
      drawRing(c, g.balls[id].x, g.balls[id].y, kBallRadius + 3.0f, 2.0f, kBrightGold, 1.0f);
    }
    if (v.notice[0] == '\0') panelLine(c, kLineX0, kLineX1, kArrangingLine, kLightGrey, TextFont::Small);
  }
  if (v.replayMark != 0) {
    panelLine(c, kMarkX0, kMarkX1, v.replayMark == 2 ? "REPLAY  1/4" : "REPLAY", kCream,
              TextFont::Medium);
  }
  if (v.notice[0] != '\0') panelLine(c, kLineX0, kLineX1, v.notice, kCream, TextFont::Small);
}

void drawHelpKeysPage(Canvas& c) {
  drawText(c, 90, 130, 1010, 174, TextAlign::Centre, TextFont::Heading, kCream,
           "PRACTICE, RETRY AND REPLAY");
  for (int k = 0; k < kKeyLines; ++k) {
    drawText(c, 120, 190 + 28 * k, 980, 214 + 28 * k, TextAlign::Left, TextFont::Medium, kHelpLine,
             kKeysPage[k]);
  }
  drawText(c, 90, 600, 1010, 628, TextAlign::Centre, TextFont::Small, kLightGrey,
           "Tab: first page   H or Esc: close");
}

void drawHelpPageHint(Canvas& c) {
  drawText(c, 90, 578, 1010, 598, TextAlign::Centre, TextFont::Small, kCream,
           "Tab: the keys of practice, retry, replay and shot codes");
}

// Everything around and over the table: the main menu, the heads-up
// display of a match, the FRAME OVER panel, the HOW TO PLAY panel and the
// question box.
#include <cstdio>
#include <cstring>

#include "render/frame_parts.h"
#include "render/render.h"
#include "state/helpers.h"
#include "state/layout.h"

namespace {

// ---- Constants ------------------------------------------------------------------

enum Align { kLeft = 0, kCentre = 1, kRight = 2 };

// Fonts by index: 14 px normal, 19 px semibold, 32, 70 and 44 px bold.
enum Font { kSmall = 0, kMedium = 1, kHeading = 2, kTitle = 3, kScore = 4 };

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kLightGrey = 0xB8C4CC;   // (184, 196, 204)
constexpr uint32_t kCream = 0xFFE9A8;       // (255, 233, 168)
constexpr uint32_t kCreditsGold = 0xD9B45A; // (217, 180, 90)
constexpr Rgb kGold = {196, 154, 62};
constexpr Rgb kBrightGold = {236, 196, 90};

constexpr const char* kCredits = "Feltwick  -  every pixel and every sound made by the program";

constexpr const char* kMenuLabels[4] = {
    "1   Play vs Computer  -  Easy",
    "2   Play vs Computer  -  Medium",
    "3   Play vs Computer  -  Hard",
    "4   Two Players  (same computer)",
};

constexpr const char* kMenuInfo[3] = {
    "Aim with the mouse. Hold the left button (or Space) to charge power and release to shoot. "
    "Drag the spin ball for top / back / side spin.",
    "Pot a red, then a colour, repeat. After the last red, pot the colours in order: yellow, "
    "green, brown, blue, pink, black.",
    "Fouls give the opponent at least 4 points. Press H in game for the full help.   Esc - quit",
};

// Thirteen lines of the help panel (6, 9 and 12 empty) and the note below.
constexpr int kHelpLines = 13;
constexpr const char* kHelpText[kHelpLines + 1] = {
    "Pot a red (1 point), then any colour (yellow 2, green 3, brown 4, blue 5, pink 6, black 7).",
    "Colours are put back on their spots until the reds are gone; potted reds stay down.",
    "After the last red, pot the colours in order: yellow, green, brown, blue, pink, black.",
    "Foul = opponent gets 4 points (or 5, 6, 7 if that ball is involved): cue ball potted, no "
    "ball hit,",
    "wrong ball hit first, or a wrong ball potted. After a foul the opponent plays from where the "
    "cue ball lies;",
    "if the cue ball was potted it is placed anywhere inside the D (the semicircle).",
    "",
    "Spin: drag the red dot on the spin ball. Top = follow-through, bottom = screw back, sides = "
    "side spin",
    "(affects the angle off cushions). Extreme edge hits can miscue.",
    "",
    "Mouse: aim.   Shift + mouse or Left/Right arrows: fine aim (Ctrl = finer).   Hold left "
    "button or Space to charge power;",
    "release to shoot.   Right click cancels.   A: aim guide   X: centre spin   S: sound   C: "
    "concede frame   Esc: menu",
    "",
    "Not in this version: free ball after a snooker, replay-after-foul requests, re-rack options.",
};

constexpr const char* kFooter =
    "Mouse: aim  |  Hold LMB / Space: power, release to shoot  |  Shift: fine aim  |  Drag spin "
    "ball  |  A: guide  |  H: help  |  Esc: menu";

// Power bar: background box and the columns of the fill.
constexpr int kPowerFillX = 167;
constexpr int kPowerFillColumns = 396;

// The tints of the FRAME OVER and help panels.
constexpr Rgb kFrameOverPanelColour = {14, 36, 28};
constexpr Rgb kHelpPanelColour = {14, 34, 28};

// The question box: panel, caption strip and the two buttons, half-open.
constexpr int kPanelX0 = 250, kPanelY0 = 270, kPanelX1 = 850, kPanelY1 = 470;
constexpr int kCaptionY1 = 302;
constexpr int kButtonY0 = 412, kButtonY1 = 448;
constexpr int kYesX0 = 610, kYesX1 = 710;
constexpr int kNoX0 = 726, kNoX1 = 826;
constexpr Rgb kQuestionPanel = kFrameOverPanelColour;
constexpr Rgb kButton = {30, 70, 52};
constexpr Rgb kButtonHover = {48, 102, 76};
constexpr Rgb kButtonPressed = {18, 46, 34};
constexpr uint32_t kIconMark = 0x0E241C;

// ---- Local functions ----------------------------------------------------------

void tint(int x0, int y0, int x1, int y1, Rgb c, float f) {
  tintRect(backBuffer, x0, y0, x1, y1, c.r, c.g, c.b, f);
}

void outline(int x0, int y0, int x1, int y1, Rgb c, float alpha) {
  drawRectOutline(backBuffer, x0, y0, x1, y1, c.r, c.g, c.b, alpha);
}

void drawButton(int x0, int x1, const char* label, bool hover, bool pressed) {
  tint(x0, kButtonY0, x1, kButtonY1, pressed ? kButtonPressed : (hover ? kButtonHover : kButton),
       0.95f);
  outline(x0, kButtonY0, x1, kButtonY1, hover || pressed ? kBrightGold : kGold, 1.0f);
  drawText(x0, kButtonY0, x1, kButtonY1, kCentre, kMedium, kWhite, label);
}

bool panelActive(const Game& g, int player) {
  return player == g.currentPlayer && g.state != FrameOver;
}

// The panel's box: its tint, frame and the active player's marker.
void drawPlayerPanelBox(const Game& g, int player, int x0) {
  if (panelActive(g, player)) {
    tint(x0, 10, x0 + 350, 90, {40, 84, 60}, 0.85f);
    outline(x0, 10, x0 + 350, 90, kBrightGold, 1.0f);
    fillDisc(backBuffer, static_cast<float>(x0 + 16), 24.0f, 5.0f, 244, 244, 236, 1.0f);
  } else {
    tint(x0, 10, x0 + 350, 90, {20, 28, 36}, 0.6f);
    outline(x0, 10, x0 + 350, 90, {90, 98, 110}, 0.7f);
  }
}

// What the panel writes in its box, all of it left of x0 + 340.
void drawPlayerPanelText(const Game& g, int player, int x0) {
  const bool active = panelActive(g, player);
  drawText(x0 + 30, 12, x0 + 330, 36, kLeft, kMedium, active ? kCream : 0xC8D0D8u,
           playerDisplayName(g, player).text);
  char line[48];
  std::snprintf(line, sizeof line, "%d", static_cast<int>(g.score[player]));
  drawText(x0 + 16, 38, x0 + 166, 88, kLeft, kScore, kWhite, line);
  std::snprintf(line, sizeof line, "FRAMES WON  %d", static_cast<int>(g.framesWon[player]));
  drawText(x0 + 170, 40, x0 + 338, 60, kRight, kSmall, kLightGrey, line);
  std::snprintf(line, sizeof line, "BEST BREAK  %d", static_cast<int>(g.bestBreak[player]));
  drawText(x0 + 170, 62, x0 + 338, 82, kRight, kSmall, kLightGrey, line);
}

constexpr int kPanelX[2] = {30, 720};

// The band kept: its pixels and what they were made from.
struct KeptBand {
  bool valid = false;
  bool active[2] = {false, false};
  uint32_t generation = 0;
  uint32_t pixels[kHudBandRows * kTableW];
};
KeptBand keptBand;

bool keptBandFits(const Game& g) {
  return keptBand.valid && keptBand.generation == tableBackgroundGeneration &&
         keptBand.active[0] == panelActive(g, 0) && keptBand.active[1] == panelActive(g, 1);
}

// The balls on by the rule itself: one red stands for the reds, and a run
// past the black (the frame's end after the black) shows the black.
void drawBallOnRow(const Game& g, bool labels) {
  const BallsOn on = ballsOn(g.redsLeft, g.colourOn, g.colourIndex);
  const bool reds = on.first == 1 && on.count > 1;
  const int n = reds ? 1 : on.count;
  int first = on.first;
  // A colour index below the yellow's cannot come from play; show the yellow.
  if (!reds) {
    first = first < kFirstColour ? kFirstColour : (first > kBlackBall ? kBlackBall : first);
  }
  for (int k = 0; k < n; ++k) {
    const Rgb& c = kBallColours[first + k];
    const float x = static_cast<float>(562 - 12 * n + 24 * k);
    drawShadedBall(backBuffer, x, 80.0f, 8.0f, c.r, c.g, c.b, 1.0f);
    if (labels) drawBallLabel(backBuffer, first + k, x, 80.0f);
  }
}

// "BALL ON  RED", "BALL ON  ANY COLOUR", "BALL ON  PINK": the row's balls
// named, for the labels.
void drawBallOnWords(const Game& g) {
  const char* on = ballOnWords(g.redsLeft, g.colourOn, g.colourIndex);
  char line[48];
  std::snprintf(line, sizeof line, "BALL ON  %s%s", std::strcmp(on, "colour") == 0 ? "ANY " : "", on);
  for (char* c = line; *c != '\0'; ++c) {
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
  }
  drawText(400, 52, 700, 68, kCentre, kSmall, kLightGrey, line);
}

struct MessageLine {
  char text[kMessageSize + 80];  // the message, "  (", the words, ")"
};

// The message line with the balls named: a foul's message, while it is
// the last shot's, gets the balls that shot hit and potted after it.
MessageLine messageInWords(const Game& g) {
  MessageLine m;
  std::snprintf(m.text, sizeof m.text, "%s", g.message);
  const bool lastShots = g.state == Aiming || g.state == BallInHand;
  if (!g.messageIsFoul || !lastShots || std::strncmp(g.message, "FOUL", 4) != 0) return m;
  char words[64];
  shotBallsInWords(g.shot, words, sizeof words);
  if (words[0] == '\0') return m;
  std::snprintf(m.text, sizeof m.text, "%s  (%s)", g.message, words);
  return m;
}

// The bar filled to power (0..1; clamped).
void drawPowerBar(float power) {
  drawText(100, 679, 160, 699, kLeft, kSmall, kLightGrey, "POWER");
  tint(165, 683, 565, 699, {10, 12, 16}, 0.9f);
  const float p = clampf(power, 0.0f, 1.0f);
  int w = static_cast<int>(p * static_cast<float>(kPowerFillColumns));
  for (int k = 0; k < w; ++k) {
    float f = static_cast<float>(2 * k) / 396.0f;
    float toFull = f < 1.0f ? f : 1.0f;
    int r = static_cast<int>(40.0f + 215.0f * toFull);
    int g = 210;
    if (!(f < 1.0f)) {
      float over = f - 1.0f;
      g = static_cast<int>(210.0f - 140.0f * (over < 1.0f ? over : 1.0f));
    }
    uint32_t colour = pack(r, g, 50);
    for (int y = 685; y <= 696; ++y) backBuffer[y * kTableW + kPowerFillX + k] = colour;
  }
  noteDrawn(backBuffer, kPowerFillX, 685, kPowerFillX + w, 697);
  outline(165, 683, 565, 699, kGold, 0.8f);
}

// The human's charge while charging; else, while the human is to act, the
// power set in steps (none set, the bar as before); else the computer's bar.
float shownPower(const Game& g, const View& v) {
  if (v.charging) return v.power;
  if (v.humanToAct && v.powerSteps > 0) {
    return static_cast<float>(v.powerSteps) / static_cast<float>(kPowerSteps);
  }
  return g.computerPower;
}

void drawGuideWidget(const View& v) {
  drawText(600, 679, 680, 699, kLeft, kSmall, kLightGrey, "GUIDE");
  const char* mode = v.guideMode == 0 ? "OFF" : (v.guideMode == 1 ? "LINE" : "FULL");
  drawText(650, 679, 770, 699, kLeft, kSmall, kCream, mode);
}

void drawSpinWidget(const Game& g) {
  const float cx = static_cast<float>(kSpinWidgetX);
  const float cy = static_cast<float>(kSpinWidgetY);
  drawText(900, 679, 960, 699, kRight, kSmall, kLightGrey, "SPIN");
  fillDisc(backBuffer, cx, cy, 29.0f, kGold.r, kGold.g, kGold.b, 1.0f);
  drawShadedBall(backBuffer, cx, cy, kSpinWidgetRadius, 240, 240, 232, 1.0f);
  drawDottedLine(backBuffer, 977.0f, cy, 1.0f, 0.0f, 46.0f, 0.0f, 0.0f, 120, 120, 120, 0.35f);
  drawDottedLine(backBuffer, cx, 667.0f, 0.0f, 1.0f, 46.0f, 0.0f, 0.0f, 120, 120, 120, 0.35f);
  fillDisc(backBuffer, cx + kSpinWidgetRadius * 0.88f * g.spinSide,
           cy - kSpinWidgetRadius * 0.88f * g.spinTop, 3.6f, 210, 20, 20, 1.0f);
}

// Menu row i (0..3), the rectangle menuRowAt hit-tests.
void menuRowRect(int i, int* x0, int* y0, int* x1, int* y1) {
  *x0 = kMenuLeft;
  *y0 = kMenuFirstTop + kMenuRowPitch * i;
  *x1 = kMenuRight + 1;
  *y1 = kMenuFirstTop + kMenuRowHeight + kMenuRowPitch * i;
}

// The panels over a dimmed frame: the rectangles tinted, and the reach of
// everything the FRAME OVER panel draws (its text shadows one column past
// its right edge).
struct Rect {
  int x0, y0, x1, y1;
};
constexpr Rect kFrameOverPanel = {200, 250, 900, 480};
constexpr Rect kFrameOverReach = {200, 250, 901, 480};
constexpr Rect kHelpPanel = {90, 120, 1010, 640};
static_assert(kFrameOverReach.x0 >= kHelpPanel.x0 && kFrameOverReach.x1 <= kHelpPanel.x1 &&
              kFrameOverReach.y0 >= kHelpPanel.y0 && kFrameOverReach.y1 <= kHelpPanel.y1);

// A chain over the rectangle (x0, y0)-(x1, y1) outside the hole within it.
void tintAround(int x0, int y0, int x1, int y1, Rect hole, const Tint* chain, int n) {
  tintRectChain(backBuffer, x0, y0, x1, hole.y0, chain, n);
  tintRectChain(backBuffer, x0, hole.y1, x1, y1, chain, n);
  tintRectChain(backBuffer, x0, hole.y0, hole.x0, hole.y1, chain, n);
  tintRectChain(backBuffer, hole.x1, hole.y0, x1, hole.y1, chain, n);
}

// What the FRAME OVER panel draws over its tint; all of it within
// kFrameOverReach.
void frameOverPanelDraws(const Game& g) {
  const Rect& p = kFrameOverPanel;
  outline(p.x0, p.y0, p.x1, p.y1, kBrightGold, 1.0f);
  drawText(200, 262, 900, 322, kCentre, kHeading, kCream, "FRAME OVER");
  drawText(200, 330, 900, 366, kCentre, kMedium, kWhite, g.message);
  // Two names, each up to 24 bytes, and two scores fit easily.
  char line[96];
  const PlayerName name0 = playerDisplayName(g, 0);
  const PlayerName name1 = playerDisplayName(g, 1);
  std::snprintf(line, sizeof line, "%s %d   -   %d %s", name0.text, static_cast<int>(g.score[0]),
                static_cast<int>(g.score[1]), name1.text);
  drawText(200, 370, 900, 400, kCentre, kMedium, 0xD0DCD4u, line);
  drawText(200, 420, 900, 446, kCentre, kSmall, kLightGrey, "ENTER  next frame        M  main menu");
}

void helpPanelDraws() {
  const Rect& p = kHelpPanel;
  outline(p.x0, p.y0, p.x1, p.y1, kBrightGold, 1.0f);
  drawText(90, 130, 1010, 174, kCentre, kHeading, kCream, "HOW TO PLAY");
  for (int k = 0; k < kHelpLines; ++k)
    drawText(120, 190 + 28 * k, 980, 214 + 28 * k, kLeft, kMedium, 0xE6E6DCu, kHelpText[k]);
  drawText(120, 554, 980, 578, kLeft, kMedium, kLightGrey, kHelpText[kHelpLines]);
  drawText(90, 600, 1010, 628, kCentre, kSmall, kLightGrey, "Press H or Esc to close");
}

}  // namespace

void drawMainMenu(const View& v) {
  tintRect(backBuffer, 0, 0, kTableW, kTableH, kMenuDim.r, kMenuDim.g, kMenuDim.b, kMenuDimFactor);
  drawMainMenuItems(v);
}

void drawMainMenuItems(const View& v) {
  drawText(0, 110, 1100, 200, kCentre, kTitle, kCream, "FELTWICK");
  drawText(0, 196, 1100, 226, kCentre, kMedium, kLightGrey,
           "Full-size table  |  15 reds + 6 colours  |  spin physics  |  official scoring and fouls");
  for (int i = 0; i < 4; ++i) {
    const bool hovered = i == v.menuHover;
    int x0, y0, x1, y1;
    menuRowRect(i, &x0, &y0, &x1, &y1);
    tint(x0, y0, x1, y1, hovered ? Rgb{50, 100, 70} : Rgb{22, 48, 38}, 0.92f);
    outline(x0, y0, x1, y1, hovered ? Rgb{255, 220, 110} : kGold, 1.0f);
    drawText(x0, y0 + 8, x1, y1 - 8, kCentre, kMedium,
             hovered ? kWhite : 0xE6E6DCu, kMenuLabels[i]);
  }
  for (int k = 0; k < 3; ++k)
    drawText(0, 548 + 24 * k, 1100, 570 + 24 * k, kCentre, kSmall, kLightGrey, kMenuInfo[k]);
  drawText(0, 672, 1100, 698, kCentre, kMedium, kCreditsGold, kCredits);
}

bool copyKeptHudBand(const Game& g) {
  if (!keptBandFits(g)) return false;
  // A band is kept only by a frame whose band rows came from the table
  // background, so rows last put back from the band had this very band.
  restoreRows(keptBand.pixels, 0, 0, kHudBandRows);
  return true;
}

void drawHudWithBand(const Game& g, const View& v, bool bandInPlace, bool bandClear) {
  if (!bandInPlace) {
    tintRect(backBuffer, 0, 0, kTableW, 100, 8, 10, 14, 0.82f);
    tint(0, 100, kTableW, 101, kGold, 0.6f);
    // The two boxes before either panel's text: the text of the left one
    // ends far left of the right box, so the order leaves the same pixels.
    drawPlayerPanelBox(g, 0, kPanelX[0]);
    drawPlayerPanelBox(g, 1, kPanelX[1]);
    if (bandClear) {
      std::memcpy(keptBand.pixels, backBuffer, sizeof keptBand.pixels);
      keptBand.active[0] = panelActive(g, 0);
      keptBand.active[1] = panelActive(g, 1);
      keptBand.generation = tableBackgroundGeneration;
      keptBand.valid = true;
    }
  }
  drawPlayerPanelText(g, 0, kPanelX[0]);
  drawPlayerPanelText(g, 1, kPanelX[1]);

  char line[48];
  std::snprintf(line, sizeof line, "REDS LEFT  %d", static_cast<int>(g.redsLeft));
  drawText(400, 8, 700, 26, kCentre, kSmall, 0xE8A0A0u, line);
  std::snprintf(line, sizeof line, "BREAK  %d", static_cast<int>(g.currentBreak));
  drawText(400, 24, 700, 50, kCentre, kMedium, kWhite, line);
  const bool labels = v.ballLabels != 0;
  if (labels) {
    drawBallOnWords(g);
  } else {
    drawText(400, 52, 700, 68, kCentre, kSmall, kLightGrey, "BALL ON");
  }
  drawBallOnRow(g, labels);

  drawText(100, 648, 1000, 676, kCentre, kMedium, g.messageIsFoul ? 0xFF8C80u : 0xF2F2E8u,
           labels ? messageInWords(g).text : g.message);

  drawPowerBar(shownPower(g, v));
  drawGuideWidget(v);
  drawSpinWidget(g);

  drawText(50, 701, 1050, 719, kCentre, kSmall, 0x8C98A2u, kFooter);
  drawText(50, 720, 1050, 738, kCentre, kSmall, kCreditsGold, kCredits);
}

void drawOverlayPanels(const Game& g, bool frameOver, bool help) {
  const Tint frameOverDim = {0, 0, 0, 0.6f}, helpDim = {0, 0, 0, 0.72f};
  const Tint frameOverPanel = {kFrameOverPanelColour.r, kFrameOverPanelColour.g,
                               kFrameOverPanelColour.b, 0.95f};
  const Tint helpPanel = {kHelpPanelColour.r, kHelpPanelColour.g, kHelpPanelColour.b, 0.97f};
  if (frameOver && help) {
    // Between the two dims only the FRAME OVER panel and its text are
    // drawn, all inside its reach; everywhere else the four tints collapse
    // into one pass, and inside the reach into one before and one after.
    const Tint outside[2] = {frameOverDim, helpDim};
    const Tint ring[3] = {frameOverDim, helpDim, helpPanel};
    const Tint panel[2] = {frameOverDim, frameOverPanel};
    const Tint over[2] = {helpDim, helpPanel};
    tintAround(0, 0, kTableW, kTableH, kHelpPanel, outside, 2);
    tintAround(kHelpPanel.x0, kHelpPanel.y0, kHelpPanel.x1, kHelpPanel.y1, kFrameOverReach, ring, 3);
    tintAround(kFrameOverReach.x0, kFrameOverReach.y0, kFrameOverReach.x1, kFrameOverReach.y1,
               kFrameOverPanel, &frameOverDim, 1);
    tintRectChain(backBuffer, kFrameOverPanel.x0, kFrameOverPanel.y0, kFrameOverPanel.x1,
                  kFrameOverPanel.y1, panel, 2);
    frameOverPanelDraws(g);
    tintRectChain(backBuffer, kFrameOverReach.x0, kFrameOverReach.y0, kFrameOverReach.x1,
                  kFrameOverReach.y1, over, 2);
    helpPanelDraws();
    return;
  }
  if (frameOver) {
    const Tint panel[2] = {frameOverDim, frameOverPanel};
    tintAround(0, 0, kTableW, kTableH, kFrameOverPanel, &frameOverDim, 1);
    tintRectChain(backBuffer, kFrameOverPanel.x0, kFrameOverPanel.y0, kFrameOverPanel.x1,
                  kFrameOverPanel.y1, panel, 2);
    frameOverPanelDraws(g);
  }
  if (help) {
    const Tint panel[2] = {helpDim, helpPanel};
    tintAround(0, 0, kTableW, kTableH, kHelpPanel, &helpDim, 1);
    tintRectChain(backBuffer, kHelpPanel.x0, kHelpPanel.y0, kHelpPanel.x1, kHelpPanel.y1, panel,
                  2);
    helpPanelDraws();
  }
}

int questionButtonAt(int x, int y) {
  if (y < kButtonY0 || y >= kButtonY1) return kNoButton;
  if (x >= kYesX0 && x < kYesX1) return kYesButton;
  if (x >= kNoX0 && x < kNoX1) return kNoAnswerButton;
  return kNoButton;
}

// The question as the game draws it, in the colours of the FRAME OVER panel.
void drawQuestionPanel(const char* title, const char* text, int hover, int pressed) {
  tintRect(backBuffer, 0, 0, kTableW, kTableH, 0, 0, 0, 0.45f);
  tint(kPanelX0, kPanelY0, kPanelX1, kPanelY1, kQuestionPanel, 0.96f);
  tint(kPanelX0 + 1, kPanelY0 + 1, kPanelX1 - 1, kCaptionY1, {6, 18, 14}, 0.8f);
  outline(kPanelX0, kPanelY0, kPanelX1, kPanelY1, kBrightGold, 1.0f);
  tint(kPanelX0 + 1, kCaptionY1, kPanelX1 - 1, kCaptionY1 + 1, kGold, 0.7f);
  drawText(kPanelX0 + 14, kPanelY0 + 4, kPanelX1 - 14, kCaptionY1 - 2, kLeft, kSmall, kLightGrey,
           title);

  // The question mark of a platform's own question box, in the game's gold.
  fillDisc(backBuffer, 300.0f, 358.0f, 22.0f, kBrightGold.r, kBrightGold.g, kBrightGold.b, 1.0f);
  drawText(278, 334, 323, 382, kCentre, kHeading, kIconMark, "?");
  drawText(340, 336, kPanelX1 - 16, 380, kLeft, kMedium, kWhite, text);

  drawText(kPanelX0 + 16, kButtonY0, kYesX0 - 12, kButtonY1, kLeft, kSmall, kLightGrey,
           "Y / Enter: Yes     N / Esc: No");
  drawButton(kYesX0, kYesX1, "Yes", hover == kYesButton, pressed == kYesButton);
  drawButton(kNoX0, kNoX1, "No", hover == kNoAnswerButton, pressed == kNoAnswerButton);
}

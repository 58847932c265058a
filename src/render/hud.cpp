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

constexpr TextAlign kLeft = TextAlign::Left, kCentre = TextAlign::Centre, kRight = TextAlign::Right;
constexpr TextFont kSmall = TextFont::Small, kMedium = TextFont::Medium, kHeading = TextFont::Heading,
               kTitle = TextFont::Title, kScore = TextFont::Score;

constexpr Rgb kCreditsGold = {217, 180, 90};
constexpr Rgb kGold = {196, 154, 62};

constexpr const char* kCredits = "Feltwick  -  every pixel and every sound made by the program";

// Arrays of characters rather than of pointers: read-only data, with
// nothing for the loader to fill in.
constexpr char kMenuLabels[kMenuRows][40] = {
    "1   Play vs Computer  -  Easy",
    "2   Play vs Computer  -  Medium",
    "3   Play vs Computer  -  Hard",
    "4   Two Players  (same computer)",
    "5   Practice  (arrange, retry, replay)",
};
// The lines below the rows go under the table's frame: the rows reach down
// to the bottom pockets, and small text over a pocket or a rail's sights
// reads badly.
constexpr int kMenuInfoTop = 648;
constexpr int kMenuInfoPitch = 20;

constexpr char kMenuInfo[3][144] = {
    "Aim with the mouse. Hold the left button (or Space) to charge power and release to shoot. "
    "Drag the spin ball for top / back / side spin.",
    "Pot a red, then a colour, repeat. After the last red, pot the colours in order: yellow, "
    "green, brown, blue, pink, black.",
    "Fouls give the opponent at least 4 points. Press H in game for the full help.   Esc - quit",
};
// The same lines for fingers; the rules' line is the same.
constexpr char kMenuInfoTouch[3][144] = {
    "Drag on the table to turn the cue, or tap a ball to aim at it. Slide along Power and let go "
    "to shoot. Drag the spin ball for spin.",
    "Pot a red, then a colour, repeat. After the last red, pot the colours in order: yellow, "
    "green, brown, blue, pink, black.",
    "Fouls give the opponent at least 4 points. Tap Help in game for the full help.",
};

// Thirteen lines of the help panel (6, 9 and 12 empty) and the note below.
constexpr int kHelpLines = 13;
constexpr char kHelpText[kHelpLines + 1][128] = {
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

// What the mouse and key lines say for fingers.
constexpr const char* kFooterTouch =
    "Drag: turn the cue  |  Tap a ball: aim at it  |  Slide Power, let go: shoot  |  Fine aim: "
    "slower  |  Drag spin ball";
constexpr int kHelpControlLine = 10;  // the first of the two lines of controls
constexpr char kHelpControlsTouch[2][128] = {
    "Drag on the table: turn the cue (Fine aim: slower).   Tap a ball: aim at it.   Arrows: nudge.",
    "Slide along Power, let go to shoot; slide off it to cancel.   Tap in the D: place the cue ball.",
};
constexpr const char* kHelpClose = "Press H or Esc to close";
constexpr const char* kHelpCloseTouch = "Tap the table or Help to close";
constexpr const char* kFrameOverKeys = "ENTER  next frame        M  main menu";
constexpr const char* kFrameOverKeysTouch = "Tap  Next frame  or  Menu";
constexpr const char* kQuestionKeys = "Y / Enter: Yes     N / Esc: No";
constexpr const char* kQuestionKeysTouch = "Tap Yes or No";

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
// For a finger, bigger buttons in the same row.
constexpr int kTouchButtonY0 = 402, kTouchButtonY1 = 460;
constexpr int kTouchYesX0 = 520, kTouchYesX1 = 670;
constexpr int kTouchNoX0 = 684, kTouchNoX1 = 834;
constexpr Rgb kQuestionPanel = kFrameOverPanelColour;
constexpr Rgb kButton = {30, 70, 52};
constexpr Rgb kButtonHover = {48, 102, 76};
constexpr Rgb kButtonPressed = {18, 46, 34};
constexpr Rgb kIconMark = {14, 36, 28};

// ---- Local functions ----------------------------------------------------------


void drawButton(Canvas& c, int x0, int x1, const char* label, bool hover, bool pressed, bool touch) {
  const int y0 = touch ? kTouchButtonY0 : kButtonY0;
  const int y1 = touch ? kTouchButtonY1 : kButtonY1;
  tintRect(c, x0, y0, x1, y1, pressed ? kButtonPressed : (hover ? kButtonHover : kButton), 0.95f);
  drawRectOutline(c, x0, y0, x1, y1, hover || pressed ? kBrightGold : kGold, 1.0f);
  drawText(c, x0, y0, x1, y1, kCentre, kMedium, kWhite, label);
}

bool panelActive(const Game& g, int player) {
  return player == g.currentPlayer && g.state != FrameOver;
}

// The panel's box: its tint, frame and the active player's marker.
void drawPlayerPanelBox(Canvas& c, const Game& g, int player, int x0) {
  if (panelActive(g, player)) {
    tintRect(c, x0, 10, x0 + 350, 90, {40, 84, 60}, 0.85f);
    drawRectOutline(c, x0, 10, x0 + 350, 90, kBrightGold, 1.0f);
    fillDisc(c, static_cast<float>(x0 + 16), 24.0f, 5.0f, {244, 244, 236}, 1.0f);
  } else {
    tintRect(c, x0, 10, x0 + 350, 90, {20, 28, 36}, 0.6f);
    drawRectOutline(c, x0, 10, x0 + 350, 90, {90, 98, 110}, 0.7f);
  }
}

// What the panel writes in its box, all of it left of x0 + 340.
void drawPlayerPanelText(Canvas& c, const Game& g, int player, int x0) {
  const bool active = panelActive(g, player);
  drawText(c, x0 + 30, 12, x0 + 330, 36, kLeft, kMedium, active ? kCream : Rgb{200, 208, 216},
           playerDisplayName(g, player).text);
  char line[48];
  std::snprintf(line, sizeof line, "%d", static_cast<int>(g.score[player]));
  drawText(c, x0 + 16, 38, x0 + 166, 88, kLeft, kScore, kWhite, line);
  std::snprintf(line, sizeof line, "FRAMES WON  %d", static_cast<int>(g.framesWon[player]));
  drawText(c, x0 + 170, 40, x0 + 338, 60, kRight, kSmall, kLightGrey, line);
  std::snprintf(line, sizeof line, "BEST BREAK  %d", static_cast<int>(g.bestBreak[player]));
  drawText(c, x0 + 170, 62, x0 + 338, 82, kRight, kSmall, kLightGrey, line);
}

constexpr int kPanelX[2] = {30, 720};

// Whether the band c keeps was drawn over c's backgrounds as they are, for
// the active panel of g.
bool keptBandFits(const Canvas& c, const Game& g) {
  const HudBand& band = c.band;
  return band.valid && band.from == c.backgrounds && band.generation == c.backgrounds->generation &&
         band.active[0] == panelActive(g, 0) && band.active[1] == panelActive(g, 1);
}

// The balls on by the rule itself: one red stands for the reds, and a run
// past the black (the frame's end after the black) shows the black.
void drawBallOnRow(Canvas& c, const Game& g, bool labels) {
  const BallsOn on = ballsOn(g.redsLeft, g.colourOn, g.colourIndex);
  const bool reds = on.first == 1 && on.count > 1;
  const int n = reds ? 1 : on.count;
  int first = on.first;
  // A colour index below the yellow's cannot come from play; show the yellow.
  if (!reds) {
    first = first < kFirstColour ? kFirstColour : (first > kBlackBall ? kBlackBall : first);
  }
  for (int k = 0; k < n; ++k) {
    const float x = static_cast<float>(562 - 12 * n + 24 * k);
    drawShadedBall(c, x, 80.0f, 8.0f, kBallColours[first + k], 1.0f);
    if (labels) drawBallLabel(c, first + k, x, 80.0f);
  }
}

// "BALL ON  RED", "BALL ON  ANY COLOUR", "BALL ON  PINK": the row's balls
// named, for the labels.
void drawBallOnWords(Canvas& c, const Game& g) {
  const char* on = ballOnWords(g.redsLeft, g.colourOn, g.colourIndex);
  char line[48];
  std::snprintf(line, sizeof line, "BALL ON  %s%s", std::strcmp(on, "colour") == 0 ? "ANY " : "", on);
  for (char* ch = line; *ch != '\0'; ++ch) {
    if (*ch >= 'a' && *ch <= 'z') *ch = static_cast<char>(*ch - 'a' + 'A');
  }
  drawText(c, 400, 52, 700, 68, kCentre, kSmall, kLightGrey, line);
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
void drawPowerBar(Canvas& c, float power) {
  drawText(c, 100, 679, 160, 699, kLeft, kSmall, kLightGrey, "POWER");
  tintRect(c, 165, 683, 565, 699, {10, 12, 16}, 0.9f);
  const float p = clampf(power, 0.0f, 1.0f);
  int w = static_cast<int>(p * static_cast<float>(kPowerFillColumns));
  uint32_t fill[kPowerFillColumns];
  for (int k = 0; k < w; ++k) {
    float f = static_cast<float>(2 * k) / 396.0f;
    float toFull = f < 1.0f ? f : 1.0f;
    int r = static_cast<int>(40.0f + 215.0f * toFull);
    int g = 210;
    if (!(f < 1.0f)) {
      float over = f - 1.0f;
      g = static_cast<int>(210.0f - 140.0f * (over < 1.0f ? over : 1.0f));
    }
    fill[k] = pack(r, g, 50);
  }
  paintRows(c, kPowerFillX, 685, 697, fill, w);
  drawRectOutline(c, 165, 683, 565, 699, kGold, 0.8f);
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

void drawGuideWidget(Canvas& c, const View& v) {
  drawText(c, 600, 679, 680, 699, kLeft, kSmall, kLightGrey, "GUIDE");
  const char* mode = v.guideMode == 0 ? "OFF" : (v.guideMode == 1 ? "LINE" : "FULL");
  drawText(c, 650, 679, 770, 699, kLeft, kSmall, kCream, mode);
}

void drawSpinWidget(Canvas& c, const Game& g) {
  const float cx = static_cast<float>(kSpinWidgetX);
  const float cy = static_cast<float>(kSpinWidgetY);
  drawText(c, 900, 679, 960, 699, kRight, kSmall, kLightGrey, "SPIN");
  constexpr Rgb kCrossHair = {120, 120, 120};
  fillDisc(c, cx, cy, 29.0f, kGold, 1.0f);
  drawShadedBall(c, cx, cy, kSpinWidgetRadius, {240, 240, 232}, 1.0f);
  drawDottedLine(c, 977.0f, cy, 1.0f, 0.0f, 46.0f, {}, kCrossHair, 0.35f);
  drawDottedLine(c, cx, 667.0f, 0.0f, 1.0f, 46.0f, {}, kCrossHair, 0.35f);
  fillDisc(c, cx + kSpinWidgetRadius * 0.88f * g.spinSide,
           cy - kSpinWidgetRadius * 0.88f * g.spinTop, 3.6f, {210, 20, 20}, 1.0f);
}

// Menu row i (0..kMenuRows-1), the rectangle menuRowAt hit-tests.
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
void tintAround(Canvas& c, int x0, int y0, int x1, int y1, Rect hole, const Tint* chain, int n) {
  tintRectChain(c, x0, y0, x1, hole.y0, chain, n);
  tintRectChain(c, x0, hole.y1, x1, y1, chain, n);
  tintRectChain(c, x0, hole.y0, hole.x0, hole.y1, chain, n);
  tintRectChain(c, hole.x1, hole.y0, x1, hole.y1, chain, n);
}

// What the FRAME OVER panel draws over its tint; all of it within
// kFrameOverReach.
void frameOverPanelDraws(Canvas& c, const Game& g, bool touch) {
  const Rect& p = kFrameOverPanel;
  drawRectOutline(c, p.x0, p.y0, p.x1, p.y1, kBrightGold, 1.0f);
  drawText(c, 200, 262, 900, 322, kCentre, kHeading, kCream, "FRAME OVER");
  drawText(c, 200, 330, 900, 366, kCentre, kMedium, kWhite, g.message);
  // Two names, each up to 24 bytes, and two scores fit easily.
  char line[96];
  const PlayerName name0 = playerDisplayName(g, 0);
  const PlayerName name1 = playerDisplayName(g, 1);
  std::snprintf(line, sizeof line, "%s %d   -   %d %s", name0.text, static_cast<int>(g.score[0]),
                static_cast<int>(g.score[1]), name1.text);
  drawText(c, 200, 370, 900, 400, kCentre, kMedium, Rgb{208, 220, 212}, line);
  drawText(c, 200, 420, 900, 446, kCentre, kSmall, kLightGrey, touch ? kFrameOverKeysTouch : kFrameOverKeys);
}

void helpPanelDraws(Canvas& c, HelpPanel help, bool touch) {
  const Rect& p = kHelpPanel;
  drawRectOutline(c, p.x0, p.y0, p.x1, p.y1, kBrightGold, 1.0f);
  if (help == HelpPanel::Keys) {
    drawHelpKeysPage(c);
    return;
  }
  drawText(c, 90, 130, 1010, 174, kCentre, kHeading, kCream, "HOW TO PLAY");
  for (int k = 0; k < kHelpLines; ++k) {
    const bool controls = touch && k >= kHelpControlLine && k < kHelpControlLine + 2;
    drawText(c, 120, 190 + 28 * k, 980, 214 + 28 * k, kLeft, kMedium, kHelpLine,
             controls ? kHelpControlsTouch[k - kHelpControlLine] : kHelpText[k]);
  }
  drawText(c, 120, 554, 980, 578, kLeft, kMedium, kLightGrey, kHelpText[kHelpLines]);
  drawText(c, 90, 600, 1010, 628, kCentre, kSmall, kLightGrey, touch ? kHelpCloseTouch : kHelpClose);
  if (help == HelpPanel::HowToPlayPractice) drawHelpPageHint(c);
}

}  // namespace

void drawMainMenu(Canvas& c, const View& v) {
  tintRect(c, 0, 0, kTableW, kTableH, kMenuDim, kMenuDimFactor);
  drawMainMenuItems(c, v);
}

void drawMainMenuItems(Canvas& c, const View& v) {
  drawText(c, 0, 110, 1100, 200, kCentre, kTitle, kCream, "FELTWICK");
  drawText(c, 0, 196, 1100, 226, kCentre, kMedium, kLightGrey,
           "Full-size table  |  15 reds + 6 colours  |  spin physics  |  official scoring and fouls");
  for (int i = 0; i < kMenuRows; ++i) {
    const bool hovered = i == v.menuHover;
    int x0, y0, x1, y1;
    menuRowRect(i, &x0, &y0, &x1, &y1);
    tintRect(c, x0, y0, x1, y1, hovered ? Rgb{50, 100, 70} : Rgb{22, 48, 38}, 0.92f);
    drawRectOutline(c, x0, y0, x1, y1, hovered ? Rgb{255, 220, 110} : kGold, 1.0f);
    drawText(c, x0, y0 + 8, x1, y1 - 8, kCentre, kMedium,
             hovered ? kWhite : Rgb{230, 230, 220}, kMenuLabels[i]);
  }
  for (int k = 0; k < 3; ++k)
    drawText(c, 0, kMenuInfoTop + kMenuInfoPitch * k, 1100, kMenuInfoTop + kMenuInfoPitch * (k + 1),
             kCentre, kSmall, kLightGrey, v.touch ? kMenuInfoTouch[k] : kMenuInfo[k]);
  drawText(c, 0, 710, 1100, 736, kCentre, kMedium, kCreditsGold, kCredits);
}

bool copyKeptHudBand(Canvas& c, const Game& g) {
  if (!keptBandFits(c, g)) return false;
  // A band is kept only by a frame whose band rows came from the table
  // background, so rows last put back from the band had this very band.
  restoreRows(c, c.band.pixels, 0, 0, kHudBandRows);
  return true;
}

void drawHudWithBand(Canvas& c, const Game& g, const View& v, bool bandInPlace, bool bandClear) {
  if (!bandInPlace) {
    tintRect(c, 0, 0, kTableW, 100, {8, 10, 14}, 0.82f);
    tintRect(c, 0, 100, kTableW, 101, kGold, 0.6f);
    // The two boxes before either panel's text: the text of the left one
    // ends far left of the right box, so the order leaves the same pixels.
    drawPlayerPanelBox(c, g, 0, kPanelX[0]);
    drawPlayerPanelBox(c, g, 1, kPanelX[1]);
    if (bandClear) {
      HudBand& band = c.band;
      std::memcpy(band.pixels, c.pixels, sizeof band.pixels);
      band.active[0] = panelActive(g, 0);
      band.active[1] = panelActive(g, 1);
      band.from = c.backgrounds;
      band.generation = c.backgrounds->generation;
      band.valid = true;
    }
  }
  drawPlayerPanelText(c, g, 0, kPanelX[0]);
  drawPlayerPanelText(c, g, 1, kPanelX[1]);

  char line[48];
  std::snprintf(line, sizeof line, "REDS LEFT  %d", static_cast<int>(g.redsLeft));
  drawText(c, 400, 8, 700, 26, kCentre, kSmall, Rgb{232, 160, 160}, line);
  std::snprintf(line, sizeof line, "BREAK  %d", static_cast<int>(g.currentBreak));
  drawText(c, 400, 24, 700, 50, kCentre, kMedium, kWhite, line);
  const bool labels = v.ballLabels != 0;
  if (labels) {
    drawBallOnWords(c, g);
  } else {
    drawText(c, 400, 52, 700, 68, kCentre, kSmall, kLightGrey, "BALL ON");
  }
  drawBallOnRow(c, g, labels);

  drawText(c, 100, 648, 1000, 676, kCentre, kMedium,
           g.messageIsFoul ? Rgb{255, 140, 128} : Rgb{242, 242, 232},
           labels ? messageInWords(g).text : g.message);

  drawPowerBar(c, shownPower(g, v));
  drawGuideWidget(c, v);
  drawSpinWidget(c, g);

  drawText(c, 50, 701, 1050, 719, kCentre, kSmall, Rgb{140, 152, 162}, v.touch ? kFooterTouch : kFooter);
  drawText(c, 50, 720, 1050, 738, kCentre, kSmall, kCreditsGold, kCredits);
}

void drawOverlayPanels(Canvas& c, const Game& g, bool frameOver, HelpPanel help, bool touch) {
  const Tint frameOverDim = {{0, 0, 0}, 0.6f}, helpDim = {{0, 0, 0}, 0.72f};
  const Tint frameOverPanel = {kFrameOverPanelColour, 0.95f};
  const Tint helpPanel = {kHelpPanelColour, 0.97f};
  if (frameOver && help != HelpPanel::None) {
    // Between the two dims only the FRAME OVER panel and its text are
    // drawn, all inside its reach; everywhere else the four tints collapse
    // into one pass, and inside the reach into one before and one after.
    const Tint outside[2] = {frameOverDim, helpDim};
    const Tint ring[3] = {frameOverDim, helpDim, helpPanel};
    const Tint panel[2] = {frameOverDim, frameOverPanel};
    const Tint over[2] = {helpDim, helpPanel};
    tintAround(c, 0, 0, kTableW, kTableH, kHelpPanel, outside, 2);
    tintAround(c, kHelpPanel.x0, kHelpPanel.y0, kHelpPanel.x1, kHelpPanel.y1, kFrameOverReach, ring, 3);
    tintAround(c, kFrameOverReach.x0, kFrameOverReach.y0, kFrameOverReach.x1, kFrameOverReach.y1,
               kFrameOverPanel, &frameOverDim, 1);
    tintRectChain(c, kFrameOverPanel.x0, kFrameOverPanel.y0, kFrameOverPanel.x1,
                  kFrameOverPanel.y1, panel, 2);
    frameOverPanelDraws(c, g, touch);
    tintRectChain(c, kFrameOverReach.x0, kFrameOverReach.y0, kFrameOverReach.x1,
                  kFrameOverReach.y1, over, 2);
    helpPanelDraws(c, help, touch);
    return;
  }
  if (frameOver) {
    const Tint panel[2] = {frameOverDim, frameOverPanel};
    tintAround(c, 0, 0, kTableW, kTableH, kFrameOverPanel, &frameOverDim, 1);
    tintRectChain(c, kFrameOverPanel.x0, kFrameOverPanel.y0, kFrameOverPanel.x1,
                  kFrameOverPanel.y1, panel, 2);
    frameOverPanelDraws(c, g, touch);
  }
  if (help != HelpPanel::None) {
    const Tint panel[2] = {helpDim, helpPanel};
    tintAround(c, 0, 0, kTableW, kTableH, kHelpPanel, &helpDim, 1);
    tintRectChain(c, kHelpPanel.x0, kHelpPanel.y0, kHelpPanel.x1, kHelpPanel.y1, panel,
                  2);
    helpPanelDraws(c, help, touch);
  }
}

int questionButtonAt(int x, int y, bool touch) {
  if (touch) {
    if (y < kTouchButtonY0 || y >= kTouchButtonY1) return kNoButton;
    if (x >= kTouchYesX0 && x < kTouchYesX1) return kYesButton;
    if (x >= kTouchNoX0 && x < kTouchNoX1) return kNoAnswerButton;
    return kNoButton;
  }
  if (y < kButtonY0 || y >= kButtonY1) return kNoButton;
  if (x >= kYesX0 && x < kYesX1) return kYesButton;
  if (x >= kNoX0 && x < kNoX1) return kNoAnswerButton;
  return kNoButton;
}

// The question as the game draws it, in the colours of the FRAME OVER panel.
void drawQuestionPanel(Canvas& c, const char* title, const char* text, int hover, int pressed,
                       bool touch) {
  tintRect(c, 0, 0, kTableW, kTableH, {0, 0, 0}, 0.45f);
  tintRect(c, kPanelX0, kPanelY0, kPanelX1, kPanelY1, kQuestionPanel, 0.96f);
  tintRect(c, kPanelX0 + 1, kPanelY0 + 1, kPanelX1 - 1, kCaptionY1, {6, 18, 14}, 0.8f);
  drawRectOutline(c, kPanelX0, kPanelY0, kPanelX1, kPanelY1, kBrightGold, 1.0f);
  tintRect(c, kPanelX0 + 1, kCaptionY1, kPanelX1 - 1, kCaptionY1 + 1, kGold, 0.7f);
  drawText(c, kPanelX0 + 14, kPanelY0 + 4, kPanelX1 - 14, kCaptionY1 - 2, kLeft, kSmall, kLightGrey,
           title);

  // The question mark of a platform's own question box, in the game's gold.
  fillDisc(c, 300.0f, 358.0f, 22.0f, kBrightGold, 1.0f);
  drawText(c, 278, 334, 323, 382, kCentre, kHeading, kIconMark, "?");
  drawText(c, 340, 336, kPanelX1 - 16, 380, kLeft, kMedium, kWhite, text);

  if (touch) {
    drawText(c, kPanelX0 + 16, kTouchButtonY0, kTouchYesX0 - 12, kTouchButtonY1, kLeft, kSmall, kLightGrey,
             kQuestionKeysTouch);
    drawButton(c, kTouchYesX0, kTouchYesX1, "Yes", hover == kYesButton, pressed == kYesButton, true);
    drawButton(c, kTouchNoX0, kTouchNoX1, "No", hover == kNoAnswerButton, pressed == kNoAnswerButton, true);
    return;
  }
  drawText(c, kPanelX0 + 16, kButtonY0, kYesX0 - 12, kButtonY1, kLeft, kSmall, kLightGrey, kQuestionKeys);
  drawButton(c, kYesX0, kYesX1, "Yes", hover == kYesButton, pressed == kYesButton, false);
  drawButton(c, kNoX0, kNoX1, "No", hover == kNoAnswerButton, pressed == kNoAnswerButton, false);
}

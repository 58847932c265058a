// The Yes/No question as the game draws it: a panel over the dimmed frame,
// in the colours of the FRAME OVER panel, with buttons the mouse can press.
#include "render/render.h"

namespace {

// ---- Constants ------------------------------------------------------------------

enum Font { kSmall = 0, kMedium = 1, kHeading = 2 };

// Panel, caption strip and the two buttons, back-buffer px, half-open.
constexpr int kPanelX0 = 250, kPanelY0 = 270, kPanelX1 = 850, kPanelY1 = 470;
constexpr int kCaptionY1 = 302;
constexpr int kButtonY0 = 412, kButtonY1 = 448;
constexpr int kYesX0 = 610, kYesX1 = 710;
constexpr int kNoX0 = 726, kNoX1 = 826;

constexpr Rgb kPanel = {14, 36, 28};
constexpr Rgb kGold = {196, 154, 62};
constexpr Rgb kBrightGold = {236, 196, 90};
constexpr Rgb kButton = {30, 70, 52};
constexpr Rgb kButtonHover = {48, 102, 76};
constexpr Rgb kButtonPressed = {18, 46, 34};
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kLightGrey = 0xB8C4CC;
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
  drawText(x0, kButtonY0, x1, kButtonY1, 1, kMedium, kWhite, label);
}

}  // namespace

int questionButtonAt(int x, int y) {
  if (y < kButtonY0 || y >= kButtonY1) return kNoButton;
  if (x >= kYesX0 && x < kYesX1) return kYesButton;
  if (x >= kNoX0 && x < kNoX1) return kNoAnswerButton;
  return kNoButton;
}

void drawQuestionPanel(const char* title, const char* text, int hover, int pressed) {
  tintRect(backBuffer, 0, 0, kTableW, kTableH, 0, 0, 0, 0.45f);
  tint(kPanelX0, kPanelY0, kPanelX1, kPanelY1, kPanel, 0.96f);
  tint(kPanelX0 + 1, kPanelY0 + 1, kPanelX1 - 1, kCaptionY1, {6, 18, 14}, 0.8f);
  outline(kPanelX0, kPanelY0, kPanelX1, kPanelY1, kBrightGold, 1.0f);
  tint(kPanelX0 + 1, kCaptionY1, kPanelX1 - 1, kCaptionY1 + 1, kGold, 0.7f);
  drawText(kPanelX0 + 14, kPanelY0 + 4, kPanelX1 - 14, kCaptionY1 - 2, 0, kSmall, kLightGrey,
           title);

  // The question mark of a platform's own question box, in the game's gold.
  fillDisc(backBuffer, 300.0f, 358.0f, 22.0f, kBrightGold.r, kBrightGold.g, kBrightGold.b, 1.0f);
  drawText(278, 334, 323, 382, 1, kHeading, kIconMark, "?");
  drawText(340, 336, kPanelX1 - 16, 380, 0, kMedium, kWhite, text);

  drawText(kPanelX0 + 16, kButtonY0, kYesX0 - 12, kButtonY1, 0, kSmall, kLightGrey,
           "Y / Enter: Yes     N / Esc: No");
  drawButton(kYesX0, kYesX1, "Yes", hover == kYesButton, pressed == kYesButton);
  drawButton(kNoX0, kNoX1, "No", hover == kNoAnswerButton, pressed == kNoAnswerButton);
}

// face_fit: measures typefaces against every line of text the game draws.
//
//   face_fit
//
// Every screen (menu, HUD in its states, the panels, help, the question) is
// drawn headless and its text calls collected; each candidate face, at the
// weights of the game's fonts (14 px regular, 19 px semibold, 32, 70 and
// 44 px bold), is then asked for the width of every line, laid out by the
// game's own rasteriser as it would draw it. A line fits when
// it is no wider than its rectangle; the footer must also end before the
// spin ball's gold ring. Prints one row per face.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/input.h"
#include "platform/headless/headless.h"
#include "platform/text/text_raster.h"
#include "render/render.h"
#include "rules/referee.h"
#include "scenes.h"

namespace {

// One candidate family as three font file paths. Where a family has no 600 weight, semibold
// repeats the bold path and hasSemibold is false, which changes only the "600" column of the
// report, not the measuring.
struct Face {
  const char* name;
  const char* regular;
  const char* semibold;  // the 600 weight, or the nearest the family has
  const char* bold;
  bool hasSemibold;
};

// main skips a family with a "not installed" row unless all three of its files are readable, so an
// entry may name fonts that this machine lacks.
const Face kFaces[] = {
    {"Open Sans", "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf",
     "/usr/share/fonts/truetype/open-sans/OpenSans-Semibold.ttf",
     "/usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf", true},
    {"Noto Sans", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
     "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
     "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf", false},
    {"Cantarell", "/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf",
     "/usr/share/fonts/opentype/cantarell/Cantarell-Bold.otf",
     "/usr/share/fonts/opentype/cantarell/Cantarell-Bold.otf", false},
    {"Inter", "/usr/share/fonts/opentype/inter/Inter-Regular.otf",
     "/usr/share/fonts/opentype/inter/Inter-SemiBold.otf",
     "/usr/share/fonts/opentype/inter/Inter-Bold.otf", true},
    {"Liberation Sans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
     "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
     "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf", false},
    {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
     "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
     "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", false},
};

// Indexed by the font number of a text call, in step with the files array in main: 0 regular, 1
// semibold, 2 to 4 bold.
constexpr int kEm[5] = {14, 19, 32, 70, 44};

// The spin ball's gold disc: centre and radius, px.
constexpr float kRingX = 1000.0f, kRingY = 690.0f, kRingR = 29.0f;

struct Line {
  headless::TextCall call;
};

// Filled by collect() while the screens are drawn, then read once per face, so every face is
// measured against the same lines.
std::vector<Line> lines;

// Moves the pending text calls into lines and empties the headless log. Calls with the same text,
// font and rectangle width count as one, and the first seen supplies the position; the same text
// in a rectangle of another width is kept as a separate line, since it may fit one and not the
// other.
void collect() {
  for (const headless::TextCall& c : headless::textCalls()) {
    bool known = false;
    for (const Line& l : lines) {
      known = known || (l.call.text == c.text && l.call.font == c.font &&
                        l.call.right - l.call.left == c.right - c.left);
    }
    if (!known && !c.text.empty()) lines.push_back({c});
  }
  headless::clearTextCalls();
}

void drawScreens() {
  resetGlobals();
  for (int hover = -1; hover < 4; ++hover) {
    app.view.menuHover = hover;
    renderFrame(video.canvas, game, app.view);
  }
  collect();
  const char* messages[] = {
      "FOUL (cue ball potted)! 4 points to Player 1 - cue ball in hand",
      "FOUL (wrong ball hit first)! 7 points to Computer - cue ball in hand",
      "Scores level! Black respotted - Player 2 places the cue ball",
      "Player 2 conceded - Player 1 wins the frame",
      "Player 1 to break - place the cue ball in the D",
      "You potted the black (+7) - break 147",
  };
  for (int guide = 0; guide < 3; ++guide) {
    scenes::midFrame(300, 375);
    app.view.guideMode = guide;
    app.view.charging = true;
    app.view.power = 0.5f;
    for (const char* m : messages) {
      std::snprintf(game.message, kMessageSize, "%s", m);
      game.messageIsFoul = m[0] == 'F';
      renderFrame(video.canvas, game, app.view);
    }
  }
  collect();
  scenes::midFrame(300, 375);
  game.playerLevel[1] = 0;
  game.bestBreak[0] = game.bestBreak[1] = 147;
  game.framesWon[0] = game.framesWon[1] = 99;
  game.score[0] = game.score[1] = 147;
  renderFrame(video.canvas, game, app.view);
  endFrame(game, rng);
  renderFrame(video.canvas, game, app.view);
  app.view.helpVisible = true;
  renderFrame(video.canvas, game, app.view);
  collect();
  drawQuestionPanel(video.canvas, "Feltwick", "Leave this frame and return to the main menu?", kNoButton,
                    kNoButton);
  drawQuestionPanel(video.canvas, "Feltwick", "Concede this frame?", kNoButton, kNoButton);
  collect();
  // The lines a touch screen shows instead.
  drawQuestionPanel(video.canvas, "Feltwick", "Concede this frame?", kNoButton, kNoButton, true);
  app.view.touch = 1;
  renderFrame(video.canvas, game, app.view);
  app.view.inGame = false;
  renderFrame(video.canvas, game, app.view);
  scenes::midFrame(300, 375);
  app.view.touch = 1;
  std::snprintf(game.message, kMessageSize, "%s", "Player 1 to play - drag to aim, slide along Power to shoot");
  renderFrame(video.canvas, game, app.view);
  collect();
}

}  // namespace

int main() {
  std::vector<std::vector<unsigned char>> faceBytes;
  headless::reset();
  drawScreens();
  std::printf("%zu lines of text. Per face: lines wider than their rectangle, the most any\n"
              "would be narrowed (each such line below), the footer's right end against the spin ball's ring\n"
              "(gold disc from x = %.0f).\n\n",
              lines.size(), kRingX - kRingR);
  std::printf("%-16s %-10s %9s %11s %10s %s\n", "face", "600", "too wide", "narrowed",
              "footer end", "verdict");
  for (const Face& f : kFaces) {
    if (access(f.regular, R_OK) != 0 || access(f.semibold, R_OK) != 0 ||
        access(f.bold, R_OK) != 0) {
      std::printf("%-16s not installed\n", f.name);
      continue;
    }
    const char* files[5] = {f.regular, f.semibold, f.bold, f.bold, f.bold};
    bool opened = true;
    for (int i = 0; i < 5; ++i) {
      // The rasteriser keeps the bytes it is given for the whole run.
      std::ifstream in(files[i], std::ios::binary);
      faceBytes.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      const std::vector<unsigned char>& bytes = faceBytes.back();
      opened = opened && rasterOpenFont(i, bytes.data(), bytes.size(), kEm[i]);
    }
    if (!opened) {
      std::printf("%-16s cannot be read\n", f.name);
      continue;
    }
    int tooWide = 0;
    float worst = 0.0f;
    std::string worstLine;
    std::vector<std::string> wide;
    int footerEnd = 0;
    bool touches = false;
    for (const Line& l : lines) {
      LineCoverage line;
      rasterLine(l.call.font, l.call.text.c_str(), &line);
      const int w = line.w, h = line.h;
      const int room = l.call.right - l.call.left;
      if (w > room) {
        ++tooWide;
        const float squeeze = 1.0f - static_cast<float>(room) / static_cast<float>(w);
        char note[96];
        std::snprintf(note, sizeof note, "%5.1f %%  %.60s", 100.0f * squeeze, l.call.text.c_str());
        wide.push_back(note);
        if (squeeze > worst) {
          worst = squeeze;
          worstLine = l.call.text;
        }
      }
      // Lines level with the spin ball must end before its disc at every
      // row the text box spans.
      const int drawnW = w > room ? room : w;
      int right = l.call.left + drawnW;
      if (l.call.align == 1) right = l.call.left + (room - drawnW) / 2 + drawnW;
      if (l.call.align != 0 && l.call.align != 1) right = l.call.right;
      const int top = l.call.top + (l.call.bottom - l.call.top - h) / 2;
      for (int y = top; y < top + h; ++y) {
        const float dy = (static_cast<float>(y) + 0.5f) - kRingY;
        if (std::fabs(dy) >= kRingR || l.call.left > kRingX) continue;
        if (static_cast<float>(right) > kRingX - std::sqrt(kRingR * kRingR - dy * dy)) {
          touches = true;
        }
      }
      if (l.call.text.rfind("Mouse: aim  |", 0) == 0 || l.call.text.rfind("Drag: turn the cue  |", 0) == 0) {
        footerEnd = right > footerEnd ? right : footerEnd;
      }
    }
    std::printf("%-16s %-10s %9d %10.1f %% %10d %s\n", f.name, f.hasSemibold ? "semibold" : "bold",
                tooWide, 100.0f * worst, footerEnd,
                tooWide == 0 && !touches ? "fits" : (touches ? "touches the spin ball" : "narrowed"));
    for (const std::string& note : wide) std::printf("%-16s   %s\n", "", note.c_str());
  }
  return 0;
}

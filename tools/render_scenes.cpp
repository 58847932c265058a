// render_scenes: draws every screen of the game headless and writes each as
// a PNG file, so the game can be looked at without a display.
//
//   render_scenes OUTDIR [SCENE...]
//
// With no scene named, all are written (OUTDIR/NAME.png). With the real text
// rasteriser built in, the pictures show the game's own glyphs; without it
// the text is left out.
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/headless/headless.h"
#include "render/render.h"
#include "rules/referee.h"
#include "scenes.h"
#if defined(FELTWICK_HAVE_TEXT)
#include "platform/text/text.h"
#endif

namespace {

using scenes::midFrame;
using scenes::put;


// The aim that sends the object ball at (ox, oy) into the pocket: the
// cue-ball centre at contact lies 14 px behind the object ball.
float aimToPot(float cx, float cy, float ox, float oy, const Pocket& p) {
  float nx = p.x - ox, ny = p.y - oy;
  float len = std::sqrt(nx * nx + ny * ny);
  float gx = ox - 14.0f * nx / len, gy = oy - 14.0f * ny / len;
  return std::atan2(gy - cy, gx - cx);
}


void aimingAtCut(int guide) {
  midFrame(560, 520);
  game.aimAngle = aimToPot(560, 520, 640, 330, kPockets[2]);
  app.guideMode = guide;
}

void aimingStraight(int guide) {
  // The cue ball on the line from the top-right pocket through the red.
  const Pocket& p = kPockets[2];
  float ox = 880, oy = 250;
  float nx = ox - p.x, ny = oy - p.y;
  float len = std::sqrt(nx * nx + ny * ny);
  midFrame(ox + 220.0f * nx / len, oy + 220.0f * ny / len);
  put(8, ox, oy);
  game.aimAngle = aimToPot(game.balls[0].x, game.balls[0].y, ox, oy, p);
  app.guideMode = guide;
  app.charging = true;
  app.power = 0.45f;
  game.spinTop = -0.5f;  // screw, shown on the cue ball and the widget
}

void aimingAlongCushion(int guide) {
  midFrame(300, 160);
  game.aimAngle = 0.0f;
  app.guideMode = guide;
}

struct Scene {
  const char* name;
  void (*setup)();
};

const Scene kScenes[] = {
    {"menu", [] {
       resetGlobals();
       app.menuHover = -1;
     }},
    {"menu_hover", [] {
       resetGlobals();
       app.menuHover = 1;
     }},
    {"break_in_hand_valid", [] {
       startMatch(1);
       app.humanToAct = true;
       app.mouseX = 250;
       app.mouseY = 400;
     }},
    {"break_in_hand_invalid", [] {
       // Over the brown: too close to a ball on the table.
       startMatch(1);
       app.humanToAct = true;
       app.mouseX = 300;
       app.mouseY = 380;
     }},
    {"aim_cut_off", [] { aimingAtCut(0); }},
    {"aim_cut_line", [] { aimingAtCut(1); }},
    {"aim_cut_full", [] { aimingAtCut(2); }},
    {"aim_straight_line", [] { aimingStraight(1); }},
    {"aim_straight_full", [] { aimingStraight(2); }},
    {"aim_cushion_line", [] { aimingAlongCushion(1); }},
    {"aim_cushion_full", [] { aimingAlongCushion(2); }},
    {"computer_aiming", [] {
       midFrame(420, 300);
       game.currentPlayer = 1;
       app.humanToAct = false;
       game.aimAngle = aimToPot(420, 300, 590, 250, kPockets[1]);
       game.computerPower = 0.6f;
       std::snprintf(game.message, kMessageSize, "You missed - Computer to play");
     }},
    {"two_players_in_hand", [] {
       midFrame(0, 0);
       game.playerLevel[1] = 0;
       game.balls[kCueBall].onTable = 0;
       game.state = BallInHand;
       game.currentPlayer = 1;
       game.messageIsFoul = 1;
       std::snprintf(game.message, kMessageSize,
                     "FOUL (cue ball potted)! 4 points to Player 1 - cue ball in hand");
       app.mouseX = 240;
       app.mouseY = 330;
     }},
    {"frame_over", [] {
       midFrame(500, 400);
       game.score[0] = 71;
       game.score[1] = 40;
       endFrame();
     }},
    {"help_over_frame_over", [] {
       midFrame(500, 400);
       game.score[0] = 71;
       game.score[1] = 40;
       endFrame();
       app.helpVisible = true;
     }},
    {"help_while_aiming", [] {
       aimingAtCut(2);
       app.helpVisible = true;
     }},
};

bool writePng(const std::string& path) {
  std::vector<uint8_t> rgb(static_cast<size_t>(kTableW) * kTableH * 3);
  for (int i = 0; i < kTableW * kTableH; ++i) {
    uint32_t v = backBuffer[i];
    rgb[3 * i + 0] = static_cast<uint8_t>(v >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(v >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(v);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = kTableW;
  image.height = kTableH;
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), kTableW * 3, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTDIR [SCENE...]\nscenes:", argv[0]);
    for (const Scene& s : kScenes) std::fprintf(stderr, " %s", s.name);
    std::fprintf(stderr, "\n");
    return 2;
  }
  headless::reset();
#if defined(FELTWICK_HAVE_TEXT)
  if (!textOpenFonts()) {
    std::fprintf(stderr, "render_scenes: the fonts did not open\n");
    return 1;
  }
  headless::setTextRasterizer(textDraw);
#else
  std::fprintf(stderr, "render_scenes: built without the text rasteriser; text is left out\n");
#endif
  paintTableBackground();

  const std::string outDir = argv[1];
  int written = 0, failed = 0;
  for (const Scene& s : kScenes) {
    bool wanted = argc == 2;
    for (int i = 2; i < argc; ++i) wanted = wanted || std::strcmp(argv[i], s.name) == 0;
    if (!wanted) continue;
    resetGlobals();
    s.setup();
    renderFrame();
    std::string path = outDir + "/" + s.name + ".png";
    if (writePng(path)) {
      ++written;
      std::printf("%s\n", path.c_str());
    } else {
      ++failed;
      std::fprintf(stderr, "render_scenes: could not write %s\n", path.c_str());
    }
  }
  for (int i = 2; i < argc; ++i) {
    bool known = false;
    for (const Scene& s : kScenes) known = known || std::strcmp(argv[i], s.name) == 0;
    if (!known) {
      std::fprintf(stderr, "render_scenes: no scene named %s\n", argv[i]);
      ++failed;
    }
  }
  return failed == 0 && written > 0 ? 0 : 1;
}

// Game states to draw, shared by the scene renderer and the frame
// benchmarks so both show the same frames.
#pragma once

#include <cmath>
#include <cstdio>

#include "app/game.h"
#include "render/render.h"
#include "rules/referee.h"
#include "state/float_math.h"

namespace scenes {

inline void put(int id, float x, float y) {
  game.balls[id].x = x;
  game.balls[id].y = y;
  game.balls[id].onTable = 1;
}

// A frame under way against the computer: eight reds left, the colours on
// their spots, the human to play with the cue ball at (cx, cy).
inline void midFrame(float cx, float cy) {
  startMatch(2);
  for (int id = 1; id <= 15; ++id) game.balls[id].onTable = 0;
  const float reds[8][2] = {{640, 330}, {812, 360}, {826, 395}, {700, 470},
                            {455, 560}, {760, 300}, {905, 420}, {590, 250}};
  for (int k = 0; k < 8; ++k) put(1 + k, reds[k][0], reds[k][1]);
  put(kCueBall, cx, cy);
  game.redsLeft = 8;
  game.score[0] = 24;
  game.score[1] = 13;
  game.currentBreak = 9;
  game.bestBreak[0] = 31;
  game.bestBreak[1] = 13;
  game.framesWon[1] = 1;
  game.state = Aiming;
  game.currentPlayer = 0;
  std::snprintf(game.message, kMessageSize, "You potted the black (+7) - break 9");
  app.view.humanToAct = true;
}

// The aim that sends the object ball at (ox, oy) into the pocket: the
// cue-ball centre at contact lies 14 px behind the object ball.
inline float aimToPot(float cx, float cy, float ox, float oy, const Pocket& p) {
  float nx = p.x - ox, ny = p.y - oy;
  float len = std::sqrt(nx * nx + ny * ny);
  float gx = ox - 14.0f * nx / len, gy = oy - 14.0f * ny / len;
  return gameAtan2(gy - cy, gx - cx);
}


inline void aimingAtCut(int guide) {
  midFrame(560, 520);
  game.aimAngle = aimToPot(560, 520, 640, 330, kPockets[2]);
  app.view.guideMode = guide;
}

inline void aimingStraight(int guide) {
  // The cue ball on the line from the top-right pocket through the red.
  const Pocket& p = kPockets[2];
  float ox = 880, oy = 250;
  float nx = ox - p.x, ny = oy - p.y;
  float len = std::sqrt(nx * nx + ny * ny);
  midFrame(ox + 220.0f * nx / len, oy + 220.0f * ny / len);
  put(8, ox, oy);
  game.aimAngle = aimToPot(game.balls[0].x, game.balls[0].y, ox, oy, p);
  app.view.guideMode = guide;
  app.view.charging = true;
  app.view.power = 0.45f;
  game.spinTop = -0.5f;  // screw, shown on the cue ball and the widget
}

inline void aimingAlongCushion(int guide) {
  midFrame(300, 160);
  game.aimAngle = 0.0f;
  app.view.guideMode = guide;
}

struct Scene {
  const char* name;
  void (*setup)();
};

// Every screen the scene tool writes and the frame digests pin.
inline const Scene kScenes[] = {
    {"menu", [] {
       resetGlobals();
       app.view.menuHover = -1;
     }},
    {"menu_hover", [] {
       resetGlobals();
       app.view.menuHover = 1;
     }},
    {"break_in_hand_valid", [] {
       startMatch(1);
       app.view.humanToAct = true;
       app.view.mouseX = 250;
       app.view.mouseY = 400;
     }},
    {"break_in_hand_invalid", [] {
       // Over the brown: too close to a ball on the table.
       startMatch(1);
       app.view.humanToAct = true;
       app.view.mouseX = 300;
       app.view.mouseY = 380;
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
       app.view.humanToAct = false;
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
       app.view.mouseX = 240;
       app.view.mouseY = 330;
     }},
    {"frame_over", [] {
       midFrame(500, 400);
       game.score[0] = 71;
       game.score[1] = 40;
       endFrame(game, rng);
     }},
    {"help_over_frame_over", [] {
       midFrame(500, 400);
       game.score[0] = 71;
       game.score[1] = 40;
       endFrame(game, rng);
       app.view.helpVisible = true;
     }},
    {"help_while_aiming", [] {
       aimingAtCut(2);
       app.view.helpVisible = true;
     }},
    // The ball labels on: the rack with the cue ball placed, every ball on
    // its spot; the colours on after a red; a foul with the balls named.
    {"labels_rack", [] {
       startMatch(1);
       app.view.ballLabels = 1;
       app.view.humanToAct = true;
       placeCueBall(game, 250.0f, 400.0f);
     }},
    {"labels_colours_on", [] {
       midFrame(560, 520);
       game.colourOn = 1;
       app.view.ballLabels = 1;
       game.aimAngle = aimToPot(560, 520, 550, 375, kPockets[1]);
     }},
    {"labels_foul", [] {
       midFrame(560, 520);
       app.view.ballLabels = 1;
       app.view.guideMode = 0;
       game.currentPlayer = 1;
       game.playerLevel[1] = 0;
       game.messageIsFoul = 1;
       game.shot.firstHit = 20;
       game.shot.pottedCount = 1;
       game.shot.potted[0] = 20;
       std::snprintf(game.message, kMessageSize, "FOUL (wrong ball hit)! 6 points to Player 2");
     }},
    // The practice table: arranging with the pink picked up and moved; a
    // replay's frame as the window shows it (its own records, REPLAY in the
    // frame); the help's pages; a refused code's line.
    {"practice_arranging", [] {
       startPractice();
       placeCueBall(game, 250.0f, 400.0f);
       app.view.humanToAct = true;
       toggleArranging();
       arrangeBallTo(20, 700.0f, 250.0f);
       app.view.arrangeBall = 20;
     }},
    {"practice_replay", [] {
       startPractice();
       placeCueBall(game, 255.85f, 395.0f);
       game.aimAngle = gameAtan2(375.0f - 395.0f, 789.3f - 255.85f);
       strikeLive(0.8f);
       while (game.state == Rolling) updateGame(1.0f / 60.0f);
       startReplay(false);
       for (int k = 0; k < 50; ++k) updateReplay(1.0f / 60.0f);
       const FrameInputs shown = shownFrameInputs();
       game = shown.game;
       app.view = shown.view;
     }},
    {"practice_help", [] {
       startPractice();
       app.view.helpVisible = true;
     }},
    {"help_keys_page", [] {
       startPractice();
       app.view.helpVisible = true;
       app.view.helpPage = 1;
     }},
    {"refused_code", [] {
       startPractice();
       placeCueBall(game, 250.0f, 400.0f);
       setNotice(shotCodeErrorLine(ShotCodeError::Overlap));
     }},
};

// ---- The frames the benchmarks time ----

// Mid-frame: all the colours, eight reds, the human to play, aiming at a
// red with the full guide.
inline void aimingScene() {
  resetGlobals();
  midFrame(560, 520);
  app.view.guideMode = 2;
  game.aimAngle = gameAtan2(330.0f - 520.0f, 640.0f - 560.0f);
}

// Everything at once: a thin cut with the full guide, the cue on a long
// diagonal pulled back at full power, spin, then the FRAME OVER panel and
// the help panel over it.
inline void heaviestScene() {
  aimingScene();
  put(kCueBall, 300, 520);
  // Aim 13 px off the red's centre: a thin cut with the longest cue-ball line.
  float dx = 640.0f - 300.0f, dy = 330.0f - 520.0f;
  float len = std::sqrt(dx * dx + dy * dy);
  float off = 13.0f / len;
  game.aimAngle = gameAtan2(dy, dx) + off;
  app.view.charging = true;
  app.view.power = 1.0f;
  game.spinSide = 0.5f;
  game.spinTop = -0.5f;
}

// The state cannot be Aiming and FrameOver at once, so the two panels are
// drawn over the aiming frame by hand: an upper bound on any real frame.
inline void heaviestFrame() {
  renderFrame(video.canvas, game, app.view);
  drawOverlayPanels(video.canvas, game, true, HelpPanel::HowToPlay);
}

// A screen the game really shows: help opened over FRAME OVER.
inline void helpOverFrameOverScene() {
  aimingScene();
  game.score[0] = 71;
  game.score[1] = 40;
  game.state = FrameOver;
  std::snprintf(game.message, kMessageSize, "Frame over - You wins 71-40");
  app.view.helpVisible = true;
}

}  // namespace scenes

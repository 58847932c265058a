// Game states to draw, shared by the scene renderer and the frame
// benchmarks so both show the same frames.
#pragma once

#include <cmath>
#include <cstdio>

#include "app/game.h"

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
  app.humanToAct = true;
}

}  // namespace scenes

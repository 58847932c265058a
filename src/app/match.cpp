// Frame setup and match flow: starting a match, racking a frame, the
// players' names and the way back to the main menu.
#include <cstdio>
#include <cstring>

#include "ai/computer.h"
#include "app/game.h"
#include "state/layout.h"

int menuRowAt(int x, int y) {
  if (x < kMenuLeft || x > kMenuRight) return -1;
  for (int row = 0; row < kMenuRows; ++row) {
    const int top = kMenuFirstTop + row * kMenuRowPitch;
    if (y >= top && y < top + kMenuRowHeight) return row;
  }
  return -1;
}

void startMatch(int level) {
  std::memset(&game, 0, sizeof game);
  game.playerLevel[1] = level;
  app.nextBreaker = 0;
  newFrame(0);
  app.view.inGame = true;
  app.stepAccumulator = 0.0f;
  app.view.charging = false;
  app.view.helpVisible = false;
}

void newFrame(int breaker) {
  // Only the match-level fields survive a new frame; clearing the record
  // whole and restoring them leaves nothing of the last frame behind.
  int32_t level[2];
  int32_t best[2];
  int32_t won[2];
  std::memcpy(level, game.playerLevel, sizeof level);
  std::memcpy(best, game.bestBreak, sizeof best);
  std::memcpy(won, game.framesWon, sizeof won);
  std::memset(&game, 0, sizeof game);
  std::memcpy(game.playerLevel, level, sizeof level);
  std::memcpy(game.bestBreak, best, sizeof best);
  std::memcpy(game.framesWon, won, sizeof won);

  for (int id = 0; id < kBallCount; ++id) {
    game.balls[id].x = kRack[id].x;
    game.balls[id].y = kRack[id].y;
    game.balls[id].onTable = id == kCueBall ? 0 : 1;  // the breaker has the cue ball in hand
  }
  game.redsLeft = 15;
  game.currentPlayer = breaker;
  game.winner = -1;
  game.state = BallInHand;
  game.computerPower = 0.0f;
  restartComputerTurn(app.computer);
  std::snprintf(game.message, kMessageSize, "%s to break - place the cue ball in the D",
                playerDisplayName(game, breaker).text);
}

void returnToMenu() {
  app.view.inGame = false;
  app.view.charging = false;
  app.view.helpVisible = false;
  app.view.menuHover = menuRowAt(app.view.mouseX, app.view.mouseY);
}

void concedeFrame() {
  const int conceding = game.currentPlayer;
  const int winner = conceding ^ 1;
  game.winner = winner;
  game.framesWon[winner] += 1;
  game.state = FrameOver;
  std::snprintf(game.message, kMessageSize, "%s conceded - %s wins the frame",
                playerDisplayName(game, conceding).text, playerDisplayName(game, winner).text);
}

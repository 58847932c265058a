// Frame setup and match flow: starting a match, racking a frame, the
// players' names and the way back to the main menu.
#include <cstdio>
#include <cstring>

#include "ai/computer.h"
#include "app/game.h"
#include "rules/referee.h"
#include "state/layout.h"

int menuRowAt(int x, int y) {
  if (x < kMenuLeft || x > kMenuRight) return -1;
  for (int row = 0; row < kMenuRows; ++row) {
    const int top = kMenuFirstTop + row * kMenuRowPitch;
    // The top edge belongs to the row and the bottom edge does not, while both side edges tested
    // above count as inside.
    if (y >= top && y < top + kMenuRowHeight) return row;
  }
  return -1;
}

void startMatch(int level) {
  // Wipes framesWon and both levels too, so the opponent's level has to be stored after this;
  // player 0 stays at level 0.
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
  rackFrame(game, breaker);
  restartComputerTurn(app.computer);
  forgetShots();
  app.view.arranging = 0;
  app.view.arrangeBall = -1;
}

void returnToMenu() {
  app.view.inGame = false;
  app.view.arranging = 0;
  app.view.charging = false;
  app.view.helpVisible = false;
  // No mouse move need arrive on the way back, so the highlighted row comes from the last stored
  // pointer position, or -1 off the rows.
  app.view.menuHover = menuRowAt(app.view.mouseX, app.view.mouseY);
}

void concedeFrame() {
  const int conceding = game.currentPlayer;
  // Flips between the two player indices: 0 gives 1 and 1 gives 0.
  const int winner = conceding ^ 1;
  game.winner = winner;
  game.framesWon[winner] += 1;
  game.state = FrameOver;
  std::snprintf(game.message, kMessageSize, "%s conceded - %s wins the frame",
                playerDisplayName(game, conceding).text, playerDisplayName(game, winner).text);
}

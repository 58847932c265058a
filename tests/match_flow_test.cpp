// Starting a match, racking frames, the players' names, conceding and the
// way back to the menu.
#include <gtest/gtest.h>

#include <cstring>

#include "app/game.h"

namespace {

// Drives matches through startMatch, newFrame, concedeFrame and returnToMenu, with no window,
// input or physics step. These calls take no record to work on: they change the global game and
// app, which the tests then read back, so SetUp resets both before each test. Where a test needs a
// position that play would reach, it writes the fields directly and then makes the call it is
// about.
struct MatchFlow : ::testing::Test {
  void SetUp() override { resetGlobals(); }

  // Enter in the FRAME OVER panel, as the input layer does it.
  static void nextFrame() {
    // The xor flips the breaker between 0 and 1. It is kept in app because newFrame wipes game,
    // and it must flip before the call, which racks for the player it is given.
    app.nextBreaker ^= 1;
    newFrame(app.nextBreaker);
  }

  // Every byte of game and app set to something a new frame must not keep.
  static void dirtyEverything() {
    // With 0x5A in each byte an int reads 1515870810 and a float is huge, so a field left unreset
    // cannot pass for zero.
    std::memset(&game, 0x5A, sizeof game);
    app.view.inGame = false;
    app.view.charging = true;
    app.view.helpVisible = true;
    app.computer.computerPhase = BuildPower;
    app.computer.computerTimer = 0.7f;
    app.stepAccumulator = 0.03f;
    app.nextBreaker = 1;
  }
};

TEST_F(MatchFlow, StartAgainstTheComputerAtEachLevel) {
  for (int level = 1; level <= 3; ++level) {
    SCOPED_TRACE(level);
    dirtyEverything();
    startMatch(level);
    EXPECT_TRUE(app.view.inGame);
    EXPECT_FALSE(app.view.charging);
    EXPECT_FALSE(app.view.helpVisible);
    EXPECT_EQ(app.computer.computerPhase, Think);
    EXPECT_EQ(app.computer.computerTimer, 0.0f);
    EXPECT_EQ(app.stepAccumulator, 0.0f);
    EXPECT_EQ(app.nextBreaker, 0);
    EXPECT_EQ(game.playerLevel[0], 0);
    EXPECT_EQ(game.playerLevel[1], level);
    // The or of the four totals is zero only if each of them is zero.
    EXPECT_EQ(game.bestBreak[0] | game.bestBreak[1] | game.framesWon[0] | game.framesWon[1], 0);
    EXPECT_EQ(game.state, BallInHand);
    EXPECT_EQ(game.currentPlayer, 0);
    EXPECT_STREQ(playerDisplayName(game, 0).text, "You");
    EXPECT_STREQ(playerDisplayName(game, 1).text, "Computer");
    EXPECT_STREQ(game.message, "You to break - place the cue ball in the D");
  }
  // The last match started has nextBreaker 0, so this flips it to 1 and the computer breaks.
  nextFrame();
  EXPECT_EQ(game.currentPlayer, 1);
  EXPECT_STREQ(game.message, "Computer to break - place the cue ball in the D");
}

TEST_F(MatchFlow, TwoPlayerNamesAreNumberedFromOne) {
  startMatch(0);
  EXPECT_STREQ(game.message, "Player 1 to break - place the cue ball in the D");
  EXPECT_STREQ(playerDisplayName(game, 0).text, "Player 1");
  EXPECT_STREQ(playerDisplayName(game, 1).text, "Player 2");
  nextFrame();
  EXPECT_STREQ(game.message, "Player 2 to break - place the cue ball in the D");
}

TEST_F(MatchFlow, BreakAlternatesWhoeverWinsAndMatchTotalsLast) {
  startMatch(0);
  // Frame 1 conceded by player 0, frame 2 won by player 0 after the black,
  // frame 3 conceded by player 1: the breaker goes 0, 1, 0, 1 regardless.
  const int expectedBreaker[] = {0, 1, 0, 1};
  // Three frames are finished. The fourth is only checked for its breaker and left freshly racked,
  // which is why the scores read zero after the loop.
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame + 1);
    EXPECT_EQ(game.currentPlayer, expectedBreaker[frame]);
    EXPECT_EQ(game.winner, -1);
    if (frame == 3) break;
    game.state = Aiming;
    if (frame == 1) {
      game.score[0] = 60;
      game.score[1] = 20;
      game.state = FrameOver;
      game.winner = 0;
      game.framesWon[0] += 1;
      game.bestBreak[0] = 45;
    } else {
      // concedeFrame takes the conceding player from currentPlayer. It has to be set for frame 3,
      // where player 0 broke but player 1 concedes. The wins then go to players 1, 0 and 0, hence
      // 2 to 1 below.
      game.currentPlayer = frame == 0 ? 0 : 1;
      concedeFrame();
    }
    nextFrame();
  }
  EXPECT_EQ(game.framesWon[0], 2);
  EXPECT_EQ(game.framesWon[1], 1);
  EXPECT_EQ(game.bestBreak[0], 45);
  EXPECT_EQ(game.score[0] | game.score[1], 0);

  returnToMenu();
  startMatch(2);
  EXPECT_EQ(game.framesWon[0] | game.framesWon[1], 0) << "a new match starts from nothing";
  EXPECT_EQ(game.bestBreak[0] | game.bestBreak[1], 0);
  EXPECT_EQ(game.currentPlayer, 0);
}

TEST_F(MatchFlow, NewFrameKeepsOnlyTheMatchTotals) {
  dirtyEverything();
  // newFrame keeps the levels and words its message from them, so the fill pattern must be
  // replaced by real levels first. The totals are four different numbers, so a swapped pair would
  // show.
  game.playerLevel[0] = 0;
  game.playerLevel[1] = 0;
  game.bestBreak[0] = 31;
  game.bestBreak[1] = 12;
  game.framesWon[0] = 2;
  game.framesWon[1] = 3;
  newFrame(1);

  EXPECT_EQ(game.spinSide, 0.0f);
  EXPECT_EQ(game.spinTop, 0.0f);
  EXPECT_EQ(game.aimAngle, 0.0f);
  EXPECT_EQ(game.messageIsFoul, 0);
  EXPECT_EQ(game.redsLeft, 15);
  EXPECT_EQ(game.winner, -1);
  EXPECT_EQ(game.state, BallInHand);
  EXPECT_EQ(game.currentPlayer, 1);
  for (int id = 0; id < kBallCount; ++id) {
    SCOPED_TRACE(id);
    const Ball& b = game.balls[id];
    EXPECT_EQ(b.x, kRack[id].x);
    EXPECT_EQ(b.y, kRack[id].y);
    // The cue ball has its place in the rack but starts off the table, because the frame opens
    // with ball in hand.
    EXPECT_EQ(b.onTable, id == kCueBall ? 0 : 1);
    EXPECT_EQ(b.vx, 0.0f);
    EXPECT_EQ(b.vy, 0.0f);
    EXPECT_EQ(b.topSpin, 0.0f);
    EXPECT_EQ(b.sideSpin, 0.0f);
  }
  EXPECT_EQ(game.balls[kCueBall].x, 255.85f);
  EXPECT_EQ(game.balls[kCueBall].y, 395.0f);

  // Byte for byte: nothing of the old frame is left anywhere in the record
  // (shot record, sound cues, computer power, the tail of the message).
  Game expected;
  // Zeroing first also clears any padding and the message's tail, which memcmp compares too. It is
  // stricter than the checks above: a -0.0f equals 0.0f but differs in its bytes.
  std::memset(&expected, 0, sizeof expected);
  expected.playerLevel[0] = 0;
  expected.playerLevel[1] = 0;
  expected.bestBreak[0] = 31;
  expected.bestBreak[1] = 12;
  expected.framesWon[0] = 2;
  expected.framesWon[1] = 3;
  for (int id = 0; id < kBallCount; ++id) {
    expected.balls[id].x = kRack[id].x;
    expected.balls[id].y = kRack[id].y;
    expected.balls[id].onTable = id == kCueBall ? 0 : 1;
  }
  expected.redsLeft = 15;
  expected.currentPlayer = 1;
  expected.winner = -1;
  expected.state = BallInHand;
  std::strcpy(expected.message, "Player 2 to break - place the cue ball in the D");
  EXPECT_EQ(std::memcmp(&game, &expected, sizeof game), 0);
}

TEST_F(MatchFlow, ConcedeGivesTheFrameToTheOtherPlayer) {
  struct Case {
    int level;
    int conceding;
    const char* message;
  };
  const Case cases[] = {
      {0, 1, "Player 2 conceded - Player 1 wins the frame"},
      {0, 0, "Player 1 conceded - Player 2 wins the frame"},
      {3, 0, "You conceded - Computer wins the frame"},
  };
  // There is no reset between cases: startMatch must clear the totals. The first case leaves
  // player 0 with 5 frames, and the second expects 0 for the same player.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    startMatch(c.level);
    // Starting from 4 shows that the win is added to the total, not set to 1.
    game.framesWon[c.conceding ^ 1] = 4;
    // In the first case the conceding player leads 30 to 9 and still loses the frame; in the other
    // two the conceding player trails.
    game.score[0] = 9;
    game.score[1] = 30;
    game.currentBreak = 5;
    game.bestBreak[c.conceding] = 22;
    game.currentPlayer = c.conceding;
    game.state = Aiming;
    concedeFrame();
    EXPECT_EQ(game.state, FrameOver);
    EXPECT_EQ(game.winner, c.conceding ^ 1);
    EXPECT_EQ(game.framesWon[c.conceding ^ 1], 5);
    EXPECT_EQ(game.framesWon[c.conceding], 0);
    EXPECT_STREQ(game.message, c.message);
    // Whatever the scores: they and the breaks stay as they were.
    EXPECT_EQ(game.score[0], 9);
    EXPECT_EQ(game.score[1], 30);
    EXPECT_EQ(game.currentBreak, 5);
    EXPECT_EQ(game.bestBreak[c.conceding], 22);
  }
}

TEST_F(MatchFlow, MenuRows) {
  struct Case {
    int x, y, row;
  };
  // Row r covers y from 292 + 60r to 339 + 60r and x from 360 to 739, both ends included. Row 2 is
  // thus 412 to 459, and the 12 pixels between rows belong to none.
  const Case cases[] = {
      {360, 292, 0}, {739, 339, 0}, {359, 300, -1}, {740, 300, -1}, {500, 291, -1},
      {500, 340, -1}, {500, 351, -1}, {500, 352, 1}, {500, 399, 1}, {500, 412, 2},
      {500, 459, 2}, {500, 472, 3}, {500, 519, 3}, {500, 520, -1}, {-5, -5, -1},
      {500, 531, -1}, {500, 532, 4}, {739, 579, 4}, {500, 580, -1}, {740, 540, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(menuRowAt(c.x, c.y), c.row) << c.x << ", " << c.y;
}

TEST_F(MatchFlow, ReturnToMenuLeavesTheGameAlone) {
  startMatch(1);
  game.score[1] = 17;
  game.state = Rolling;
  app.view.charging = true;
  app.view.helpVisible = true;
  app.view.mouseX = 600;
  app.view.mouseY = 420;
  const Game before = game;
  returnToMenu();
  EXPECT_FALSE(app.view.inGame);
  EXPECT_FALSE(app.view.charging);
  EXPECT_FALSE(app.view.helpVisible);
  // The hover is worked out from the stored mouse position, without waiting for a move: y 420 lies
  // in row 2.
  EXPECT_EQ(app.view.menuHover, 2);
  EXPECT_EQ(std::memcmp(&game, &before, sizeof game), 0);

  app.view.mouseX = 600;
  app.view.mouseY = 345;  // between two rows
  // A stale hover is planted so that -1 can only come from working it out again.
  app.view.menuHover = 1;
  returnToMenu();
  EXPECT_EQ(app.view.menuHover, -1);
}

}  // namespace

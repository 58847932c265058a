// The shot referee's decisions and the end of a frame, judged from shot
// records set up by hand on a racked table.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "rules/referee.h"

namespace {

// The rule state, scores and breaks when the cue struck.
struct Before {
  // The defaults describe a break-off: fifteen reds, a red on and no points. A row names just the
  // fields that differ, so an empty initialiser stands for the opening shot.
  int reds = 15;
  // 1 while a colour is due after a red. At 0 the ball on is a red as long as reds remain, and
  // after that the colour given by colourIndex.
  int colourOn = 0;
  // Counted from the yellow, ball 16: 3 means the blue, ball 19, and 5 the black, ball 21. It
  // decides the ball on once reds and colourOn are both 0.
  int colourIndex = 0;
  int player = 0;
  // Scores, break and best break are set independently, so a row may hold a break of 9 on a score
  // of 0. The checks depend on how they change.
  int score[2] = {0, 0};
  int brk = 0;
  int best[2] = {0, 0};
};

// What the physics noted during the shot.
struct Shot {
  // Number of the first ball touched, or -1 when the cue ball reached none.
  int firstHit = -1;
  // Object balls in the order they dropped. The cue ball is reported through cuePotted instead and
  // must not be listed here.
  std::vector<int> potted;
  bool cuePotted = false;
};

// Expected state after the judgement. Rows fill it by position, so reordering or inserting a field
// shifts the values behind it; a row that leaves out winner expects an undecided frame.
struct After {
  int score[2];
  int brk;
  // Raised when a pot takes the break past it. A break lost to a miss or foul is not carried in: a
  // row that starts with break 1 and best 0 and then misses still expects 0.
  int best[2];
  // After the final black is potted in sequence, colourIndex moves on to 6, one past the last
  // colour.
  int reds, colourOn, colourIndex;
  // Whose turn it is afterwards: the striker after a pot, the opponent after a miss or foul. Rows
  // that end the frame follow the same pattern.
  int player;
  GameState state;
  // False after an in-off, because the judgement leaves the cue ball off the table for the next
  // player to place.
  bool cueOnTable;
  const char* message;
  bool foul;                   // messageIsFoul and the foul cue
  std::vector<int> respotted;  // potted colours back on their own spots
  int winner = -1;
};

struct Case {
  const char* name;
  Before before;
  Shot shot;
  After after;
};

// Potted balls are left here, so a colour that comes back has to be moved as well as flagged on
// the table. The coordinate checks on re-spotted balls rely on that.
const Spot kPocketMouth = {98.0f, 148.0f};

// A two-player frame of game with the balls that are gone by this rule
// state off the table, the potted balls in a pocket, and the shot record as
// the strike and the physics would leave it.
void arrange(Game& game, const Before& b, const Shot& s) {
  // Starting from an empty Game keeps one row's results out of the next. The row's values are
  // written after the rack so that they have the last word.
  game = Game{};
  rackFrame(game, 0);
  game.redsLeft = b.reds;
  game.colourOn = b.colourOn;
  game.colourIndex = b.colourIndex;
  game.currentPlayer = b.player;
  game.score[0] = b.score[0];
  game.score[1] = b.score[1];
  game.currentBreak = b.brk;
  game.bestBreak[0] = b.best[0];
  game.bestBreak[1] = b.best[1];
  // Reds leave from the low numbers up: with 10 left, balls 1 to 5 are gone and 6 to 15 remain.
  // Rows with fewer reds must therefore hit and pot high numbers such as 14.
  for (int id = 1; id <= 15 - b.reds; ++id) game.balls[id].onTable = 0;
  // Colours are missing only in the closing sequence. With index 3 the balls 16, 17 and 18 are
  // gone. On the colour after the last red colourOn is still 1, so all six stay up.
  if (b.reds == 0 && b.colourOn == 0) {
    for (int k = 0; k < b.colourIndex; ++k) game.balls[kFirstColour + k].onTable = 0;
  }
  game.balls[kCueBall] = Ball{400.0f, 300.0f, 0.0f, 0.0f, 1, 0.0f, 0.0f};

  game.shot = ShotRecord{};
  // The record repeats the rule state as it was at the strike, since legality is judged from these
  // copies and not from the live fields.
  game.shot.redsBefore = b.reds;
  game.shot.colourOnBefore = b.colourOn;
  game.shot.colourIndexBefore = b.colourIndex;
  game.shot.firstHit = s.firstHit;
  // Balls are taken off the table but redsLeft keeps its old value, because lowering it is part of
  // the judgement under test. Potting 15, 13 and 14 from 15 reds must bring it to 12.
  for (int id : s.potted) {
    game.balls[id].onTable = 0;
    game.balls[id].x = kPocketMouth.x;
    game.balls[id].y = kPocketMouth.y;
    game.shot.potted[game.shot.pottedCount++] = id;
  }
  if (s.cuePotted) {
    game.shot.cuePotted = 1;
    game.balls[kCueBall].onTable = 0;
  }
  game.state = Rolling;
}

bool contains(const std::vector<int>& ids, int id) {
  for (int x : ids) {
    if (x == id) return true;
  }
  return false;
}

// Red on unless stated; "Player 1" is player 0.
const Case kCases[] = {
    {"break shot touching nothing", {}, {-1, {}, false},
     {{0, 4}, 0, {0, 0}, 15, 0, 0, 1, Aiming, true, "FOUL (no ball hit)! 4 points to Player 2", true, {}}},
    {"cue ball potted outranks no ball hit", {}, {-1, {}, true},
     {{0, 4}, 0, {0, 0}, 15, 0, 0, 1, BallInHand, false,
      "FOUL (cue ball potted)! 4 points to Player 2 - cue ball in hand", true, {}}},
    {"in-off after a red: the reds potted stay down",
     {.score = {3, 0}, .brk = 3, .best = {3, 0}}, {15, {15, 14}, true},
     {{3, 4}, 0, {3, 0}, 13, 0, 0, 1, BallInHand, false,
      "FOUL (cue ball potted)! 4 points to Player 2 - cue ball in hand", true, {}}},
    {"red on, black hit first", {}, {21, {}, false},
     {{0, 7}, 0, {0, 0}, 15, 0, 0, 1, Aiming, true, "FOUL (wrong ball hit)! 7 points to Player 2", true, {}}},
    {"red on, blue hit first and potted", {}, {19, {19}, false},
     {{0, 5}, 0, {0, 0}, 15, 0, 0, 1, Aiming, true, "FOUL (wrong ball hit)! 5 points to Player 2", true, {19}}},
    {"red on, a red and the black potted", {}, {15, {15, 21}, false},
     {{0, 7}, 0, {0, 0}, 14, 0, 0, 1, Aiming, true, "FOUL (wrong ball potted)! 7 points to Player 2", true, {21}}},
    {"colour on, a red hit first", {.reds = 10, .colourOn = 1, .score = {1, 0}, .brk = 1, .best = {1, 0}},
     {14, {}, false},
     {{1, 4}, 0, {1, 0}, 10, 0, 0, 1, Aiming, true, "FOUL (wrong ball hit)! 4 points to Player 2", true, {}}},
    {"colour on, pink first, a red drops and stays down",
     {.reds = 10, .colourOn = 1, .score = {1, 0}, .brk = 1, .best = {1, 0}}, {20, {14}, false},
     {{1, 4}, 0, {1, 0}, 9, 0, 0, 1, Aiming, true, "FOUL (wrong ball potted)! 4 points to Player 2", true, {}}},
    {"colour on, two colours drop", {.reds = 10, .colourOn = 1, .player = 1, .score = {0, 1}, .brk = 1},
     {17, {17, 16}, false},
     {{4, 1}, 0, {0, 0}, 10, 0, 0, 0, Aiming, true, "FOUL (wrong ball potted)! 4 points to Player 1", true,
      {17, 16}}},
    {"colour phase, blue on, nothing hit", {.reds = 0, .colourIndex = 3}, {-1, {}, false},
     {{0, 5}, 0, {0, 0}, 0, 0, 3, 1, Aiming, true, "FOUL (no ball hit)! 5 points to Player 2", true, {}}},
    {"colour phase, yellow on, black hit first", {.reds = 0, .colourIndex = 0}, {21, {}, false},
     {{0, 7}, 0, {0, 0}, 0, 0, 0, 1, Aiming, true, "FOUL (wrong ball hit)! 7 points to Player 2", true, {}}},
    {"colour phase, pink on, in-off after the pink", {.reds = 0, .colourIndex = 4}, {20, {}, true},
     {{0, 6}, 0, {0, 0}, 0, 0, 4, 1, BallInHand, false,
      "FOUL (cue ball potted)! 6 points to Player 2 - cue ball in hand", true, {}}},
    {"colour phase, green potted with the cue ball", {.reds = 0, .colourIndex = 1, .brk = 9},
     {17, {17}, true},
     {{0, 4}, 0, {0, 0}, 0, 0, 1, 1, BallInHand, false,
      "FOUL (cue ball potted)! 4 points to Player 2 - cue ball in hand", true, {17}}},
    {"foul on the colour after the last red leaves the yellow on", {.reds = 0, .colourOn = 1},
     {-1, {}, false},
     {{0, 4}, 0, {0, 0}, 0, 0, 0, 1, Aiming, true, "FOUL (no ball hit)! 4 points to Player 2", true, {}}},
    {"foul on the final black decides the frame",
     {.reds = 0, .colourIndex = 5, .player = 1, .score = {40, 30}}, {-1, {}, false},
     {{47, 30}, 0, {0, 0}, 0, 0, 5, 0, FrameOver, true, "Frame over - Player 1 wins 47-30", true, {}, 0}},
    {"in-off with the final black: black back, frame decided",
     {.reds = 0, .colourIndex = 5, .score = {20, 50}}, {21, {21}, true},
     {{20, 57}, 0, {0, 0}, 0, 0, 5, 1, FrameOver, false, "Frame over - Player 2 wins 57-20", true, {21}, 1}},
    {"miss in the reds loses the break", {.score = {12, 0}, .brk = 12, .best = {20, 0}}, {15, {}, false},
     {{12, 0}, 0, {20, 0}, 15, 0, 0, 1, Aiming, true, "Player 1 missed - Player 2 to play", false, {}}},
    {"miss on the colour after the last red", {.reds = 0, .colourOn = 1, .player = 1, .brk = 1},
     {20, {}, false},
     {{0, 0}, 0, {0, 0}, 0, 0, 0, 0, Aiming, true, "Player 2 missed - Player 1 to play", false, {}}},
    {"miss on the final black does not end the frame",
     {.reds = 0, .colourIndex = 5, .score = {30, 20}}, {21, {}, false},
     {{30, 20}, 0, {0, 0}, 0, 0, 5, 1, Aiming, true, "Player 1 missed - Player 2 to play", false, {}}},
    {"a red raises the break and the best break", {.score = {5, 8}, .brk = 5, .best = {4, 9}},
     {15, {15}, false},
     {{6, 8}, 6, {6, 9}, 14, 1, 0, 0, Aiming, true, "Player 1 potted a red (+1) - break 6", false, {}}},
    {"three reds at once", {}, {15, {15, 13, 14}, false},
     {{3, 0}, 3, {3, 0}, 12, 1, 0, 0, Aiming, true, "Player 1 potted multiple reds (+3) - break 3", false, {}}},
    {"colour after a red, reds remain", {.reds = 9, .colourOn = 1, .score = {1, 0}, .brk = 1, .best = {10, 0}},
     {20, {20}, false},
     {{7, 0}, 7, {10, 0}, 9, 0, 0, 0, Aiming, true, "Player 1 potted the pink (+6) - break 7", false, {20}}},
    {"after a red any colour counts, whatever was hit first", {.reds = 9, .colourOn = 1, .brk = 1},
     {20, {19}, false},
     {{5, 0}, 6, {6, 0}, 9, 0, 0, 0, Aiming, true, "Player 1 potted the blue (+5) - break 6", false, {19}}},
    {"colour after the last red comes back, yellow on next",
     {.reds = 0, .colourOn = 1, .player = 1, .score = {0, 1}, .brk = 1}, {21, {21}, false},
     {{0, 8}, 8, {0, 8}, 0, 0, 0, 1, Aiming, true, "Player 2 potted the black (+7) - break 8", false, {21}}},
    {"yellow in sequence stays down", {.reds = 0, .colourIndex = 0, .brk = 8}, {16, {16}, false},
     {{2, 0}, 10, {10, 0}, 0, 0, 1, 0, Aiming, true, "Player 1 potted the yellow (+2) - break 10", false, {}}},
    {"pink in sequence leaves the black on",
     {.reds = 0, .colourIndex = 4, .player = 1, .score = {30, 40}, .brk = 20, .best = {0, 25}},
     {20, {20}, false},
     {{30, 46}, 26, {0, 26}, 0, 0, 5, 1, Aiming, true, "Player 2 potted the pink (+6) - break 26", false, {}}},
    {"final black in sequence decides the frame",
     {.reds = 0, .colourIndex = 5, .player = 1, .score = {50, 45}}, {21, {21}, false},
     {{50, 52}, 7, {0, 7}, 0, 0, 6, 1, FrameOver, true, "Frame over - Player 2 wins 52-50", false, {}, 1}},
};

TEST(RefereeDecisions, EveryRowOfTheDecisionTable) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Game game;
    Rng rng = {kRngSeed};
    arrange(game, c.before, c.shot);
    const After& a = c.after;
    // The opposite of what is expected, so an untouched flag shows.
    game.messageIsFoul = a.foul ? 0 : 1;
    game.soundFoul = a.foul ? 0 : 1;

    judgeShot(game, rng);

    EXPECT_EQ(game.score[0], a.score[0]);
    EXPECT_EQ(game.score[1], a.score[1]);
    EXPECT_EQ(game.currentBreak, a.brk);
    EXPECT_EQ(game.bestBreak[0], a.best[0]);
    EXPECT_EQ(game.bestBreak[1], a.best[1]);
    EXPECT_EQ(game.redsLeft, a.reds);
    EXPECT_EQ(game.colourOn, a.colourOn);
    EXPECT_EQ(game.colourIndex, a.colourIndex);
    EXPECT_EQ(game.currentPlayer, a.player);
    EXPECT_EQ(game.state, a.state);
    EXPECT_EQ(game.balls[kCueBall].onTable != 0, a.cueOnTable);
    EXPECT_STREQ(game.message, a.message);
    EXPECT_EQ(game.messageIsFoul, a.foul ? 1 : 0);
    EXPECT_EQ(game.soundFoul, a.foul ? 1 : 0);
    EXPECT_EQ(game.winner, a.winner);
    // The tally starts at 0 in a fresh Game, so a decided frame must add exactly one to the winner
    // and nothing to the loser.
    EXPECT_EQ(game.framesWon[0], a.winner == 0 ? 1 : 0);
    EXPECT_EQ(game.framesWon[1], a.winner == 1 ? 1 : 0);
    // A potted ball either returns to its spot or stays down. When red 15 and the black drop
    // together, 15 must stay down and 21 must be back.
    for (int id : c.shot.potted) {
      const Ball& b = game.balls[id];
      if (contains(a.respotted, id)) {
        EXPECT_TRUE(b.onTable) << "ball " << id << " re-spotted";
        // Spots are indexed from the first colour, so the blue, ball 19, is compared with entry 3.
        // The comparison is exact: landing near the spot is not enough.
        EXPECT_EQ(b.x, kColourSpots[id - kFirstColour].x) << "ball " << id;
        EXPECT_EQ(b.y, kColourSpots[id - kFirstColour].y) << "ball " << id;
      } else {
        EXPECT_FALSE(b.onTable) << "ball " << id << " stays down";
      }
    }
  }
}

// The decision is a function of the record it is given: it changes nothing
// of it, and says what the judgement of the same record then does.
TEST(RefereeDecisions, TheDecisionChangesNothingAndForetellsTheJudgement) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Game game;
    Rng rng = {kRngSeed};
    arrange(game, c.before, c.shot);
    // The decision gets a copy of its own, and a second copy serves as the reference. The original
    // stays untouched for the judgement further down.
    Game copy = game;
    const Game before = game;
    const ShotVerdict v = decideShot(copy);
    // Comparing bytes covers the whole Game, so a field added later is checked without being
    // listed here.
    EXPECT_EQ(std::memcmp(&copy, &before, sizeof copy), 0) << "the decision changes nothing";
    const After& a = c.after;
    EXPECT_EQ(v.foul, a.foul ? 1 : 0);
    EXPECT_EQ(v.frameDecided, a.state == FrameOver ? 1 : 0);
    const int striker = c.before.player;
    // The table holds no points column, so they are derived from the scores. For the pink after a
    // red, 1 becomes 7 and the gain is 6; for the foul on the final black, the opponent goes from
    // 40 to 47 and 7 are given.
    const int gain = a.score[striker] - c.before.score[striker];
    const int given = a.score[striker ^ 1] - c.before.score[striker ^ 1];
    EXPECT_EQ(v.points, a.foul ? 0 : gain);
    EXPECT_EQ(v.foulValue, a.foul ? given : 0);
    // Once the frame is decided the table holds the end-of-frame text, which replaces the shot's
    // own message, so there is nothing to compare the verdict's message with.
    if (a.state != FrameOver) {
      EXPECT_EQ(v.nextPlayer, a.player);
      EXPECT_STREQ(v.message, a.message);
    }

    judgeShot(game, rng);
    if (a.state != FrameOver) {
      EXPECT_STREQ(game.message, v.message);
    }
    // This holds for decided frames too: the foul cue survives even when the foul message gives
    // way to the result.
    EXPECT_EQ(game.soundFoul, v.foul);
  }
}

TEST(RefereeDecisions, LegalityComesFromTheStrikeNotTheLiveState) {
  // The live rule state says the colour phase with the black on; the strike
  // saw a red on. Potting a red must score as a red.
  Game game;
  Rng rng = {kRngSeed};
  arrange(game, Before{}, Shot{15, {15}, false});
  // Changed after arrange has filled the record, so redsBefore is still 15 while the live state
  // has no reds. A referee reading the live fields would call ball 15 a wrong ball.
  game.redsLeft = 0;
  game.colourIndex = 5;
  judgeShot(game, rng);
  EXPECT_STREQ(game.message, "Player 1 potted a red (+1) - break 1");
  EXPECT_EQ(game.soundFoul, 0);
}

TEST(RefereeDecisions, NamesAgainstTheComputer) {
  Game game;
  Rng rng = {kRngSeed};
  arrange(game, Before{}, Shot{15, {}, true});
  // A non-zero level makes player 1 the computer, and the names become You and Computer instead of
  // Player 1 and Player 2. It has to follow arrange, which resets the Game.
  game.playerLevel[1] = 2;
  judgeShot(game, rng);
  EXPECT_STREQ(game.message, "FOUL (cue ball potted)! 4 points to Computer - cue ball in hand");
  // The same record is used again with the in-off cleared. The first foul has already passed the
  // turn to player 1, so this one gives its points to You.
  game.shot.cuePotted = 0;
  game.shot.firstHit = -1;
  judgeShot(game, rng);  // the computer now strikes and hits nothing
  EXPECT_STREQ(game.message, "FOUL (no ball hit)! 4 points to You");
}

// ---- End of the frame --------------------------------------------------------

// A frame of game against the computer with only the black left, the
// scores given and player `striker` to play.
void blackOnly(Game& game, int striker, int score0, int score1) {
  game = Game{};
  game.playerLevel[1] = 3;
  rackFrame(game, 0);
  // Stops short of the black, which stays where the rack put it.
  for (int id = 1; id < kBlackBall; ++id) game.balls[id].onTable = 0;
  game.redsLeft = 0;
  game.colourIndex = 5;
  game.currentPlayer = striker;
  game.score[0] = score0;
  game.score[1] = score1;
  game.balls[kCueBall] = Ball{400.0f, 300.0f, 0.0f, 0.0f, 1, 0.0f, 0.0f};
  game.state = Aiming;
}

// The strike's snapshot of game's rule state, then what the physics saw,
// judged.
void shoot(Game& game, Rng& rng, int firstHit, bool blackPotted, bool cuePotted) {
  game.shot = ShotRecord{};
  // Taken from the live state rather than from parameters, so a second call on the same Game
  // continues from whatever the first judgement left.
  game.shot.redsBefore = game.redsLeft;
  game.shot.colourOnBefore = game.colourOn;
  game.shot.colourIndexBefore = game.colourIndex;
  game.shot.firstHit = firstHit;
  // After a re-spot the cue ball is in hand and off the table. Putting it back stands in for the
  // player placing it before the next strike.
  game.balls[kCueBall].onTable = 1;
  if (blackPotted) {
    game.balls[kBlackBall].onTable = 0;
    // Away from the black's spot at 918, 375, so a re-spot that forgot to move the ball would
    // show.
    game.balls[kBlackBall].x = 1002.0f;
    game.balls[kBlackBall].y = 148.0f;
    game.shot.potted[game.shot.pottedCount++] = kBlackBall;
  }
  if (cuePotted) {
    game.shot.cuePotted = 1;
    game.balls[kCueBall].onTable = 0;
  }
  game.state = Rolling;
  judgeShot(game, rng);
}

// A levelled frame goes on with the cue ball in hand even if it was not potted. The tests expect
// the turn to go to the player who would not have been next: the opponent after a pot, the
// offender after a foul.
void expectRespottedBlack(const Game& game, int toPlay, const char* message) {
  EXPECT_EQ(game.state, BallInHand);
  EXPECT_EQ(game.currentPlayer, toPlay);
  EXPECT_EQ(game.balls[kCueBall].onTable, 0) << "the cue ball is in hand";
  EXPECT_EQ(game.balls[kBlackBall].onTable, 1);
  EXPECT_EQ(game.balls[kBlackBall].x, 918.0f);
  EXPECT_EQ(game.balls[kBlackBall].y, 375.0f);
  EXPECT_EQ(game.redsLeft, 0);
  EXPECT_EQ(game.colourOn, 0);
  EXPECT_EQ(game.colourIndex, 5) << "the black is on";
  EXPECT_EQ(game.currentBreak, 0);
  EXPECT_EQ(game.winner, -1);
  // Requires a Game whose tally started at 0; a test that presets framesWon cannot use this
  // helper.
  EXPECT_EQ(game.framesWon[0] + game.framesWon[1], 0);
  EXPECT_STREQ(game.message, message);
}

struct EndOfFrame : ::testing::Test {
  Game game{};
  Rng rng = {kRngSeed};
};

TEST_F(EndOfFrame, PotOfTheBlackLevelsTheScoresThenTheNextPotDecides) {
  blackOnly(game, 1, 47, 40);
  // The pot adds 7 to 40, giving 47-47, so the frame stays open.
  shoot(game, rng, kBlackBall, true, false);
  expectRespottedBlack(game, 0, "Scores level! Black respotted - You places the cue ball");
  EXPECT_EQ(game.bestBreak[1], 7) << "the break counted before it was cleared";

  // Player 0 strikes now, because the re-spot handed over the turn. The second 7 makes it 54-47.
  shoot(game, rng, kBlackBall, true, false);
  EXPECT_EQ(game.state, FrameOver);
  EXPECT_EQ(game.winner, 0);
  EXPECT_EQ(game.framesWon[0], 1);
  EXPECT_EQ(game.framesWon[1], 0);
  EXPECT_STREQ(game.message, "Frame over - You wins 54-47");
}

TEST_F(EndOfFrame, FoulOnTheBlackLevelsTheScoresAndTheOffenderPlacesTheBall) {
  blackOnly(game, 1, 30, 37);
  // Hitting nothing with the black on gives 7 to player 0, so 30-37 becomes 37-37.
  shoot(game, rng, -1, false, false);
  expectRespottedBlack(game, 1, "Scores level! Black respotted - Computer places the cue ball");
  EXPECT_EQ(game.soundFoul, 1);
  EXPECT_EQ(game.messageIsFoul, 1);

  // The next foul on the re-spotted black decides.
  shoot(game, rng, kBlackBall, false, true);
  EXPECT_EQ(game.state, FrameOver);
  EXPECT_EQ(game.winner, 0);
  EXPECT_EQ(game.framesWon[0], 1);
  EXPECT_STREQ(game.message, "Frame over - You wins 44-37");
}

TEST_F(EndOfFrame, FoulPottingTheBlackLevelsTheScores) {
  // The black went down with the cue ball: it is back on its spot once.
  blackOnly(game, 0, 44, 37);
  // The foul gives 7 to player 1 for 44-44. The striker gets nothing for the black; had it
  // counted, the scores would not be level.
  shoot(game, rng, kBlackBall, true, true);
  expectRespottedBlack(game, 0, "Scores level! Black respotted - You places the cue ball");
}

TEST_F(EndOfFrame, FoulByTheLeaderCanLoseTheFrame) {
  blackOnly(game, 1, 20, 24);
  // Player 1 leads by 4 and gives away 7, turning 20-24 into 27-24 for the opponent.
  shoot(game, rng, -1, false, false);
  EXPECT_EQ(game.state, FrameOver);
  EXPECT_EQ(game.winner, 0);
  EXPECT_EQ(game.framesWon[0], 1);
  EXPECT_STREQ(game.message, "Frame over - You wins 27-24");
}

TEST_F(EndOfFrame, WinnerNamedWithTheWinnersScoreFirst) {
  blackOnly(game, 1, 40, 63);
  // Starting from 2 shows that the win is added to the tally: it must reach 3, not be set to 1.
  game.framesWon[1] = 2;
  shoot(game, rng, kBlackBall, true, false);
  EXPECT_EQ(game.winner, 1);
  EXPECT_EQ(game.framesWon[1], 3);
  EXPECT_EQ(game.framesWon[0], 0);
  // The scores are stored as 40 and 70 in player order, but the message puts the winner's 70
  // first.
  EXPECT_STREQ(game.message, "Frame over - Computer wins 70-40");
}

}  // namespace

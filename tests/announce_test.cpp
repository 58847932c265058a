// What a screen reader is told: a frame step by step, each change told
// once in words (the menu, the turn and the ball on, a pot, a foul with its
// balls, a miss, the score after every shot, a question, the end), nothing
// while the balls roll, and the count the page follows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/announce.h"
#include "app/game.h"
#include "app/input.h"
#include "platform/headless/headless.h"
#include "rules/referee.h"

namespace {

struct AnnounceTest : ::testing::Test {
  void SetUp() override {
    resetGlobals();
    headless::reset();
  }
  Told told = {};
  std::string tell() {
    char out[kAnnouncementSize];
    announceChanges(game, app.view, app.question, told, out, sizeof out);
    return out;
  }
};

// A judged shot of the live game, the referee's own verdict on it.
void judged(int redsBefore, int colourOnBefore, int firstHit, int potted, float elapsed,
            int colourIndexBefore = 0) {
  game.state = Rolling;
  game.shot = ShotRecord{};
  game.shot.redsBefore = redsBefore;
  game.shot.colourOnBefore = colourOnBefore;
  game.shot.colourIndexBefore = colourIndexBefore;
  game.shot.firstHit = firstHit;
  if (potted > 0) {
    game.shot.pottedCount = 1;
    game.shot.potted[0] = potted;
    game.balls[potted].onTable = 0;
  }
  game.shot.elapsed = elapsed;
  judgeShot(game, rng);
}

TEST_F(AnnounceTest, AFrameToldOnceInOrder) {
  const char* const kMenu =
      "Main menu. 1, 2 or 3: play the computer, easy, medium or hard. 4: two players. 5: a "
      "practice table. Esc: quit.";
  struct Step {
    const char* name;
    void (*change)();
    const char* told;
  };
  const Step steps[] = {
      {"the menu", [] {}, kMenu},
      {"the menu again", [] {}, ""},
      {"a match", [] { startMatch(1); },
       "You to break - place the cue ball in the D. You to play from hand, ball on red."},
      {"the cue ball placed", [] { placeCueBall(game, 250.0f, 400.0f); }, ""},
      {"the strike, and a switch while the balls roll", [] {
         game.state = Rolling;
         app.view.soundEnabled = 0;
       }, ""},
      {"a pot, then the switch", [] { judged(15, 0, 3, 3, 2.0f); },
       "You potted a red (+1) - break 1. Score: You 1, Computer 0. "
       "You to play, ball on any colour. Sound off."},
      {"a foul, its balls named", [] { judged(14, 1, 5, 0, 1.5f); },
       "FOUL (wrong ball hit)! 4 points to Computer (red hit first). Score: You 1, Computer 4. "
       "Computer to play, ball on red."},
      {"a miss", [] { judged(14, 0, 7, 0, 3.25f); },
       "Computer missed - You to play. Score: You 1, Computer 4. You to play, ball on red."},
      {"nothing new", [] {}, ""},
      {"the power set", [] { app.view.powerSteps = 9; }, "Power 45 percent."},
      {"the labels", [] { app.view.ballLabels = 1; }, "Ball values on."},
      {"a question", [] { openQuestion("Feltwick", "Concede this frame?", QuestionAction::Concede); },
       "Concede this frame? Y or Enter: yes. N or Esc: no."},
      {"the question still open", [] {}, ""},
      {"conceded", [] {
         app.question.open = false;
         concedeFrame();
       },
       "You conceded - Computer wins the frame. Score: You 1, Computer 4. "
       "Frames won: You 0, Computer 1. Enter: next frame. M: main menu."},
      {"the next frame", [] { newFrame(1); },
       "Computer to break - place the cue ball in the D. Computer to play from hand, ball on red."},
      {"back to the menu", [] { returnToMenu(); }, kMenu},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.change();
    EXPECT_EQ(tell(), s.told);
  }
}

// The frame over by its last shot: the outcome, the score, the frames and
// what to press next, in one announcement.
TEST_F(AnnounceTest, TheEndOfAFrame) {
  startMatch(0);
  game.redsLeft = 0;
  game.colourIndex = 5;
  game.score[0] = 40;
  game.score[1] = 30;
  for (int id = 1; id < kBlackBall; ++id) game.balls[id].onTable = 0;
  game.state = Aiming;
  tell();
  judged(0, 0, kBlackBall, kBlackBall, 4.0f, 5);
  ASSERT_EQ(game.state, FrameOver);
  EXPECT_EQ(tell(),
            "Frame over - Player 1 wins 47-30. Score: Player 1 47, Player 2 30. "
            "Frames won: Player 1 1, Player 2 0. Enter: next frame. M: main menu.");
  EXPECT_EQ(tell(), "");
}

// A practice table tells its one player's score, never an opponent's, and
// its end without frames won.
TEST_F(AnnounceTest, APracticeTableTellsOneScore) {
  startPractice();
  tell();
  judged(15, 0, 3, 3, 2.0f);
  EXPECT_EQ(tell(), "You potted a red (+1) - break 1. Score: You 1. You to play, ball on any colour.");
  game.redsLeft = 0;
  game.colourIndex = 5;
  for (int id = 1; id < kBlackBall; ++id) game.balls[id].onTable = 0;
  game.state = Aiming;
  tell();
  judged(0, 0, kBlackBall, kBlackBall, 4.0f, 5);
  ASSERT_EQ(game.state, FrameOver);
  EXPECT_EQ(tell(), "Table cleared - 8 points. Score: You 8. Enter: next frame. M: main menu.");
}

// The live announcer behind the page's view: a new text moves the count on,
// nothing new leaves both as they were.
TEST_F(AnnounceTest, TheLiveCountMovesOnlyWithNews) {
  EXPECT_EQ(controlsView().announcements, 0);
  EXPECT_STREQ(controlsView().announcement, "");
  noteAnnouncement();
  EXPECT_EQ(controlsView().announcements, 1);
  EXPECT_NE(std::strstr(controlsView().announcement, "Main menu"), nullptr);
  noteAnnouncement();
  EXPECT_EQ(controlsView().announcements, 1);
  onKeyDown(Key::Num4, true);
  noteAnnouncement();
  EXPECT_EQ(controlsView().announcements, 2);
  EXPECT_STREQ(controlsView().announcement,
               "Player 1 to break - place the cue ball in the D. Player 1 to play from hand, ball on red.");
  resetGlobals();
  EXPECT_EQ(controlsView().announcements, 0);
}

}  // namespace

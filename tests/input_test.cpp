// Mouse and keyboard rules: placement in the D, charging and releasing,
// auto-repeat, the question boxes, spin dragging, aiming and the menu.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "app/game.h"
#include "app/input.h"
#include "app/question.h"
#include "platform/headless/headless.h"
#include "state/float_math.h"

namespace {

// The brown's spot shares its x with the baulk line, so 285.85 also appears below as the x
// expected from clicks, previews and taps right of the D. The point (285.85, 375) is the centre
// from which the tap test measures the D's arc as well.
constexpr float kBrownX = 285.85f;
constexpr float kBrownY = 375.0f;
const char* const kLeaveText = "Leave this frame and return to the main menu?";

// Puts the global state of the game and of the headless backend back to a fresh match, so a test
// sets up just the situation it needs and then calls the input handlers directly. No main loop
// runs behind them: time passes when a test calls updateGame or runIteration itself, and tests
// read the results straight from game and app.
struct InputTest : ::testing::Test {
  void SetUp() override {
    resetGlobals();
    headless::reset();
    app.view.inGame = true;
    // A level of 1 makes player 1 the computer, so a test switches to the computer's turn merely
    // by setting currentPlayer to 1.
    game.playerLevel[1] = 1;
    game.winner = -1;
  }
  void ballInHand() { game.state = BallInHand; }
  // Sets the cue ball at rest and on the table, but leaves the aim angle and the other balls
  // alone. A test that depends on the angle sets it afterwards.
  void aimingFrom(float x, float y) {
    game.state = Aiming;
    game.balls[kCueBall] = {x, y, 0.0f, 0.0f, 1, 0.0f, 0.0f};
  }
  void putBrown() { game.balls[18] = {kBrownX, kBrownY, 0.0f, 0.0f, 1, 0.0f, 0.0f}; }
  // Counts the questions asked since the last headless::reset(), answered or not, so a test that
  // asks twice expects 2 the second time.
  size_t questionCount() const { return headless::questions().size(); }
};

// A press right of the D is pulled back to the baulk line, while one left of it is refused rather
// than moved. After a placement the cue points from the ball at (802, 375): for the click at (250,
// 395) that is atan2(-20, 552), about -0.036 rad.
TEST_F(InputTest, PlacementClicksInTheD) {
  struct Case {
    const char* name;
    bool brownOn;
    int x, y;
    bool placed;
    float px, py;
  };
  const Case cases[] = {
      {"right of the D goes to the baulk line", false, 400, 375, true, 285.85f, 375.0f},
      {"left of the D is refused", false, 50, 375, false, 0, 0},
      {"inside the D", false, 250, 395, true, 250.0f, 395.0f},
      {"on the brown is refused", true, 285, 375, false, 0, 0},
      {"the same spot with the brown off", false, 285, 375, true, 285.0f, 375.0f},
      {"above the table clamps onto the cushion line, outside the D", false, 250, 20, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // GoogleTest runs SetUp once per test, not once per table row. Without this call a row would
    // inherit the placed ball and the Aiming state of the row before it; the other tables in this
    // fixture do the same.
    SetUp();
    ballInHand();
    if (c.brownOn) putBrown();
    onLeftButtonDown(c.x, c.y);
    onLeftButtonUp(c.x, c.y);
    const Ball& cue = game.balls[kCueBall];
    if (!c.placed) {
      EXPECT_EQ(game.state, BallInHand);
      EXPECT_EQ(cue.onTable, 0);
      continue;
    }
    EXPECT_EQ(game.state, Aiming);
    EXPECT_EQ(cue.onTable, 1);
    EXPECT_EQ(cue.x, c.px);
    EXPECT_EQ(cue.y, c.py);
    EXPECT_EQ(game.aimAngle, gameAtan2(375.0f - c.py, 802.0f - c.px));
    // Fine aiming turns the cue by the change since lastMouseAngle, so placing the ball must bring
    // the two angles together. Otherwise the first move with Shift held would turn the cue by a
    // stale difference.
    EXPECT_EQ(app.lastMouseAngle, game.aimAngle);
    EXPECT_FALSE(app.view.charging) << "the placing click does not charge";
  }
}

// Pressing the button, Space and C belong to the player whose turn it is and do nothing while the
// computer plays. A and S change the display and the sound, not the match, so they keep working.
TEST_F(InputTest, ComputerTurnRefusesPressesButNotKeys) {
  game.currentPlayer = 1;
  ballInHand();
  onLeftButtonDown(250, 375);
  EXPECT_EQ(game.state, BallInHand);
  aimingFrom(250.0f, 375.0f);
  onLeftButtonDown(700, 375);
  EXPECT_FALSE(app.view.charging);
  onKeyDown(Key::Space, true);
  EXPECT_FALSE(app.view.charging);
  onKeyDown(Key::C, true);
  EXPECT_EQ(questionCount(), 0u);
  onKeyDown(Key::A, true);
  // The guide mode is 2 after a reset and A steps it 2, 0, 1, 2, so one accepted press shows as 0.
  EXPECT_EQ(app.view.guideMode, 0);
  onKeyDown(Key::S, true);
  EXPECT_EQ(app.view.soundEnabled, 0);
}

// A charge of 0.04 or less is dropped; above it the release strikes, from the
// left button or from Space alike.
TEST_F(InputTest, ReleaseStrikesOnlyAboveTheThreshold) {
  struct Case {
    bool space;
    float power;
    bool shot;
  };
  const Case cases[] = {{false, 0.04f, false}, {false, 0.041f, true}, {true, 0.04f, false},
                        {true, 0.5f, true},    {false, 0.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.space ? "space " : "button ") << c.power);
    SetUp();
    aimingFrom(250.0f, 375.0f);
    if (c.space) onKeyDown(Key::Space, true);
    else onLeftButtonDown(700, 375);
    ASSERT_TRUE(app.view.charging);
    EXPECT_EQ(app.view.power, 0.0f);
    // No updateGame call comes between press and release, so the charge would stay at 0. Writing
    // the power by hand lets a row land exactly on the limit of 0.04 or just above it.
    app.view.power = c.power;
    if (c.space) onKeyUp(Key::Space);
    else onLeftButtonUp(700, 375);
    EXPECT_FALSE(app.view.charging);
    EXPECT_EQ(game.state, c.shot ? Rolling : Aiming);
    EXPECT_EQ(game.balls[kCueBall].vx != 0.0f, c.shot);
  }
}

TEST_F(InputTest, MouseIsCapturedWhileTheLeftButtonIsHeld) {
  aimingFrom(250.0f, 375.0f);
  onLeftButtonDown(700, 375);
  EXPECT_TRUE(headless::mouseCaptured());
  // The release lies above the window's top edge. Capture is what brings such a release to the
  // window at all; the power is still 0 here, so the release ends the capture without a shot.
  onLeftButtonUp(1500, -40);
  EXPECT_FALSE(headless::mouseCaptured());
}

TEST_F(InputTest, RightButtonAndFocusLossDropTheCharge) {
  aimingFrom(250.0f, 375.0f);
  onLeftButtonDown(700, 375);
  // The power is well above the 0.04 a strike needs, so a charge that survived the right press
  // would shoot on the release below and leave Aiming. The same holds for the Space charge after
  // it.
  app.view.power = 0.6f;
  onRightButtonDown();
  EXPECT_FALSE(app.view.charging);
  onLeftButtonUp(700, 375);
  EXPECT_EQ(game.state, Aiming) << "a cancelled charge never shoots";

  onKeyDown(Key::Space, true);
  app.view.power = 0.6f;
  onFocusLost();
  onKeyUp(Key::Space);
  EXPECT_EQ(game.state, Aiming);

  // This is the centre of the spin widget, so the press grabs the spin instead of starting a
  // charge.
  onLeftButtonDown(1000, 690);
  EXPECT_TRUE(app.spinDragging);
  onFocusLost();
  EXPECT_FALSE(app.spinDragging);
}

// The second argument of onKeyDown tells a fresh press (true) from an auto-repeat (false). A
// restarted charge would fall back to power 0, which is why the test looks for the 0.3 it wrote
// before the repeats.
TEST_F(InputTest, AutoRepeatNeverRestartsAChargeOrReopensAQuestion) {
  aimingFrom(250.0f, 375.0f);
  onKeyDown(Key::Space, true);
  app.view.power = 0.3f;
  for (int i = 0; i < 5; ++i) onKeyDown(Key::Space, false);
  EXPECT_TRUE(app.view.charging);
  EXPECT_EQ(app.view.power, 0.3f);
  onKeyUp(Key::Space);

  // The Space release above struck at 0.3 and set the balls rolling. The state goes back to Aiming
  // by hand because C asks nothing while they roll.
  game.state = Aiming;
  onKeyDown(Key::H, true);
  EXPECT_TRUE(app.view.helpVisible);
  onKeyDown(Key::H, false);
  EXPECT_TRUE(app.view.helpVisible) << "a held H does not toggle again";
  onKeyDown(Key::H, true);
  EXPECT_FALSE(app.view.helpVisible);

  // With no answer queued the headless box says No, so the match stays open and C can ask the
  // second question.
  onKeyDown(Key::Escape, true);
  EXPECT_EQ(questionCount(), 1u);
  for (int i = 0; i < 5; ++i) onKeyDown(Key::Escape, false);
  onKeyDown(Key::C, true);
  EXPECT_EQ(questionCount(), 2u);
  for (int i = 0; i < 5; ++i) onKeyDown(Key::C, false);
  EXPECT_EQ(questionCount(), 2u);
}

// Escape undoes the innermost thing first: the first press drops the charge and asks nothing, and
// it takes a second press to ask about leaving. Merging the two steps would put a question in
// front of a player who just wanted to call off a shot.
TEST_F(InputTest, EscapeWhileChargingOnlyCancels) {
  aimingFrom(250.0f, 375.0f);
  onLeftButtonDown(700, 375);
  onKeyDown(Key::Escape, true);
  EXPECT_FALSE(app.view.charging);
  EXPECT_EQ(questionCount(), 0u);
  EXPECT_TRUE(app.view.inGame);

  onKeyDown(Key::Escape, true);
  ASSERT_EQ(questionCount(), 1u);
  EXPECT_EQ(headless::questions()[0].title, "Feltwick");
  EXPECT_EQ(headless::questions()[0].text, kLeaveText);
  EXPECT_TRUE(app.view.inGame) << "answered No";

  // The answer must be queued before the key, because the native box is asked and answered inside
  // onKeyDown.
  headless::queueAnswer(true);
  onKeyDown(Key::Escape, true);
  EXPECT_FALSE(app.view.inGame);
}

TEST_F(InputTest, EscapeInFrameOverAndInTheMenuAskNothing) {
  game.state = FrameOver;
  onKeyDown(Key::Escape, true);
  EXPECT_EQ(questionCount(), 0u);
  EXPECT_FALSE(app.view.inGame) << "straight back to the menu";

  onKeyDown(Key::Escape, true);
  // The same key has a second meaning once the first press has cleared inGame: in the menu it asks
  // to quit.
  EXPECT_TRUE(app.quitRequested);
  EXPECT_EQ(questionCount(), 0u);
}

// An open help panel takes the keys and the mouse press before the game sees them, so the guide
// mode keeps its starting value of 2 and no charge begins. Escape then closes the panel and goes
// no further, so it asks no question either.
TEST_F(InputTest, HelpPanelSwallowsKeysUntilEscape) {
  aimingFrom(250.0f, 375.0f);
  onKeyDown(Key::H, true);
  onKeyDown(Key::A, true);
  onKeyDown(Key::Space, true);
  onLeftButtonDown(700, 375);
  EXPECT_EQ(app.view.guideMode, 2);
  EXPECT_FALSE(app.view.charging);
  onKeyDown(Key::Escape, false);
  EXPECT_FALSE(app.view.helpVisible) << "Esc closes help even auto-repeated";
  EXPECT_EQ(questionCount(), 0u);
}

TEST_F(InputTest, ConcedeOnlyInAHumansAiming) {
  struct Case {
    const char* name;
    GameState state;
    int player;
    bool asks;
  };
  const Case cases[] = {
      {"human aiming", Aiming, 0, true},
      {"computer aiming", Aiming, 1, false},
      {"rolling", Rolling, 0, false},
      {"ball in hand", BallInHand, 0, false},
      {"frame over", FrameOver, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    aimingFrom(250.0f, 375.0f);
    // Replaces the Aiming that aimingFrom has just set; the cue ball stays on the table, so the
    // rows differ in state and player alone.
    game.state = c.state;
    game.currentPlayer = c.player;
    onKeyDown(Key::C, true);
    ASSERT_EQ(questionCount(), c.asks ? 1u : 0u);
    if (c.asks) {
      EXPECT_EQ(headless::questions()[0].title, "Feltwick");
      EXPECT_EQ(headless::questions()[0].text, "Concede this frame?");
    }
    EXPECT_EQ(game.state, c.state) << "No, or not asked: nothing changes";
  }
}

// The frame goes to the opponent of the player at the table, hence winner 1 and a frame for player
// 1. The points already scored stay as they were; conceding changes who wins, not the score.
TEST_F(InputTest, ConcedeOnYesGivesTheFrameAway) {
  aimingFrom(250.0f, 375.0f);
  game.score[0] = 12;
  headless::queueAnswer(true);
  onKeyDown(Key::C, true);
  EXPECT_EQ(game.state, FrameOver);
  EXPECT_EQ(game.winner, 1);
  EXPECT_EQ(game.framesWon[1], 1);
  EXPECT_EQ(game.score[0], 12);
  EXPECT_STREQ(game.message, "You conceded - Computer wins the frame");
}

// Space held, then C: the question box takes the focus, so the charge is
// dropped and the Space released after a No plays no shot.
TEST_F(InputTest, AQuestionDropsTheChargeWhateverTheAnswer) {
  aimingFrom(250.0f, 375.0f);
  onKeyDown(Key::Space, true);
  app.view.power = 0.5f;
  headless::queueAnswer(false);
  onKeyDown(Key::C, true);
  EXPECT_EQ(questionCount(), 1u);
  EXPECT_FALSE(app.view.charging);
  onKeyUp(Key::Space);
  EXPECT_EQ(game.state, Aiming) << "no shot";
}

TEST_F(InputTest, MenuKeysAndRowsStartMatches) {
  struct Case {
    bool click;
    Key key;
    int x, y;
    int level;
  };
  const Case cases[] = {
      {false, Key::Num1, 0, 0, 1},     {false, Key::Num2, 0, 0, 2},
      {false, Key::Num3, 0, 0, 3},     {false, Key::Num4, 0, 0, 0},
      {true, Key::Other, 500, 300, 1}, {true, Key::Other, 500, 380, 2},
      {true, Key::Other, 500, 440, 3}, {true, Key::Other, 500, 500, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.click ? "row for level " : "key for level ") << c.level);
    SetUp();
    app.view.inGame = false;
    // No key or row gives level 7, so the level checked below must have been written by the start
    // of the match and cannot be the 1 that the fixture leaves behind.
    game.playerLevel[1] = 7;
    if (c.click) onLeftButtonDown(c.x, c.y);
    else onKeyDown(c.key, true);
    EXPECT_TRUE(app.view.inGame);
    EXPECT_EQ(game.playerLevel[1], c.level);
    EXPECT_EQ(game.state, BallInHand);
  }
  SetUp();
  app.view.inGame = false;
  // The first row covers y 292 to 339 and the second begins at 352, so 345 falls in the gap. The
  // press must start nothing, and neither must a key without a menu entry.
  onLeftButtonDown(500, 345);  // between two rows
  onKeyDown(Key::A, true);
  EXPECT_FALSE(app.view.inGame);
}

TEST_F(InputTest, FrameOverKeysAcceptAutoRepeat) {
  game.state = FrameOver;
  // The computer's phase, its timer and the step accumulator get values a fresh frame would not
  // have. Anything carried over would let the computer start the new frame halfway through a shot,
  // or give the simulation time left from the old one.
  app.computer.computerPhase = BuildPower;
  app.computer.computerTimer = 2.0f;
  app.stepAccumulator = 0.01f;
  onKeyDown(Key::Enter, false);
  EXPECT_EQ(app.nextBreaker, 1);
  EXPECT_EQ(game.state, BallInHand);
  EXPECT_EQ(game.currentPlayer, 1) << "the other player breaks";
  EXPECT_EQ(app.computer.computerPhase, Think);
  EXPECT_EQ(app.computer.computerTimer, 0.0f);
  EXPECT_EQ(app.stepAccumulator, 0.0f);
  game.state = FrameOver;
  onKeyDown(Key::A, true);
  EXPECT_EQ(app.view.guideMode, 2) << "other keys do nothing in FRAME OVER";
  onKeyDown(Key::M, false);
  EXPECT_FALSE(app.view.inGame);
}

TEST_F(InputTest, ToggleKeys) {
  aimingFrom(250.0f, 375.0f);
  const int guides[] = {0, 1, 2, 0};
  for (int g : guides) {
    onKeyDown(Key::A, true);
    EXPECT_EQ(app.view.guideMode, g);
  }
  onKeyDown(Key::S, true);
  EXPECT_EQ(app.view.soundEnabled, 0);
  onKeyDown(Key::S, true);
  EXPECT_EQ(app.view.soundEnabled, 1);
  game.spinSide = 0.4f;
  game.spinTop = -0.3f;
  onKeyDown(Key::X, true);
  EXPECT_EQ(game.spinSide, 0.0f);
  EXPECT_EQ(game.spinTop, 0.0f);
  for (int labels : {1, 0}) {
    onKeyDown(Key::L, true);
    EXPECT_EQ(app.view.ballLabels, labels);
    // The view given to the on-screen controls must follow the game's own flag, here turned from
    // an int into a bool.
    EXPECT_EQ(controlsView().ballLabels, labels != 0);
  }
  onKeyDown(Key::L, false);
  EXPECT_EQ(app.view.ballLabels, 0) << "an auto-repeat toggles nothing";
}

// The widget's centre is (1000, 690) and 26 px make one unit of spin, so 13 px to the right gives
// 13 / 26 = 0.5. Screen y grows downwards while top spin is positive upwards, so the vertical
// offset changes sign.
TEST_F(InputTest, SpinDragIsLimitedToTheDisc) {
  game.state = Rolling;  // the widget works while the balls roll
  onLeftButtonDown(1013, 690);
  EXPECT_TRUE(app.spinDragging);
  EXPECT_EQ(game.spinSide, 0.5f);
  EXPECT_EQ(game.spinTop, 0.0f);
  onMouseMove(1000, 703);
  EXPECT_EQ(game.spinTop, -0.5f) << "down is screw";
  // The offset (300, -400) is 500 px long, far outside the disc. Its direction (0.6, 0.8) is kept
  // and its length cut to 0.95, which gives a side of 0.57 and a top of 0.76.
  onMouseMove(1000 + 300, 690 - 400);
  const float len = std::sqrt(game.spinSide * game.spinSide + game.spinTop * game.spinTop);
  EXPECT_NEAR(len, 0.95f, 1e-6f);
  EXPECT_NEAR(game.spinSide, 0.95f * 0.6f, 1e-6f);
  EXPECT_NEAR(game.spinTop, 0.95f * 0.8f, 1e-6f);
  onLeftButtonUp(1300, 290);
  EXPECT_FALSE(app.spinDragging);
  onMouseMove(1000, 690);
  EXPECT_NEAR(game.spinTop, 0.95f * 0.8f, 1e-6f) << "no drag after the release";
  // Just outside the grab radius (34) the press is no spin grab.
  game.state = Aiming;
  onLeftButtonDown(1034, 690);
  EXPECT_FALSE(app.spinDragging);
  EXPECT_TRUE(app.view.charging);
}

// With Shift held the cue turns by 0.12 of the change in the mouse's angle rather than jumping to
// it. The first move, without Shift, sets both the aim and lastMouseAngle to 0; the quarter turn
// to (500, 475) then adds 0.12 * 1.571, about 0.188 rad.
TEST_F(InputTest, FineAimTurnsAtATenthOfTheMouse) {
  aimingFrom(500.0f, 375.0f);
  onMouseMove(600, 375);
  EXPECT_EQ(game.aimAngle, 0.0f);
  headless::setKeyHeld(HeldKey::Shift, true);
  onMouseMove(500, 475);
  const float quarter = gameAtan2(100.0f, 0.0f);
  EXPECT_FLOAT_EQ(game.aimAngle, 0.12f * quarter);
  EXPECT_EQ(app.lastMouseAngle, quarter);
  // Across the -pi/pi seam the shorter way round is taken.
  onMouseMove(400, 376);
  // The two mouse angles are about 3.1316 and -3.1316. Their plain difference of -6.263 would
  // swing the cue back by 0.75 rad; adding a full turn leaves 0.02, of which the cue takes 0.0024.
  const float nearPi = gameAtan2(1.0f, -100.0f);
  onMouseMove(400, 374);
  const float nearMinusPi = gameAtan2(-1.0f, -100.0f);
  const float before = 0.12f * quarter + 0.12f * (nearPi - quarter);
  EXPECT_NEAR(game.aimAngle, before + 0.12f * (nearMinusPi - nearPi + 6.28318531f), 1e-5f);
  headless::setKeyHeld(HeldKey::Shift, false);
  onMouseMove(500, 275);
  EXPECT_EQ(game.aimAngle, gameAtan2(-100.0f, 0.0f)) << "without Shift the cue points at the mouse";
}

// Close to the ball a pixel of mouse travel means a large change of angle, so moves within 10 px
// are ignored. lastMouseAngle must stay put as well, or a later fine move would start from an
// angle the cue did not follow.
TEST_F(InputTest, DeadZoneAroundTheCueBall) {
  aimingFrom(500.0f, 375.0f);
  game.aimAngle = 1.0f;
  app.lastMouseAngle = 2.0f;
  onMouseMove(506, 382);  // 36 + 49 < 100
  EXPECT_EQ(game.aimAngle, 1.0f);
  EXPECT_EQ(app.lastMouseAngle, 2.0f);
  onMouseMove(500, 385);  // exactly 10 px away: aims
  EXPECT_EQ(game.aimAngle, gameAtan2(10.0f, 0.0f));
}

// A client position becomes a view position by taking off the offset and dividing by the scale:
// 825 / 1.5 = 550, and (747 - 185) / 1.5 = 374.67, cut to 374. In the second half (549 - 550) / 2
// = -0.5 becomes 0 and -3 / 2 = -1.5 becomes -1.
TEST_F(InputTest, MouseMapsThroughTheLastPresent) {
  app.view.inGame = false;
  app.viewScale = 1.5f;
  app.viewOffsetY = 185.0f;
  onMouseMove(825, 747);
  EXPECT_EQ(app.view.mouseX, 550);
  EXPECT_EQ(app.view.mouseY, 374);
  app.viewScale = 2.0f;
  app.viewOffsetX = 550.0f;
  app.viewOffsetY = 0.0f;
  onMouseMove(549, -3);
  EXPECT_EQ(app.view.mouseX, 0) << "truncated towards zero";
  EXPECT_EQ(app.view.mouseY, -1);
}

TEST_F(InputTest, MenuRowsUnderTheMouse) {
  struct Case {
    int x, y, row;
  };
  // A row is 48 px high and starts 60 px below the one before, with x running from 360 to 739. The
  // cases sit on both sides of these edges: 339 is in the first row and 340 is in none.
  const Case cases[] = {{360, 292, 0}, {739, 339, 0}, {359, 300, -1}, {740, 300, -1},
                        {500, 340, -1}, {500, 352, 1}, {500, 459, 2}, {500, 519, 3},
                        {500, 520, -1}, {500, 291, -1}};
  app.view.inGame = false;
  for (const Case& c : cases) {
    onMouseMove(c.x, c.y);
    EXPECT_EQ(app.view.menuHover, c.row) << c.x << ", " << c.y;
  }
}

// ---- Shots without holding ---------------------------------------------------

// PageUp, PageDown and the wheel move the power a step at a time within
// 0..20 twentieths (auto-repeats step too); only the human to play sets it,
// and not while a charge is held, the help is open or a question waits.
TEST_F(InputTest, PowerStepsFromTheKeysAndTheWheel) {
  // A row sets up its situation, starts from a known number of steps, acts, and names the steps
  // expected. The lambdas capture nothing, so they convert to plain function pointers; the fixture
  // is passed in because its helpers are members.
  struct Case {
    const char* name;
    void (*situation)(InputTest&);
    int from;
    void (*act)();
    int steps;
  };
  const Case cases[] = {
      {"PageUp thrice", [](InputTest& t) { t.aimingFrom(250, 375); }, 0,
       [] { onKeyDown(Key::PageUp, true); onKeyDown(Key::PageUp, false); onKeyDown(Key::PageUp, false); },
       3},
      {"PageDown", [](InputTest& t) { t.aimingFrom(250, 375); }, 5,
       [] { onKeyDown(Key::PageDown, true); }, 4},
      {"not below none", [](InputTest& t) { t.aimingFrom(250, 375); }, 1,
       [] { onKeyDown(Key::PageDown, true); onKeyDown(Key::PageDown, false); }, 0},
      {"not above full", [](InputTest& t) { t.aimingFrom(250, 375); }, 19,
       [] { onKeyDown(Key::PageUp, true); onKeyDown(Key::PageUp, false); }, 20},
      {"the wheel by notches", [](InputTest& t) { t.aimingFrom(250, 375); }, 6,
       [] { onWheel(3); onWheel(-1); }, 8},
      {"a huge wheel turn clamps", [](InputTest& t) { t.aimingFrom(250, 375); }, 6,
       [] { onWheel(-2147483647); }, 0},
      {"with the cue ball in hand", [](InputTest& t) { t.ballInHand(); }, 2,
       [] { onWheel(1); }, 3},
      {"not for the computer", [](InputTest& t) { t.aimingFrom(250, 375); game.currentPlayer = 1; }, 2,
       [] { onKeyDown(Key::PageUp, true); onWheel(1); }, 2},
      {"not while rolling", [](InputTest&) { game.state = Rolling; }, 2,
       [] { onKeyDown(Key::PageUp, true); }, 2},
      {"not in FRAME OVER", [](InputTest&) { game.state = FrameOver; }, 2,
       [] { onKeyDown(Key::PageUp, true); onWheel(1); }, 2},
      {"not in the menu", [](InputTest&) { app.view.inGame = false; }, 2,
       [] { onKeyDown(Key::PageUp, true); onWheel(1); }, 2},
      {"not with the help open", [](InputTest& t) { t.aimingFrom(250, 375); app.view.helpVisible = true; }, 2,
       [] { onKeyDown(Key::PageUp, true); onWheel(1); }, 2},
      {"not while charging", [](InputTest& t) { t.aimingFrom(250, 375); onKeyDown(Key::Space, true); }, 2,
       [] { onKeyDown(Key::PageUp, true); onWheel(1); }, 2},
      {"not while a question waits", [](InputTest& t) {
         t.aimingFrom(250, 375);
         // A native box would be answered before onKeyDown returns. Drawn in the window, the
         // question is still open when the row's keys and wheel arrive.
         headless::setNativeQuestionBox(false);
         onKeyDown(Key::C, true);
       }, 2, [] { onKeyDown(Key::PageUp, true); onWheel(1); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.situation(*this);
    // Set after the situation, so that the keys a situation presses cannot disturb the starting
    // value.
    app.view.powerSteps = c.from;
    c.act();
    EXPECT_EQ(app.view.powerSteps, c.steps);
    EXPECT_EQ(controlsView().powerSteps, c.steps);
  }
}

// Enter strikes at the power set, exactly as a charge released at that
// power would; nothing set, nothing happens. The power stays for the next
// shot, and a held charge still plays at its own power.
TEST_F(InputTest, EnterStrikesAtThePowerSet) {
  aimingFrom(250.0f, 375.0f);
  game.aimAngle = 0.3f;
  onKeyDown(Key::Enter, true);
  EXPECT_EQ(game.state, Aiming) << "no power set";

  app.view.powerSteps = 9;
  // The expected result comes from striking copies of the game and the generator, taken before the
  // key. Striking with the real generator would advance it, and the game's own strike would then
  // draw other numbers.
  Game expected = game;
  Rng expectedRng = rng;
  strikeCue(expected, expectedRng, 9.0f / 20.0f);
  onKeyDown(Key::Enter, false);
  EXPECT_EQ(game.state, Aiming) << "an auto-repeat strikes nothing";
  onKeyDown(Key::Enter, true);
  EXPECT_EQ(game.state, Rolling);
  EXPECT_EQ(std::memcmp(&game, &expected, sizeof game), 0) << "the same strike as at 0.45";
  // Equal generator states show that the key's strike also drew as many random numbers as the
  // direct one, so later shots stay the same too.
  EXPECT_EQ(rng.state, expectedRng.state);
  EXPECT_EQ(app.view.powerSteps, 9) << "kept for the next shot";

  SetUp();
  aimingFrom(250.0f, 375.0f);
  app.view.powerSteps = 9;
  onKeyDown(Key::Space, true);
  onKeyDown(Key::Enter, true);
  EXPECT_EQ(game.state, Aiming) << "Enter does not cut a held charge short";
  // The held charge is given 0.2 while the steps stand for 0.45, so the speed after the release
  // tells which of the two was used.
  app.view.power = 0.2f;
  Game atCharge = game;
  Rng chargeRng = rng;
  strikeCue(atCharge, chargeRng, 0.2f);
  onKeyUp(Key::Space);
  EXPECT_EQ(game.balls[kCueBall].vx, atCharge.balls[kCueBall].vx) << "the charge's own power";
  EXPECT_EQ(app.view.powerSteps, 9);

  SetUp();
  aimingFrom(250.0f, 375.0f);
  game.currentPlayer = 1;
  app.view.powerSteps = 9;
  onKeyDown(Key::Enter, true);
  EXPECT_EQ(game.state, Aiming) << "never for the computer";
}

// Enter with the cue ball in hand places it: where the preview shows it
// when that is legal, else on its starting spot, else on the first legal
// point of the D.
TEST_F(InputTest, EnterPlacesTheCueBallInHand) {
  struct Case {
    const char* name;
    int mouseX, mouseY;
    bool blockStart;
    float x, y;  // -1: anywhere legal but the start spot
  };
  // The preview follows the mouse with x held back to the baulk line: (600, 330) shows at (285.85,
  // 330), which is legal, while (286, 376) shows almost on top of the brown and is not. The last
  // row blocks the start spot with a ball 3 px away, so both earlier choices fail.
  const Case cases[] = {
      {"at the preview", 250, 420, false, 250.0f, 420.0f},
      {"preview right of the D onto the baulk line", 600, 330, false, 285.85f, 330.0f},
      {"preview outside the D: the start spot", 0, 0, false, kRack[kCueBall].x, kRack[kCueBall].y},
      {"preview on the brown: the start spot", 286, 376, false, kRack[kCueBall].x, kRack[kCueBall].y},
      {"start spot taken: elsewhere in the D", 0, 0, true, -1.0f, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ballInHand();
    putBrown();
    if (c.blockStart) {
      game.balls[3] = {kRack[kCueBall].x + 3.0f, kRack[kCueBall].y, 0.0f, 0.0f, 1, 0.0f, 0.0f};
    }
    onMouseMove(c.mouseX, c.mouseY);
    game.balls[kCueBall].onTable = 0;
    // Legality is judged later against the table as it was before the key, without the cue ball
    // that the key puts on it.
    const Game before = game;
    onKeyDown(Key::Enter, true);
    ASSERT_EQ(game.state, Aiming);
    const Ball& cue = game.balls[kCueBall];
    EXPECT_EQ(cue.onTable, 1);
    if (c.x >= 0.0f) {
      EXPECT_EQ(cue.x, c.x);
      EXPECT_EQ(cue.y, c.y);
    } else {
      EXPECT_TRUE(isLegalCuePlace(before, cue.x, cue.y)) << cue.x << ", " << cue.y;
    }
    EXPECT_EQ(game.aimAngle, gameAtan2(375.0f - cue.y, 802.0f - cue.x));
    EXPECT_EQ(app.lastMouseAngle, game.aimAngle);
  }
  SetUp();
  ballInHand();
  game.currentPlayer = 1;
  onKeyDown(Key::Enter, true);
  EXPECT_EQ(game.state, BallInHand) << "the computer places its own";
}

// Enter keeps what it did before: the next frame from FRAME OVER and Yes
// to a question drawn in the window, neither also striking at the power set.
TEST_F(InputTest, EnterStillAnswersAndStartsTheNextFrame) {
  aimingFrom(250.0f, 375.0f);
  app.view.powerSteps = 10;
  headless::setNativeQuestionBox(false);
  onKeyDown(Key::C, true);
  ASSERT_TRUE(app.question.open);
  onKeyDown(Key::Enter, true);
  onKeyUp(Key::Enter);
  // A question drawn in the window needs this call before its outcome is checked, unlike the
  // native box, which is settled inside the key press.
  runQuestion();
  EXPECT_FALSE(app.question.open);
  EXPECT_EQ(game.state, FrameOver) << "Yes: conceded";
  EXPECT_EQ(game.balls[kCueBall].vx, 0.0f) << "and no shot";
  onKeyDown(Key::Enter, true);
  EXPECT_EQ(game.state, BallInHand) << "the next frame";
  EXPECT_EQ(app.view.powerSteps, 10);
}

// A whole frame against the computer through the main loop, the human
// playing with PageUp, PageDown and Enter alone: Enter places the cue ball
// in hand and strikes at the power the keys set, shot after shot, until
// the frame is over; Enter then starts the next one.
TEST_F(InputTest, AWholeFrameWithThePowerKeysAndEnterOnly) {
  // Clears the match that the fixture opened, because this test has to begin in the menu and start
  // its own match with a key, as a player would.
  resetGlobals();
  headless::reset();
  ASSERT_TRUE(startGame());
  onKeyDown(Key::Num3, true);
  int humanShots = 0;
  int computerShots = 0;
  GameState last = game.state;
  int wanted = 12;
  // The bound turns a frame that does not end into a failed check below instead of a test that
  // hangs. An iteration advances the clock by 50 ms, and the human sends at most one key press in
  // it.
  for (int i = 0; i < 400000 && game.state != FrameOver; ++i) {
    headless::advanceTime(0.05);
    ASSERT_TRUE(runIteration());
    // A shot is counted when the state turns to Rolling, not for the iterations it then lasts. The
    // player is read at that moment, before the end of the shot can pass the turn on.
    if (game.state == Rolling && last != Rolling) ++(isHuman(game.currentPlayer) ? humanShots : computerShots);
    last = game.state;
    if (!app.view.humanToAct) continue;
    if (game.state == BallInHand) {
      onKeyDown(Key::Enter, true);
    } else if (app.view.powerSteps < wanted) {
      onKeyDown(Key::PageUp, true);
    } else if (app.view.powerSteps > wanted) {
      onKeyDown(Key::PageDown, true);
    } else {
      onKeyDown(Key::Enter, true);
      // Another power for the next shot, within the table's reach.
      wanted = 6 + (wanted * 7) % 13;
    }
    onKeyUp(Key::Enter);
  }
  ASSERT_EQ(game.state, FrameOver) << "after " << humanShots << " shots of ours";
  EXPECT_GT(humanShots, 0);
  EXPECT_GT(computerShots, 0);
  EXPECT_GE(game.winner, 0);
  EXPECT_STRNE(game.message, "");
  onKeyDown(Key::Enter, true);
  EXPECT_EQ(game.state, BallInHand);
  shutDownGame();
}

}  // namespace

// ---- Fingers ----------------------------------------------------------------------

// The cue ball alone at rest, struck by the power a place of the control
// gives: how far it rolls up the table before it stops.
float rollAt(int position) {
  // A local game and a generator with a fixed seed make the result depend on the position alone
  // and leave the globals untouched. The aim of -pi/2 points up the screen, where y falls, so the
  // distance is the starting y less the final one. It is a net distance, and a rebound would
  // shorten it.
  Game g = {};
  g.balls[kCueBall] = {230.0f, 590.0f, 0.0f, 0.0f, 1, 0.0f, 0.0f};
  g.state = Aiming;
  g.aimAngle = -kPi / 2.0f;
  Rng r = {kRngSeed};
  strikeCue(g, r, powerAtPosition(position));
  StepMemory s = {};
  while (!ballsAtRest(g)) advanceShot(g, s);
  return 590.0f - g.balls[kCueBall].y;
}

TEST(PowerControl, TheSoftShotsTakeMoreThanHalfTheWayAndMoveLittleFromPlaceToPlace) {
  EXPECT_EQ(powerAtPosition(0), 0.0f);
  EXPECT_EQ(powerAtPosition(kPowerPositions), 1.0f);
  EXPECT_EQ(powerAtPosition(-5), 0.0f);
  EXPECT_EQ(powerAtPosition(kPowerPositions + 5), 1.0f);
  int firstShot = -1;
  // The pass checks that power does not fall anywhere along the control and notes the first place
  // above 0.04, the limit a release must pass to strike.
  for (int p = 1; p <= kPowerPositions; ++p) {
    ASSERT_GE(powerAtPosition(p), powerAtPosition(p - 1)) << "never less power further along, at " << p;
    if (firstShot < 0 && powerAtPosition(p) > 0.04f) firstShot = p;
  }
  ASSERT_GT(firstShot, 0);
  // A finger slip of 3 CSS px is 15 places of a 200 px control: over the
  // soft shots, less than a ball's width of roll.
  constexpr int kSlip = 15;
  constexpr float kFarCushion = 261.0f;  // px up the table from a ball in the D
  int farCushion = -1;
  float worst = 0.0f;
  float before = rollAt(firstShot);
  EXPECT_LT(before, 60.0f) << "the first shot just rolls";
  // Walks the control 15 places at a time from the first place that shoots until a roll reaches
  // the far cushion, keeping the largest gain between neighbours. The roll measured at the end of
  // one pass is the start of the next, so no roll is simulated twice.
  for (int p = firstShot; farCushion < 0; p += kSlip) {
    const float after = rollAt(p + kSlip);
    worst = std::fmax(worst, after - before);
    if (after >= kFarCushion) farCushion = p + kSlip;
    before = after;
  }
  EXPECT_GE(farCushion - firstShot, kPowerPositions / 2)
      << "from just rolling to the far cushion takes half the control";
  EXPECT_LT(worst, 2.0f * kBallRadius) << "the most 15 places move a soft shot's stop";
}

TEST_F(InputTest, PowerByPositionStrikesByThePlaceAloneNotByTheTime) {
  // A finger that wanders and comes back strikes as one that stayed; the
  // clock grows no power meanwhile.
  const auto strikeAfter = [this](std::initializer_list<int> places) {
    SetUp();
    aimingFrom(250.0f, 375.0f);
    game.aimAngle = 0.3f;
    for (int p : places) {
      onPowerSet(p);
      // Time passes at every place while the charge is held. A charge that grew with time would
      // gain power here and no longer match the place.
      updateGame(0.05f);
      EXPECT_TRUE(app.view.charging);
      EXPECT_EQ(app.view.power, powerAtPosition(p)) << "the bar shows the place's power";
    }
    onPowerRelease();
    return game.balls[kCueBall];
  };
  const Ball direct = strikeAfter({400});
  const Ball wandered = strikeAfter({100, 900, 650, 400});
  // A nearby place must give a different speed; otherwise the equality of the first two strikes
  // would prove nothing.
  const Ball other = strikeAfter({420});
  EXPECT_EQ(game.state, Rolling);
  EXPECT_EQ(std::memcmp(&direct, &wandered, sizeof direct), 0) << "the same place, the same strike";
  EXPECT_NE(direct.vx, other.vx);
  EXPECT_EQ(direct.vx, strikeSpeed(powerAtPosition(400)) * gameCos(0.3f));

  // Let go at the dead start plays nothing; a right press (a cancel) drops it.
  strikeAfter({600, 20});
  EXPECT_EQ(game.state, Aiming);
  EXPECT_FALSE(app.view.charging);
  SetUp();
  aimingFrom(250.0f, 375.0f);
  onPowerSet(700);
  onRightButtonDown();
  onPowerRelease();
  EXPECT_EQ(game.state, Aiming);
  // The computer's turn takes no charge, and Space after the control grows by time again.
  SetUp();
  aimingFrom(250.0f, 375.0f);
  game.currentPlayer = 1;
  onPowerSet(700);
  EXPECT_FALSE(app.view.charging);
  game.currentPlayer = 0;
  onKeyDown(Key::Space, true);
  // A Space charge gains 0.2 in 0.3 s. Reaching that value shows that the charge starts from 0 and
  // grows by time, with nothing left of the place set before.
  updateGame(0.3f);
  EXPECT_FLOAT_EQ(app.view.power, 0.2f);
}

// What counts is the part of the finger's travel that lies across the aim, not where the finger
// is. With the cue at angle 0 that part is dy: 1000 hundredths are 10 CSS px, which turn the cue
// by 10 * 0.0017 = 0.017 rad. Travel along x turns nothing.
TEST_F(InputTest, AFingerTurnsTheCueByItsTravelAcrossTheAim) {
  struct Case {
    const char* name;
    int x, y;    // where the finger is, client px
    int dx, dy;  // its travel, hundredths of a CSS px
    bool fine;
    float turn;  // rad
  };
  constexpr float kRate = 0.0017f;
  const Case cases[] = {
      {"a first touch far from the aim turns nothing", 900, 600, 0, 0, false, 0.0f},
      {"across the aim, downwards: clockwise", 200, 200, 0, 1000, false, 10.0f * kRate},
      {"the same far away on the other side", 1000, 650, 0, 1000, false, 10.0f * kRate},
      {"across, upwards: anticlockwise", 600, 375, 0, -1000, false, -10.0f * kRate},
      {"along the aim: nothing", 600, 375, 1000, 0, false, 0.0f},
      {"fine aim: a tenth", 600, 375, 0, 1000, true, 1.0f * kRate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    aimingFrom(250.0f, 375.0f);
    game.aimAngle = 0.0f;
    headless::setKeyHeld(HeldKey::Shift, c.fine);
    onTouchMove(c.x, c.y, c.dx, c.dy);
    EXPECT_NEAR(game.aimAngle, c.turn, 1e-6f);
    // The limit for the longest travel in the table, 10 CSS px, is one degree or 0.01745 rad, just
    // above the 0.017 the rate gives.
    EXPECT_LE(std::fabs(game.aimAngle), 10.0f * 0.1f * kPi / 180.0f) << "at most 0.1 degree per CSS px";
  }
  headless::setKeyHeld(HeldKey::Shift, false);
  // Nudges: 0.05 degree a step either way, and nothing for the computer.
  SetUp();
  aimingFrom(250.0f, 375.0f);
  game.aimAngle = 1.0f;
  onAimNudge(3);
  onAimNudge(-1);
  // Three steps forward and one back leave two, at 0.00087 rad a step.
  EXPECT_NEAR(game.aimAngle, 1.0f + 2.0f * 0.00087f, 1e-6f);
  game.currentPlayer = 1;
  onAimNudge(5);
  onTouchMove(600, 375, 0, 5000);
  EXPECT_NEAR(game.aimAngle, 1.0f + 2.0f * 0.00087f, 1e-6f);
}

TEST_F(InputTest, TapsAimAtABallPlaceInTheDAndCloseTheHelp) {
  // A tap near a ball aims at its centre; on empty cloth it changes nothing.
  aimingFrom(250.0f, 375.0f);
  game.balls[19] = {550.0f, 300.0f, 0.0f, 0.0f, 1, 0.0f, 0.0f};
  // An angle that no tap in this part would produce, so an unwanted change shows up.
  game.aimAngle = 2.0f;
  onTap(700, 500, 12);
  EXPECT_EQ(game.aimAngle, 2.0f);
  // The tap lands 6 px right of and 9 px below the ball's centre, yet the cue must point at the
  // centre: atan2(-75, 300), about -0.245 rad.
  onTap(556, 309, 12);
  EXPECT_EQ(game.aimAngle, gameAtan2(300.0f - 375.0f, 550.0f - 250.0f));
  EXPECT_FALSE(app.view.charging);
  // The help goes with a tap, and the tap does nothing else.
  app.view.helpVisible = true;
  onTap(800, 600, 12);
  EXPECT_FALSE(app.view.helpVisible);

  struct Case {
    const char* name;
    int x, y;
    bool brownOn;
    float px, py;
  };
  // Where a click off the D is refused, a tap is moved to a legal place nearby. Left of the D that
  // is the arc at 285.85 - 73.59 = 212.26. A px of 0 marks a row whose place is checked by its
  // distance instead of by coordinates.
  const Case cases[] = {
      {"inside the D: there", 250, 395, false, 250.0f, 395.0f},
      {"far above the D: the top of its arc", 230, 150, false, 0.0f, 0.0f},
      {"left of the D: on its arc", 50, 375, false, 285.85f - 73.59f, 375.0f},
      {"right of the D: on the baulk line", 400, 360, false, 285.85f, 360.0f},
      {"on the brown: beside it", 285, 375, true, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ballInHand();
    if (c.brownOn) putBrown();
    onTap(c.x, c.y, 12);
    ASSERT_EQ(game.state, Aiming);
    const Ball& cue = game.balls[kCueBall];
    EXPECT_TRUE(isLegalCuePlace(game, cue.x, cue.y));
    if (c.px != 0.0f) {
      EXPECT_NEAR(cue.x, c.px, 0.02f);
      EXPECT_NEAR(cue.y, c.py, 0.02f);
    } else if (c.brownOn) {
      EXPECT_NEAR(std::hypot(cue.x - kBrownX, cue.y - kBrownY), 14.3f, 1.0f) << "as near as the brown allows";
    } else {
      // The distance from the middle of the baulk line puts the ball on the arc, and the y below
      // 375 picks the upper half of it.
      EXPECT_NEAR(std::hypot(cue.x - 285.85f, cue.y - 375.0f), 73.6f, 0.05f);
      EXPECT_LT(cue.y, 375.0f);
    }
    EXPECT_EQ(std::strstr(game.message, "place the cue ball"), nullptr) << "the prompt moves on";
  }
  // A drag in hand moves the shadow only; a tap where it is puts the ball there.
  SetUp();
  ballInHand();
  onTouchMove(200, 380, 0, 0);
  // Dragging with the ball in hand moves the preview to the finger but leaves the state alone; it
  // takes the tap that follows to put the ball down.
  onTouchMove(240, 390, 4000, 1000);
  EXPECT_EQ(game.state, BallInHand);
  EXPECT_EQ(app.view.mouseX, 240);
  onTap(240, 390, 12);
  EXPECT_EQ(game.state, Aiming);
  EXPECT_EQ(game.balls[kCueBall].x, 240.0f);
}

TEST_F(InputTest, TapsAnswerTheQuestionAndPickMenuRows) {
  headless::setNativeQuestionBox(false);
  // Touch mode has to be on before the question opens, since the tap below aims at the layout that
  // a finger gets.
  app.view.touch = 1;
  aimingFrom(250.0f, 375.0f);
  onKeyDown(Key::C, true);
  ASSERT_TRUE(app.question.open);
  onTap(700, 455, 12);  // below the mouse's Yes: the No a finger gets
  runQuestion();
  EXPECT_FALSE(app.question.open);
  EXPECT_EQ(game.state, Aiming);
  app.view.inGame = false;
  // The tap falls inside the first menu row, y 292 to 339, and must start a match just as a mouse
  // press there does.
  onTap(550, 316, 12);
  EXPECT_TRUE(app.view.inGame);
  EXPECT_EQ(game.playerLevel[1], 1);
}

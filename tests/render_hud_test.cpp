// The HUD and screens, read from the text calls they make and the pixels
// of the ball-on row, the power bar and the spin widget.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/headless/headless.h"
#include "render/render.h"
#include "scenes.h"
#include "state/layout.h"
#include "state/table.h"
#if defined(FELTWICK_HAVE_TEXT)
#include "platform/text/text.h"
#endif

namespace {

constexpr uint32_t kCream = 0xFFE9A8;
constexpr uint32_t kInactiveName = 0xC8D0D8;

struct RenderHud : ::testing::Test {
  static void SetUpTestSuite() { paintBackgrounds(video.backgrounds); }
  void SetUp() override {
    resetGlobals();
    headless::reset();
  }
  void TearDown() override { headless::reset(); }

  static const std::vector<headless::TextCall>& render() {
    headless::clearTextCalls();
    renderFrame(video.canvas, game, app.view);
    return headless::textCalls();
  }
  // The text drawn in the given rectangle, not its shadow; null if none.
  static const headless::TextCall* textAt(int left, int top) {
    for (const auto& c : headless::textCalls())
      if (c.left == left && c.top == top) return &c;
    return nullptr;
  }
  static int indexOf(const std::string& text) {
    const auto& calls = headless::textCalls();
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i].text == text) return static_cast<int>(i);
    return -1;
  }
  static uint32_t at(int x, int y) { return video.canvas.pixels[y * kTableW + x]; }
  static int ch(uint32_t v, int shift) { return static_cast<int>((v >> shift) & 0xFFu); }
};

TEST_F(RenderHud, NamesPerMatchKind) {
  struct Case {
    int level;
    const char* name0;
    const char* name1;
  } cases[] = {{1, "You", "Computer"}, {3, "You", "Computer"}, {0, "Player 1", "Player 2"}};
  for (const Case& c : cases) {
    startMatch(c.level);
    render();
    const auto* n0 = textAt(60, 12);
    const auto* n1 = textAt(750, 12);
    ASSERT_NE(n0, nullptr);
    ASSERT_NE(n1, nullptr);
    EXPECT_EQ(n0->text, c.name0);
    EXPECT_EQ(n1->text, c.name1);
    EXPECT_EQ(n0->font, 1);
    EXPECT_EQ(n0->align, 0);
  }
}

TEST_F(RenderHud, ActivePanelAndTurnMarker) {
  startMatch(0);
  auto marker = [&](int x0) { return at(x0 + 16, 24) == 0xF4F4ECu; };
  struct Case {
    int player;
    GameState state;
    bool active0, active1;
  } cases[] = {
      {0, Aiming, true, false},
      {1, BallInHand, false, true},
      {1, Rolling, false, true},
      {0, FrameOver, false, false},
      {1, FrameOver, false, false},
  };
  for (const Case& c : cases) {
    game.currentPlayer = c.player;
    game.state = c.state;
    render();
    SCOPED_TRACE(::testing::Message() << "player " << c.player << " state " << c.state);
    EXPECT_EQ(textAt(60, 12)->colour, c.active0 ? kCream : kInactiveName);
    EXPECT_EQ(textAt(750, 12)->colour, c.active1 ? kCream : kInactiveName);
    EXPECT_EQ(marker(30), c.active0);
    EXPECT_EQ(marker(720), c.active1);
  }
}

TEST_F(RenderHud, ScoreboardTexts) {
  startMatch(2);
  game.score[0] = 57;
  game.score[1] = 8;
  game.framesWon[1] = 3;
  game.bestBreak[0] = 42;
  game.redsLeft = 6;
  game.currentBreak = 15;
  render();
  struct Case {
    int left, top;
    const char* text;
    int font, align;
    uint32_t colour;
  } cases[] = {
      {46, 38, "57", 4, 0, 0xFFFFFF},
      {736, 38, "8", 4, 0, 0xFFFFFF},
      {200, 40, "FRAMES WON  0", 0, 2, 0xB8C4CC},
      {890, 40, "FRAMES WON  3", 0, 2, 0xB8C4CC},
      {200, 62, "BEST BREAK  42", 0, 2, 0xB8C4CC},
      {890, 62, "BEST BREAK  0", 0, 2, 0xB8C4CC},
      {400, 8, "REDS LEFT  6", 0, 1, 0xE8A0A0},
      {400, 24, "BREAK  15", 1, 1, 0xFFFFFF},
      {400, 52, "BALL ON", 0, 1, 0xB8C4CC},
      {100, 679, "POWER", 0, 0, 0xB8C4CC},
      {600, 679, "GUIDE", 0, 0, 0xB8C4CC},
      {900, 679, "SPIN", 0, 2, 0xB8C4CC},
  };
  for (const Case& c : cases) {
    const auto* t = textAt(c.left, c.top);
    ASSERT_NE(t, nullptr) << c.text;
    EXPECT_EQ(t->text, c.text);
    EXPECT_EQ(t->font, c.font) << c.text;
    EXPECT_EQ(t->align, c.align) << c.text;
    EXPECT_EQ(t->colour, c.colour) << c.text;
  }
}

TEST_F(RenderHud, MessageColourAndGuideMode) {
  startMatch(1);
  std::snprintf(game.message, kMessageSize, "FOUL (no ball hit)! 4 points to Computer");
  game.messageIsFoul = 1;
  render();
  ASSERT_NE(textAt(100, 648), nullptr);
  EXPECT_EQ(textAt(100, 648)->text, game.message);
  EXPECT_EQ(textAt(100, 648)->colour, 0xFF8C80u);
  game.messageIsFoul = 0;
  render();
  EXPECT_EQ(textAt(100, 648)->colour, 0xF2F2E8u);

  const char* modes[] = {"OFF", "LINE", "FULL", "FULL"};
  const int values[] = {0, 1, 2, 7};
  for (int k = 0; k < 4; ++k) {
    app.view.guideMode = values[k];
    render();
    EXPECT_EQ(textAt(650, 679)->text, modes[k]);
    EXPECT_EQ(textAt(650, 679)->colour, kCream);
  }
}

// The balls of the ball-on row, read from the centre pixel of each place:
// the lit centre of a radius-8 ball of colour c comes out near 0.82 c + 6.
int ballOnAt(int x) {
  uint32_t v = video.canvas.pixels[80 * kTableW + x];
  const int ids[] = {1, 16, 17, 18, 19, 20, 21};
  for (int id : ids) {
    const Rgb& c = kBallColours[id];
    auto near = [](int got, int want) { return std::abs(got - (want * 82 / 100 + 6)) <= 8; };
    if (near(static_cast<int>((v >> 16) & 0xFFu), c.r) && near(static_cast<int>((v >> 8) & 0xFFu), c.g) &&
        near(static_cast<int>(v & 0xFFu), c.b))
      return id;
  }
  return -1;
}

TEST_F(RenderHud, BallOnRow) {
  struct Case {
    const char* name;
    int reds, colourOn, colourIndex;
    std::vector<int> balls;  // ids from x 550 - 12 (n - 1), 24 px apart
    const char* words;       // with the labels on
  } cases[] = {
      {"a red", 15, 0, 0, {1}, "RED"},
      {"any colour after a red", 7, 1, 0, {16, 17, 18, 19, 20, 21}, "ANY COLOUR"},
      {"any colour after the last red", 0, 1, 0, {16, 17, 18, 19, 20, 21}, "ANY COLOUR"},
      {"the yellow first", 0, 0, 0, {16}, "YELLOW"},
      {"then the brown", 0, 0, 2, {18}, "BROWN"},
      {"the black", 0, 0, 5, {21}, "BLACK"},
      {"still the black after the end", 0, 0, 6, {21}, "BLACK"},
  };
  for (const Case& c : cases) {
    startMatch(1);
    game.redsLeft = c.reds;
    game.colourOn = c.colourOn;
    game.colourIndex = c.colourIndex;
    render();
    const int n = static_cast<int>(c.balls.size());
    for (int k = 0; k < n; ++k) EXPECT_EQ(ballOnAt(562 - 12 * n + 24 * k), c.balls[k]) << c.name << " " << k;
    // Nothing in the places of a longer or shorter row.
    if (n == 1) {
      EXPECT_EQ(ballOnAt(526), -1) << c.name;
      EXPECT_EQ(ballOnAt(574), -1) << c.name;
    } else {
      EXPECT_EQ(ballOnAt(466), -1) << c.name;
      EXPECT_EQ(ballOnAt(634), -1) << c.name;
    }
    ASSERT_NE(textAt(400, 52), nullptr);
    EXPECT_EQ(textAt(400, 52)->text, "BALL ON") << c.name;
    app.view.ballLabels = 1;
    render();
    EXPECT_EQ(textAt(400, 52)->text, std::string("BALL ON  ") + c.words) << c.name;
    app.view.ballLabels = 0;
  }
}

// With the labels on, a foul's message names the balls of the shot it
// judged, while it is that shot's: not once the next shot rolls, not for
// the frame's end or another message, and only when the shot hit a ball.
TEST_F(RenderHud, LabelsNameTheBallsOfAFoul) {
  const char* const kFoul = "FOUL (wrong ball hit)! 6 points to Computer";
  struct Case {
    const char* name;
    GameState state;
    int foul;
    const char* message;
    int firstHit;
    std::vector<int> potted;
    const char* shown;
  } cases[] = {
      {"a wrong ball hit", Aiming, 1, kFoul, 20, {}, "FOUL (wrong ball hit)! 6 points to Computer  (pink hit first)"},
      {"and potted, with the cue ball in hand", BallInHand, 1, kFoul, 20, {20, 3},
       "FOUL (wrong ball hit)! 6 points to Computer  (pink hit first, pink and red potted)"},
      {"nothing hit", Aiming, 1, "FOUL (no ball hit)! 4 points to Computer", -1, {},
       "FOUL (no ball hit)! 4 points to Computer"},
      {"the next shot rolling", Rolling, 1, kFoul, 20, {}, kFoul},
      {"a fair message", Aiming, 0, "You potted a red (+1) - break 1", 3, {3},
       "You potted a red (+1) - break 1"},
      {"the re-spotted black after a foul", BallInHand, 1,
       "Scores level! Black respotted - You places the cue ball", 21, {}, 
       "Scores level! Black respotted - You places the cue ball"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startMatch(1);
    app.view.ballLabels = 0;
    game.state = c.state;
    game.messageIsFoul = c.foul;
    std::snprintf(game.message, kMessageSize, "%s", c.message);
    game.shot.firstHit = c.firstHit;
    game.shot.pottedCount = static_cast<int>(c.potted.size());
    for (size_t k = 0; k < c.potted.size(); ++k) game.shot.potted[k] = c.potted[k];
    render();
    EXPECT_EQ(textAt(100, 648)->text, c.message) << "labels off: the message alone";
    app.view.ballLabels = 1;
    render();
    EXPECT_EQ(textAt(100, 648)->text, c.shown);
  }
}

TEST_F(RenderHud, PowerBarFill) {
  startMatch(1);
  auto filled = [&](int x) { return at(x, 690) == at(x, 685) && ch(at(x, 690), 0) == 50; };
  struct Case {
    const char* name;
    bool charging;
    float power, computerPower;
    int columns;
    int steps;        // the power set in steps
    bool humanToAct;
  } cases[] = {
      {"no power", false, 0.0f, 0.0f, 0, 0, false},
      {"half, charging", true, 0.5f, 0.9f, 198, 0, false},
      {"the computer's power", false, 0.9f, 0.25f, 99, 0, false},
      {"above full stops at 396", true, 1.7f, 0.0f, 396, 0, false},
      {"below zero", true, -0.3f, 0.0f, 0, 0, false},
      {"the power set in steps", false, 0.0f, 0.9f, 99, 5, true},
      {"all the steps", false, 0.0f, 0.0f, 396, 20, true},
      {"a charge over the steps", true, 0.5f, 0.0f, 198, 5, true},
      {"the steps are the human's", false, 0.0f, 0.25f, 99, 15, false},
  };
  for (const Case& c : cases) {
    app.view.powerSteps = c.steps;
    app.view.humanToAct = c.humanToAct;
    app.view.charging = c.charging;
    app.view.power = c.power;
    game.computerPower = c.computerPower;
    render();
    if (c.columns > 0) {
      EXPECT_TRUE(filled(167 + c.columns - 1)) << c.name;
    }
    EXPECT_FALSE(filled(167 + c.columns)) << c.name;
    EXPECT_FALSE(filled(166)) << c.name;
  }
  // Green at the left, yellow in the middle, red toward full power; rows
  // 685..696 only.
  app.view.powerSteps = 0;
  app.view.charging = true;
  app.view.power = 1.0f;
  render();
  EXPECT_EQ(at(167, 685), 0x28D232u);        // (40, 210, 50)
  EXPECT_EQ(at(167 + 198, 690), 0xFFD232u);  // (255, 210, 50)
  EXPECT_EQ(at(167 + 395, 696), 0xFF4632u);  // (255, 70, 50)
  EXPECT_NE(at(300, 684), at(300, 685));
  EXPECT_NE(at(300, 697), at(300, 696));
}

TEST_F(RenderHud, SpinDotFollowsTheSpinUpToItsLimit) {
  startMatch(1);
  auto dotAt = [&](int x, int y) {
    uint32_t v = at(x, y);
    return ch(v, 16) > 180 && ch(v, 8) < 60 && ch(v, 0) < 60;
  };
  struct Case {
    float side, top;
    int x, y;  // a pixel under the dot
  } cases[] = {
      {0.0f, 0.0f, 1000, 690},
      {0.95f, 0.0f, 1021, 690},   // 0.95 * 26 * 0.88 = 21.7 px right
      {0.0f, 0.95f, 1000, 668},   // and up for follow
      {-0.6f, -0.6f, 986, 703},
  };
  for (const Case& c : cases) {
    game.spinSide = c.side;
    game.spinTop = c.top;
    render();
    EXPECT_TRUE(dotAt(c.x, c.y)) << c.side << "," << c.top;
    EXPECT_EQ(dotAt(1000, 690), c.side == 0.0f && c.top == 0.0f) << c.side << "," << c.top;
  }
}

TEST_F(RenderHud, FrameOverPanelAndHelpOnTop) {
  startMatch(1);
  game.score[0] = 71;
  game.score[1] = 40;
  game.state = FrameOver;
  std::snprintf(game.message, kMessageSize, "Frame over - You wins 71-40");
  app.view.helpVisible = true;
  render();
  ASSERT_NE(textAt(200, 262), nullptr);
  EXPECT_EQ(textAt(200, 262)->text, "FRAME OVER");
  EXPECT_EQ(textAt(200, 262)->font, 2);
  EXPECT_EQ(textAt(200, 330)->text, game.message);
  EXPECT_EQ(textAt(200, 370)->text, "You 71   -   40 Computer");
  EXPECT_EQ(textAt(200, 420)->text, "ENTER  next frame        M  main menu");
  // The help panel comes after everything else.
  int frameOver = indexOf("FRAME OVER");
  int help = indexOf("HOW TO PLAY");
  ASSERT_GE(frameOver, 0);
  EXPECT_GT(help, frameOver);
  EXPECT_EQ(headless::textCalls().back().text, "Press H or Esc to close");
  EXPECT_EQ(textAt(120, 190)->text,
            "Pot a red (1 point), then any colour (yellow 2, green 3, brown 4, blue 5, pink 6, black 7).");
  EXPECT_EQ(textAt(120, 554)->text,
            "Not in this version: free ball after a snooker, replay-after-foul requests, re-rack options.");

  // Without help the FRAME OVER panel is the last thing drawn; while
  // playing there is none.
  app.view.helpVisible = false;
  render();
  EXPECT_EQ(indexOf("HOW TO PLAY"), -1);
  EXPECT_EQ(headless::textCalls().back().text, "ENTER  next frame        M  main menu");
  game.state = Aiming;
  render();
  EXPECT_EQ(indexOf("FRAME OVER"), -1);
}

// On a touch screen every line that says how to play speaks of fingers,
// in the same places and type as the mouse's; the other lines are the same.
TEST_F(RenderHud, TouchScreensGetTouchWordsInTheMouseTextsPlaces) {
  const auto screens = [](bool touch) {
    std::vector<headless::TextCall> calls;
    const auto take = [&calls] {
      const auto& c = headless::textCalls();
      calls.insert(calls.end(), c.begin(), c.end());
    };
    resetGlobals();
    app.view.touch = touch ? 1 : 0;
    render();
    take();
    startMatch(1);
    app.view.touch = touch ? 1 : 0;
    render();
    take();
    game.state = FrameOver;
    app.view.helpVisible = true;
    render();
    take();
    headless::clearTextCalls();
    drawQuestionPanel(video.canvas, "Feltwick", "Concede this frame?", kNoButton, kNoButton, touch);
    take();
    return calls;
  };
  const std::vector<headless::TextCall> mouse = screens(false);
  const std::vector<headless::TextCall> finger = screens(true);
  ASSERT_EQ(mouse.size(), finger.size());
  int changed = 0;
  for (size_t i = 0; i < mouse.size(); ++i) {
    const headless::TextCall& m = mouse[i];
    const headless::TextCall& f = finger[i];
    SCOPED_TRACE(m.text);
    EXPECT_EQ(f.font, m.font);
    for (const char* word : {"Mouse", "mouse", "LMB", "click", "Esc", "ENTER", "Press", "Space", "Shift"}) {
      EXPECT_EQ(f.text.find(word), std::string::npos) << "a touch screen is told: " << f.text;
    }
    const bool questionButton = m.text == "Yes" || m.text == "No";
    if (f.text == m.text) {
      if (!questionButton) {
        EXPECT_TRUE(f.left == m.left && f.top == m.top && f.right == m.right && f.bottom == m.bottom);
      }
      continue;
    }
    ++changed;
    // The question's hint moves with its bigger buttons; the rest keep their places.
    if (m.text.rfind("Y / Enter", 0) == 0) continue;
    EXPECT_TRUE(f.left == m.left && f.top == m.top && f.right == m.right && f.bottom == m.bottom) << f.text;
  }
  // The menu's two lines, the footer (in two frames), the two lines of
  // controls (each with its shadow) and the close line of the help, FRAME
  // OVER's keys and the question's hint.
  EXPECT_EQ(changed, 11);
  EXPECT_EQ(questionButtonAt(700, 455, true), kNoAnswerButton);
  EXPECT_EQ(questionButtonAt(700, 455, false), kNoButton);
  EXPECT_EQ(questionButtonAt(660, 430, false), kYesButton);
}

TEST_F(RenderHud, MenuRowsAreTheClickableRowsAndShowTheHover) {
  app.view.inGame = false;
  for (int hover = -1; hover < 4; ++hover) {
    app.view.menuHover = hover;
    const auto& calls = render();
    EXPECT_EQ(indexOf("POWER"), -1) << "the HUD is not drawn under the menu";
    EXPECT_EQ(calls.front().text, "FELTWICK");
    for (int i = 0; i < 4; ++i) {
      const auto* label = textAt(360, 300 + 60 * i);
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->colour, i == hover ? 0xFFFFFFu : 0xE6E6DCu) << "hover " << hover;
      // The outline sits on the edge of the rectangle that the mouse
      // hit-tests: its corners belong to row i, the pixels beyond do not.
      uint32_t corner = at(360, 292 + 60 * i);
      EXPECT_EQ(corner, i == hover ? 0xFFDC6Eu : 0xC49A3Eu);
      EXPECT_EQ(menuRowAt(360, 292 + 60 * i), i);
      EXPECT_EQ(menuRowAt(739, 339 + 60 * i), i);
      EXPECT_EQ(menuRowAt(360, 340 + 60 * i), -1);
      EXPECT_EQ(menuRowAt(740, 300 + 60 * i), -1);
      EXPECT_NE(at(739, 339 + 60 * i), at(741, 339 + 60 * i));
    }
  }
}

// Between them the help's two pages name every key a player has at the table.
TEST_F(RenderHud, HelpPagesNameEveryKey) {
  app.view.inGame = true;
  app.view.helpVisible = true;
  std::string said;
  for (int page : {0, 1}) {
    app.view.helpPage = page;
    for (const auto& t : render()) said += t.text + "\n";
  }
  for (const char* key : {"Shift + mouse", "Left/Right", "Space", "Right click", "A: aim guide",
                          "X: centre spin", "S: sound", "C: concede", "Esc", "L: ball values",
                          "PageUp/PageDown or the wheel", "Enter: strike", "T: arrange",
                          "U or Backspace", "R: replay", "Shift+R", "Q during a replay", "Ctrl+C",
                          "Ctrl+V", "H or Esc"})
    EXPECT_NE(said.find(key), std::string::npos) << key;
}

#if defined(FELTWICK_HAVE_TEXT)
// The menu's small lines are read against the cloth or the dark around the
// table, never across a pocket's rim or a rail with its sights: each line's
// ink lies inside the cushions and clear of every pocket's ring, or wholly
// below the wooden frame.
TEST_F(RenderHud, MenuSmallTextKeepsOffThePocketsAndTheRails) {
  ASSERT_TRUE(textOpenFonts());
  constexpr int kFrameLastRow = 645;  // the wooden frame's bottom edge
  std::vector<uint32_t> scratch(static_cast<size_t>(kTableW) * kTableH);
  app.view.inGame = false;
  int lines = 0;
  for (int k = 0; k < 2 * (kMenuRows + 1); ++k) {
    app.view.touch = k % 2;  // the lines for fingers too
    app.view.menuHover = k / 2 - 1;
    for (const auto& t : render()) {
      if (t.font != static_cast<int>(TextFont::Small)) continue;
      ++lines;
      const TextInk ink = textDraw(scratch.data(), t.left, t.top, t.right, t.bottom, t.align, t.font,
                                   t.colour, t.text.c_str(), 1);
      ASSERT_LT(ink.left, ink.right) << t.text;
      if (ink.top > kFrameLastRow) continue;
      EXPECT_TRUE(ink.left >= kTableLeft && ink.right <= kTableRight && ink.top >= kTableTop &&
                  ink.bottom <= kTableBottom)
          << "over a rail: " << t.text;
      for (const Pocket& p : kPockets) {
        const float dx = std::max({ink.left - p.x, 0.0f, p.x - ink.right});
        const float dy = std::max({ink.top - p.y, 0.0f, p.y - ink.bottom});
        EXPECT_GT(dx * dx + dy * dy, (p.radius + 10.0f) * (p.radius + 10.0f))
            << "over the pocket at " << p.x << "," << p.y << ": " << t.text;
      }
    }
  }
  EXPECT_GT(lines, 0);
}
#endif

}  // namespace

namespace {

// The HUD band is kept from one frame to the next where nothing of the
// table scene reaches it. Every frame drawn over the kept band must equal
// the same frame drawn afresh: after a frame of the other player, with the
// cue or the guide reaching up into the band, and at FRAME OVER.
TEST(RenderHudBand, KeptBandGivesTheFrameDrawnAfresh) {
  struct Case {
    const char* name;
    void (*setup)();
  } cases[] = {
      {"aiming", [] { scenes::aimingScene(); }},
      {"other player", [] {
         scenes::aimingScene();
         game.currentPlayer = 1;
       }},
      {"cue up into the band", [] {
         scenes::aimingScene();
         scenes::put(kCueBall, 400.0f, kBallMinY);
         game.aimAngle = 1.5707964f;  // straight down: the cue points up
         app.view.charging = true;
         app.view.power = 1.0f;
       }},
      {"guide up into the band", [] {
         scenes::aimingScene();
         scenes::put(kCueBall, 300.0f, 400.0f);
         scenes::put(1, 300.0f, 170.0f);  // a red straight ahead by the top cushion
         game.aimAngle = -1.5707964f;
       }},
      {"frame over", [] {
         scenes::helpOverFrameOverScene();
         app.view.helpVisible = false;
       }},
  };
  std::vector<uint32_t> fresh(kTableW * kTableH);
  for (const Case& first : cases) {
    for (const Case& second : cases) {
      headless::reset();
      paintBackgrounds(video.backgrounds);  // nothing kept from before
      second.setup();
      renderFrame(video.canvas, game, app.view);
      std::memcpy(fresh.data(), video.canvas.pixels, kSurfaceBytes);
      paintBackgrounds(video.backgrounds);
      first.setup();
      renderFrame(video.canvas, game, app.view);
      second.setup();
      renderFrame(video.canvas, game, app.view);
      renderFrame(video.canvas, game, app.view);
      EXPECT_EQ(std::memcmp(fresh.data(), video.canvas.pixels, kSurfaceBytes), 0)
          << second.name << " after " << first.name;
    }
  }
  headless::reset();
}

// The menu frame copies the table dimmed once at start-up; it must equal
// the table dimmed afresh, pixel for pixel.
TEST(RenderMenu, ReadyDimmedTableMatchesDimmingEveryFrame) {
  resetGlobals();
  paintBackgrounds(video.backgrounds);
  app.view.menuHover = 2;
  renderFrame(video.canvas, game, app.view);
  static uint32_t fresh[kTableW * kTableH];
  std::memcpy(fresh, video.canvas.pixels, sizeof fresh);
  copySurface(video.canvas, video.backgrounds.table);
  drawMainMenu(video.canvas, app.view);
  EXPECT_EQ(std::memcmp(fresh, video.canvas.pixels, sizeof fresh), 0);
}

}  // namespace

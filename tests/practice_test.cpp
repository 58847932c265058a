// The practice table, retry, the instant replay and shot codes as the
// player meets them: through the keys and the mouse, on the live records,
// frame by frame.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/input.h"
#include "platform/headless/headless.h"
#include "render/render.h"
#include "state/float_math.h"
#include "test_support.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
// Where the REPLAY mark draws, with its text's shadow.
constexpr int kMarkX0 = 140, kMarkX1 = 302, kMarkY0 = 103, kMarkY1 = 129;

std::string hex(uint64_t h) {
  char s[17];
  std::snprintf(s, sizeof s, "%016" PRIx64, h);
  return s;
}

bool sameGame(const Game& a, const Game& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The frame's pixels, the REPLAY mark's rectangle left out.
uint64_t digestOutsideMark() {
  uint64_t h = 1469598103934665603ull;
  for (int y = 0; y < kTableH; ++y) {
    for (int x = 0; x < kTableW; ++x) {
      if (x >= kMarkX0 && x < kMarkX1 && y >= kMarkY0 && y < kMarkY1) continue;
      h = (h ^ video.canvas.pixels[y * kTableW + x]) * 1099511628211ull;
    }
  }
  return h;
}

struct Practice : ::testing::Test {
  void SetUp() override {
    resetGlobals();
    headless::reset();
  }

  // The game's frames until the balls stop, at 60 frames a second.
  static void playToRest() {
    for (int k = 0; k < 60 * 40 && game.state == Rolling; ++k) updateGame(kDt);
    ASSERT_NE(game.state, Rolling);
  }

  // The cue ball placed in the D and aimed at the pack's apex.
  static void placeAndAimAtThePack() {
    placeCueBall(game, 255.85f, 395.0f);
    game.aimAngle = gameAtan2(375.0f - 395.0f, 789.3f - 255.85f);
  }

  // A shot struck as the player strikes it, with Space held and let go at
  // the power, here set directly.
  static void strike(float power) {
    app.view.charging = true;
    app.view.power = power;
    onKeyUp(Key::Space);
    ASSERT_EQ(game.state, Rolling);
  }

  static void press(Key key) {
    onKeyDown(key, true);
    onKeyUp(key);
  }

  // The replay's frames until it ends.
  static void replayToEnd() {
    for (int k = 0; k < 60 * 200 && app.replay.active; ++k) updateReplay(kDt);
    ASSERT_FALSE(app.replay.active);
  }
};

// U and Backspace put back exactly what was there before the shot (the
// balls, the rules, the score, aim, spin and the generator), and the same
// strike then is the same shot, bit for bit; a second retry goes a shot
// further back. Between two players only, never against the computer.
TEST_F(Practice, RetryPutsTheShotBackByteForByte) {
  for (Key key : {Key::U, Key::Backspace}) {
    SCOPED_TRACE(static_cast<int>(key));
    SetUp();
    startMatch(0);
    placeAndAimAtThePack();
    game.spinSide = 0.85f;  // past the miscue threshold: the strike draws
    const Game beforeFirst = game;
    strike(0.7f);
    playToRest();
    game.aimAngle += 0.5f;
    const Game startOfSecond = game;
    const uint64_t rngAtSecond = rng.state;
    strike(0.9f);
    playToRest();
    const Game after = game;
    const uint64_t rngAfter = rng.state;

    press(key);
    EXPECT_TRUE(sameGame(game, startOfSecond));
    EXPECT_EQ(rng.state, rngAtSecond);
    strike(0.9f);
    playToRest();
    EXPECT_TRUE(sameGame(game, after)) << "the same strike is the same shot";
    EXPECT_EQ(rng.state, rngAfter);

    press(key);
    press(key);
    EXPECT_TRUE(sameGame(game, beforeFirst)) << "two retries, two shots back";
    const Game first = game;
    press(key);
    EXPECT_TRUE(sameGame(game, first)) << "nothing further back to put";
  }

  SetUp();
  startMatch(2);
  placeAndAimAtThePack();
  strike(0.7f);
  playToRest();
  const Game vsComputer = game;
  const uint64_t vsRng = rng.state;
  press(Key::U);
  EXPECT_TRUE(sameGame(game, vsComputer)) << "no retry against the computer";
  EXPECT_EQ(rng.state, vsRng);
}

// R replays the last shot from its own start on a record of its own: frame
// by frame the replay's game is the live game's of the shot, the frames
// drawn are the shot's pixels but for the REPLAY mark, and the live game,
// generator and kept shots stand untouched. At the end the hash is handed
// to the platform.
TEST_F(Practice, AReplayIsTheShotAgainAndChangesNothing) {
  startPractice();
  placeAndAimAtThePack();
  game.spinTop = -0.4f;
  strike(0.85f);
  std::vector<Game> liveFrames;
  std::vector<uint64_t> livePixels;
  while (game.state == Rolling) {
    updateGame(kDt);
    liveFrames.push_back(game);
    renderShownFrame();
    livePixels.push_back(digestOutsideMark());
  }
  const Game live = game;
  const uint64_t liveRng = rng.state;
  const ShotHistory kept = app.shots;

  press(Key::R);
  ASSERT_TRUE(app.replay.active);
  size_t frame = 0;
  bool markDrawn = false;
  while (app.replay.active) {
    const ReplayPhase phase = app.replay.phase;
    updateReplay(kDt);
    EXPECT_TRUE(sameGame(game, live)) << "the live game stands";
    EXPECT_EQ(rng.state, liveRng);
    if (phase != ReplayRoll || frame >= liveFrames.size()) continue;
    ASSERT_TRUE(sameGame(app.replay.game, liveFrames[frame])) << "frame " << frame;
    // At rest the live frame shows the player's aim guide; a replay never.
    renderShownFrame();
    if (liveFrames[frame].state == Rolling) {
      EXPECT_EQ(digestOutsideMark(), livePixels[frame]) << "frame " << frame;
    }
    renderFrame(video.canvas, app.replay.game, app.view);
    const uint64_t unmarked = test_support::fnv1a(video.canvas.pixels, kSurfaceBytes);
    renderShownFrame();
    markDrawn = markDrawn || test_support::fnv1a(video.canvas.pixels, kSurfaceBytes) != unmarked;
    ++frame;
  }
  EXPECT_EQ(frame, liveFrames.size()) << "every frame of the shot, and no more";
  EXPECT_TRUE(markDrawn);
  EXPECT_EQ(std::memcmp(&app.shots, &kept, sizeof kept), 0);
  ASSERT_FALSE(headless::shotHashes().empty());
  EXPECT_EQ(headless::shotHashes().back(), hex(tableHash(live)));
}

// Esc, a click or Q: the replay ends at once, or runs at a quarter of the
// speed; no key reaches the match meanwhile.
TEST_F(Practice, AReplayEndsOnEscOrAClickAndRunsAtAQuarter) {
  startPractice();
  placeAndAimAtThePack();
  strike(0.6f);
  playToRest();
  const Game live = game;
  struct Case {
    const char* name;
    void (*end)();
  };
  const Case cases[] = {
      {"Esc", [] { press(Key::Escape); }},
      {"a click", [] { onLeftButtonDown(500, 400); onLeftButtonUp(500, 400); }},
      {"a right click", [] { onRightButtonDown(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    press(Key::R);
    ASSERT_TRUE(app.replay.active);
    press(Key::U);
    press(Key::T);
    for (int k = 0; k < 60; ++k) updateReplay(kDt);
    c.end();
    EXPECT_FALSE(app.replay.active);
    EXPECT_TRUE(sameGame(game, live));
    EXPECT_FALSE(app.view.arranging);
    EXPECT_TRUE(headless::shotHashes().empty()) << "a replay cut short reached no hash";
  }
  // A quarter of the speed: the same shot, four times the frames.
  auto framesOfReplay = [] {
    int n = 0;
    press(Key::R);
    for (; app.replay.active && n < 100000; ++n) updateReplay(kDt);
    return n;
  };
  const int atSpeed = framesOfReplay();
  const uint64_t hashAtSpeed = app.replay.hash;
  press(Key::R);
  press(Key::Q);
  EXPECT_EQ(replayView().replayMark, 2);
  press(Key::Escape);
  const int atQuarter = framesOfReplay();
  EXPECT_EQ(app.replay.hash, hashAtSpeed);
  EXPECT_GE(atQuarter, 4 * atSpeed - 8);
  EXPECT_LE(atQuarter, 4 * atSpeed + 8);
}

// Shift+R plays the whole last break, shot after shot, each from its own
// start to the very table it left: a red, the black, then the shot that
// ended the break.
TEST_F(Practice, ABreakReplayPlaysEachShot) {
  startPractice();
  placeCueBall(game, 255.85f, 395.0f);
  press(Key::T);
  ASSERT_TRUE(app.view.arranging);
  // A red on the line into the top right pocket, the cue ball behind it.
  ASSERT_TRUE(arrangeBallTo(1, 980.0f, 170.0f));
  ASSERT_TRUE(arrangeBallTo(kCueBall, 930.0f, 220.0f));
  press(Key::T);
  game.aimAngle = -kPi / 4.0f;
  std::vector<uint64_t> hashes;
  strike(0.35f);
  playToRest();
  ASSERT_EQ(game.currentBreak, 1) << game.message;
  hashes.push_back(tableHash(game));

  press(Key::T);
  ASSERT_TRUE(arrangeBallTo(kBlackBall, 980.0f, 580.0f));
  ASSERT_TRUE(arrangeBallTo(kCueBall, 930.0f, 530.0f));
  press(Key::T);
  game.aimAngle = kPi / 4.0f;
  strike(0.35f);
  playToRest();
  ASSERT_EQ(game.currentBreak, 8) << game.message;
  hashes.push_back(tableHash(game));

  // Straight into the bottom cushion, touching nothing: the break ends.
  press(Key::T);
  ASSERT_TRUE(arrangeBallTo(kCueBall, 400.0f, 500.0f));
  press(Key::T);
  game.aimAngle = kPi / 2.0f;
  strike(0.2f);
  playToRest();
  ASSERT_EQ(game.currentBreak, 0) << game.message;
  hashes.push_back(tableHash(game));
  ASSERT_EQ(app.shots.count, 3);
  const Game live = game;

  headless::setKeyHeld(HeldKey::Shift, true);
  press(Key::R);
  headless::setKeyHeld(HeldKey::Shift, false);
  std::vector<uint64_t> replayed;
  std::vector<int> shots;
  ReplayPhase was = app.replay.phase;
  while (app.replay.active) {
    updateReplay(kDt);
    if (app.replay.active && app.replay.phase == ReplayRest && was != ReplayRest) {
      replayed.push_back(app.replay.hash);
      shots.push_back(app.replay.index);
    }
    was = app.replay.phase;
    EXPECT_TRUE(sameGame(game, live));
  }
  EXPECT_EQ(shots, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(replayed, hashes);
  ASSERT_FALSE(headless::shotHashes().empty());
  EXPECT_EQ(headless::shotHashes().back(), hex(hashes.back()));
}

// Arranging puts a ball only where a ball may lie: on the bed, clear of
// the cushions, the pockets and every other ball; refused, nothing changes.
// Only on a practice table, between shots.
TEST_F(Practice, ArrangingRefusesEveryIllegalPlace) {
  startPractice();
  placeCueBall(game, 255.85f, 395.0f);
  press(Key::T);
  const Ball pink = game.balls[20];
  struct Case {
    const char* name;
    int id;
    float x, y;
    bool legal;
  };
  const Case cases[] = {
      {"free cloth", 3, 500.0f, 250.0f, true},
      {"on the pink", 3, pink.x, pink.y, false},
      {"overlapping the pink", 3, pink.x + 10.0f, pink.y, false},
      {"just inside the pink's clearance", 3, pink.x - 14.2f, pink.y, false},
      {"just clear of the pink", 3, pink.x - 14.4f, pink.y, true},
      {"into the left cushion", 3, kBallMinX - 0.5f, 300.0f, false},
      {"into the bottom cushion", 3, 500.0f, kBallMaxY + 0.5f, false},
      {"off the table", 3, 2000.0f, -40.0f, false},
      {"in a corner pocket's mouth", 3, kBallMinX, kBallMinY, false},
      {"in the middle pocket's mouth", 3, 550.0f, kBallMinY + 1.0f, false},
      {"the cue ball anywhere free", kCueBall, 700.0f, 500.0f, true},
      {"no such ball", 22, 500.0f, 300.0f, false},
      {"a ball not on the table", -1, 500.0f, 300.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Game before = game;
    EXPECT_EQ(arrangeBallTo(c.id, c.x, c.y), c.legal);
    if (c.legal) {
      EXPECT_EQ(game.balls[c.id].x, c.x);
      EXPECT_EQ(game.balls[c.id].y, c.y);
    } else {
      EXPECT_TRUE(sameGame(game, before));
    }
  }
  // The mouse: a press on a ball picks it up, the drag moves it while the
  // place is free and leaves it where it last was legal.
  ASSERT_TRUE(arrangeBallTo(3, 500.0f, 250.0f));
  onLeftButtonDown(502, 251);
  ASSERT_EQ(app.view.arrangeBall, 3);
  onMouseMove(520, 260);
  EXPECT_EQ(game.balls[3].x, 520.0f);
  onMouseMove(static_cast<int>(pink.x), static_cast<int>(pink.y));
  EXPECT_EQ(game.balls[3].x, 520.0f) << "not onto the pink";
  onLeftButtonUp(0, 0);
  // The keys: an arrow moves it, Tab picks the next ball.
  press(Key::Right);
  EXPECT_EQ(game.balls[3].x, 521.0f);
  press(Key::Tab);
  EXPECT_EQ(app.view.arrangeBall, 4);

  // Not while the balls roll, nor at a two-player table.
  game.state = Rolling;
  EXPECT_FALSE(arrangeBallTo(3, 600.0f, 250.0f));
  game.state = Aiming;
  startMatch(0);
  placeCueBall(game, 255.85f, 395.0f);
  press(Key::T);
  EXPECT_FALSE(app.view.arranging);
  EXPECT_FALSE(arrangeBallTo(3, 500.0f, 250.0f));
}

// Clearing the reds, putting potted balls back and re-racking keep the rule
// state the balls call for: the colours come back from the last potted,
// then the reds.
TEST_F(Practice, PutBackClearAndReRackKeepTheRules) {
  startPractice();
  placeCueBall(game, 255.85f, 395.0f);
  press(Key::T);
  press(Key::K);
  EXPECT_EQ(game.redsLeft, 0);
  for (int id = 1; id < kFirstColour; ++id) EXPECT_FALSE(game.balls[id].onTable);
  // The cue ball where the second red goes back.
  ASSERT_TRUE(arrangeBallTo(kCueBall, kRack[2].x, kRack[2].y));
  // The colours phase with yellow and green gone.
  game.balls[16].onTable = 0;
  game.balls[17].onTable = 0;
  game.colourIndex = 2;
  press(Key::P);
  EXPECT_EQ(game.colourIndex, 1);
  EXPECT_TRUE(game.balls[17].onTable);
  EXPECT_EQ(game.balls[17].x, kColourSpots[1].x);
  press(Key::P);
  EXPECT_EQ(game.colourIndex, 0);
  press(Key::P);
  EXPECT_EQ(game.redsLeft, 1);
  EXPECT_TRUE(game.balls[1].onTable);
  EXPECT_EQ(ballsOn(game.redsLeft, game.colourOn, game.colourIndex).first, 1);
  // A red's place taken (the apex's by the pink's clearance, the second's by
  // the cue ball): the nearest free place.
  press(Key::P);
  EXPECT_EQ(game.redsLeft, 2);
  for (int id : {1, 2}) {
    const Ball& b = game.balls[id];
    EXPECT_TRUE(isLegalBallPlace(game, id, b.x, b.y)) << id;
    EXPECT_LT(std::fabs(b.x - kRack[id].x) + std::fabs(b.y - kRack[id].y), 30.0f) << id;
  }
  game.score[0] = 20;
  press(Key::N);
  EXPECT_EQ(game.redsLeft, 15);
  EXPECT_EQ(game.score[0], 0);
  EXPECT_EQ(game.state, BallInHand);
  EXPECT_TRUE(isPractice(game));
  EXPECT_EQ(app.shots.count, 0);
}

// Ctrl+C copies the last shot's code; Ctrl+V opens it on a practice table,
// plays its replay to its hash and leaves the start to try: the same
// strike reaches the same table. A refused code says why in the frame and
// changes nothing else.
TEST_F(Practice, CodesThroughTheClipboard) {
  startMatch(0);
  placeAndAimAtThePack();
  strike(0.75f);
  playToRest();
  headless::setKeyHeld(HeldKey::Ctrl, true);
  press(Key::C);
  headless::setKeyHeld(HeldKey::Ctrl, false);
  ASSERT_TRUE(headless::clipboardHasText());
  const std::string code = headless::clipboard();
  EXPECT_FALSE(game.state == FrameOver) << "Ctrl+C does not concede";
  ShotCode parsed;
  ASSERT_EQ(readShotCode(code.data(), code.size(), &parsed), ShotCodeError::None);

  returnToMenu();
  headless::setClipboard("  https://example.test/#shot=" + code + "\n");
  headless::setKeyHeld(HeldKey::Ctrl, true);
  press(Key::V);
  headless::setKeyHeld(HeldKey::Ctrl, false);
  ASSERT_TRUE(app.replay.active);
  EXPECT_TRUE(app.view.inGame);
  EXPECT_TRUE(isPractice(game));
  replayToEnd();
  EXPECT_EQ(headless::shotHashes().back(), hex(parsed.hash));
  EXPECT_EQ(std::memcmp(game.balls, parsed.start.game.balls, sizeof game.balls), 0);
  EXPECT_EQ(rng.state, parsed.start.rngState);
  strike(parsed.start.power);
  playToRest();
  EXPECT_EQ(tableHash(game), parsed.hash) << "the shot is the player's to play again";

  // Refused codes: one line, nothing else changes.
  const Game before = game;
  const uint64_t rngBefore = rng.state;
  const ShotHistory kept = app.shots;
  const std::string cases[] = {"", "AQMAPwEB", code.substr(0, code.size() - 4), "#shot=" + code + "x",
                               std::string(5000, 'A')};
  for (const std::string& bad : cases) {
    SCOPED_TRACE(bad);
    headless::setClipboard(bad);
    headless::setKeyHeld(HeldKey::Ctrl, true);
    press(Key::V);
    headless::setKeyHeld(HeldKey::Ctrl, false);
    EXPECT_EQ(std::string(app.view.notice).rfind("Shot code refused: ", 0), 0u) << app.view.notice;
    EXPECT_FALSE(app.replay.active);
    EXPECT_TRUE(sameGame(game, before));
    EXPECT_EQ(rng.state, rngBefore);
    EXPECT_EQ(std::memcmp(&app.shots, &kept, sizeof kept), 0);
  }
  press(Key::A);
  EXPECT_STREQ(app.view.notice, "") << "the next key clears the line";
}

// The computer's shot is kept like a human's: replayed from its start it
// leaves the table the live shot left.
TEST_F(Practice, TheComputersShotReplaysAsPlayed) {
  startMatch(3);
  newFrame(1);
  for (int k = 0; k < 60 * 30 && app.shots.count == 0; ++k) updateGame(kDt);
  ASSERT_EQ(app.shots.count, 1);
  playToRest();
  Game replayed;
  Rng r;
  playShot(app.shots.shots[0], replayed, r);
  EXPECT_EQ(std::memcmp(replayed.balls, game.balls, sizeof game.balls), 0);
  EXPECT_EQ(tableHash(replayed), tableHash(game));
  EXPECT_EQ(r.state, rng.state);
}

// A practice table has nobody to concede to: C asks nothing there.
TEST_F(Practice, NoConcedingOnAPracticeTable) {
  headless::setNativeQuestionBox(true);
  startPractice();
  placeCueBall(game, 255.85f, 395.0f);
  press(Key::C);
  EXPECT_TRUE(headless::questions().empty());
  EXPECT_EQ(game.state, Aiming);
  startMatch(0);
  placeCueBall(game, 255.85f, 395.0f);
  press(Key::C);
  EXPECT_EQ(headless::questions().size(), 1u) << "between two players it asks";
}

// Key 5 and the menu's fifth row start a practice table: one player, a
// fresh rack, the cue ball in hand.
TEST_F(Practice, TheMenusFifthRowStartsPractice) {
  for (bool click : {false, true}) {
    SetUp();
    if (click) {
      onLeftButtonDown(500, 550);
    } else {
      press(Key::Num5);
    }
    EXPECT_TRUE(app.view.inGame);
    EXPECT_TRUE(isPractice(game));
    EXPECT_EQ(game.state, BallInHand);
    EXPECT_EQ(game.redsLeft, 15);
    EXPECT_STREQ(game.message, "You to break - place the cue ball in the D");
  }
}

}  // namespace

// The desktop event translation: keys released by a focus loss play no
// shot, Shift is seen as it was when each event happened, and keys with Alt
// held are left to the window system.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "app/game.h"
#include "app/input.h"
#include "platform/platform.h"

namespace {

struct SdlEventsTest : ::testing::Test {
  static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  static void TearDownTestSuite() { SDL_Quit(); }
  void SetUp() override {
    platformPumpEvents();  // nothing left from an earlier test
    resetGlobals();
    app.view.inGame = true;
    game.state = Aiming;
    game.winner = -1;
    game.balls[kCueBall] = Ball{300.0f, 375.0f, 0.0f, 0.0f, 1, 0.0f, 0.0f};
  }
  static void key(Uint32 type, SDL_Scancode code, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  static void space(Uint32 type) { key(type, SDL_SCANCODE_SPACE, SDLK_SPACE); }
  static void window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  static void motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
};

TEST_F(SdlEventsTest, SpaceReleasedByAFocusLossPlaysNoShot) {
  space(SDL_KEYDOWN);
  platformPumpEvents();
  ASSERT_TRUE(app.view.charging);
  app.view.power = 0.6f;
  // What SDL queues when the window loses the focus with Space held.
  space(SDL_KEYUP);
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  platformPumpEvents();
  EXPECT_FALSE(app.view.charging);
  EXPECT_EQ(game.state, Aiming) << "the charge is dropped, not played";

  // A plain release still shoots.
  space(SDL_KEYDOWN);
  platformPumpEvents();
  app.view.power = 0.6f;
  space(SDL_KEYUP);
  platformPumpEvents();
  EXPECT_EQ(game.state, Rolling);
}

// However many other window events queue between the release and the focus
// loss, the release is still seen as the focus loss's.
TEST_F(SdlEventsTest, AFocusLossFarBehindTheReleaseStillDropsTheCharge) {
  for (int between : {0, 63, 64, 65, 1000}) {
    SCOPED_TRACE(between);
    SetUp();
    space(SDL_KEYDOWN);
    platformPumpEvents();
    ASSERT_TRUE(app.view.charging);
    app.view.power = 0.6f;
    space(SDL_KEYUP);
    for (int k = 0; k < between; ++k) window(SDL_WINDOWEVENT_MOVED);
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    platformPumpEvents();
    EXPECT_FALSE(app.view.charging);
    EXPECT_EQ(game.state, Aiming) << "the charge is dropped, not played";
  }
}

TEST_F(SdlEventsTest, EachMouseMoveSeesShiftAsItWasThen) {
  motion(400, 375);  // straight aim along +x
  key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT);
  motion(300, 475);  // a quarter turn of the mouse with Shift: 0.12 of it
  key(SDL_KEYUP, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
  platformPumpEvents();
  EXPECT_NEAR(game.aimAngle, 0.12f * 1.5707964f, 1e-5f);
  EXPECT_FALSE(platformKeyHeld(HeldKey::Shift));
  motion(300, 475);
  platformPumpEvents();
  EXPECT_NEAR(game.aimAngle, 1.5707964f, 1e-5f) << "without Shift the cue points at the mouse";
}

TEST_F(SdlEventsTest, KeysWithAltAreLeftToTheWindowSystem) {
  key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, KMOD_LALT);
  key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_LALT);
  platformPumpEvents();
  EXPECT_EQ(app.view.guideMode, 2);
  EXPECT_FALSE(app.view.charging);
  key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a);
  platformPumpEvents();
  EXPECT_EQ(app.view.guideMode, 0);
}

// The keys of practice, replay and retry reach the game through SDL's
// events: 5 in the menu, T arranging and an arrow moving the ball picked
// up, R replaying, Esc ending the replay, Backspace putting the shot back.
TEST_F(SdlEventsTest, TheShotKeysReachTheGame) {
  app.view.inGame = false;
  key(SDL_KEYDOWN, SDL_SCANCODE_5, SDLK_5);
  platformPumpEvents();
  ASSERT_TRUE(app.view.inGame);
  ASSERT_TRUE(isPractice(game));
  placeCueBall(game, 255.85f, 395.0f);
  key(SDL_KEYDOWN, SDL_SCANCODE_T, SDLK_t);
  key(SDL_KEYDOWN, SDL_SCANCODE_TAB, SDLK_TAB);
  key(SDL_KEYDOWN, SDL_SCANCODE_DOWN, SDLK_DOWN);
  platformPumpEvents();
  EXPECT_TRUE(app.view.arranging);
  ASSERT_EQ(app.view.arrangeBall, kCueBall) << "Tab picks the first ball on the table";
  EXPECT_EQ(game.balls[kCueBall].y, 396.0f);
  key(SDL_KEYDOWN, SDL_SCANCODE_T, SDLK_t);
  platformPumpEvents();
  const Game start = game;
  strikeLive(0.6f);
  for (int k = 0; k < 60 * 40 && game.state == Rolling; ++k) updateGame(1.0f / 60.0f);
  ASSERT_NE(game.state, Rolling);
  key(SDL_KEYDOWN, SDL_SCANCODE_R, SDLK_r);
  platformPumpEvents();
  EXPECT_TRUE(app.replay.active);
  key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  platformPumpEvents();
  EXPECT_FALSE(app.replay.active);
  key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
  platformPumpEvents();
  EXPECT_EQ(std::memcmp(&game, &start, sizeof game), 0) << "the shot put back";
}

}  // namespace

// The table scene: the guide's choice of the first ball and the cushion,
// what is drawn for whom, and the placement preview against the click rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/game.h"
#include "platform/headless/headless.h"
#include "render/render.h"

namespace {

struct RenderScene : ::testing::Test {
  static void SetUpTestSuite() { paintBackgrounds(video.backgrounds); }
  void SetUp() override {
    resetGlobals();
    headless::reset();
    app.view.inGame = true;
    game.playerLevel[1] = 2;
  }
  void TearDown() override { headless::reset(); }

  static void put(int id, float x, float y) {
    game.balls[id].x = x;
    game.balls[id].y = y;
    game.balls[id].onTable = 1;
  }
  static std::vector<uint32_t> frame() {
    renderFrame(video.canvas, game, app.view);
    headless::clearTextCalls();
    return std::vector<uint32_t>(video.canvas.pixels, video.canvas.pixels + kTableW * kTableH);
  }
  static uint32_t at(int x, int y) { return video.canvas.pixels[y * kTableW + x]; }
  static int red(uint32_t v) { return static_cast<int>((v >> 16) & 0xFFu); }
  static int green(uint32_t v) { return static_cast<int>((v >> 8) & 0xFFu); }
  static int blue(uint32_t v) { return static_cast<int>(v & 0xFFu); }

  // Pixels in the box around (cx, cy) that pass the test.
  template <typename Test>
  static int count(int cx, int cy, int half, Test test) {
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
      for (int x = cx - half; x <= cx + half; ++x) n += test(at(x, y)) ? 1 : 0;
    return n;
  }
  // The cue-ball path's light blue: more blue than green, unlike the cloth,
  // the white lines and the yellow object-ball path.
  static bool lightBlue(uint32_t v) {
    return blue(v) > green(v) + 5 && blue(v) > red(v) + 40 && blue(v) > 150;
  }
  static bool yellow(uint32_t v) { return red(v) > 180 && green(v) > 160 && blue(v) < 140; }
};

TEST_F(RenderScene, GuideChoosesTheFirstBallTouched) {
  struct Case {
    const char* name;
    float ax, ay;  // ball 3
    float bx, by;  // ball 5, off the table when bx is 0
    int want;
    float travel;
  } cases[] = {
      {"straight at a centre", 500, 375, 0, 0, 3, 86.0f},
      {"behind the cue ball", 380, 375, 0, 0, -1, 1e9f},
      {"level with the cue ball", 400, 385, 0, 0, -1, 1e9f},
      {"grazed at exactly 14", 500, 389, 0, 0, -1, 1e9f},
      {"just inside the graze", 500, 388.9f, 0, 0, 3, -1.0f},
      {"the nearer of two", 600, 375, 500, 380, 5, -1.0f},
      {"a tie keeps the lower id", 500, 370, 500, 380, 3, -1.0f},
      {"a tie the other way round", 500, 380, 500, 370, 3, -1.0f},
  };
  for (const Case& c : cases) {
    resetGlobals();
    put(kCueBall, 400, 375);
    put(3, c.ax, c.ay);
    if (c.bx != 0) put(5, c.bx, c.by);
    put(9, 450, 375);
    game.balls[9].onTable = 0;  // potted balls are not in the way
    float travel = 0.0f;
    EXPECT_EQ(guideFirstBall(game, 400, 375, 1, 0, &travel), c.want) << c.name;
    if (c.travel >= 0.0f) {
      EXPECT_FLOAT_EQ(travel, c.travel) << c.name;
    }
  }
}

TEST_F(RenderScene, CushionDistanceIgnoresTinyComponents) {
  struct Case {
    const char* name;
    float cx, cy, dx, dy, want;
  } cases[] = {
      {"along the top cushion", 300, 160, 1, 0, 693},
      {"back along it", 300, 160, -1, 0, 193},
      {"straight up", 300, 400, 0, -1, 243},
      {"straight down", 300, 400, 0, 1, 193},
      {"a sliver of y is ignored", 300, 160, 1, 0.00005f, 693},
      {"no direction at all", 300, 160, 0, 0, 1e9f},
      {"diagonal: the nearer limit", 900, 400, 0.6f, 0.8f, 93.0f / 0.6f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(guideCushionDistance(c.cx, c.cy, c.dx, c.dy), c.want) << c.name;
}

TEST_F(RenderScene, NoGuideOrCueWhileTheCueBallIsOffTheTable) {
  put(kCueBall, 400, 375);
  game.balls[kCueBall].onTable = 0;
  put(3, 600, 375);
  game.state = Aiming;
  app.view.humanToAct = true;
  app.view.guideMode = 2;
  app.view.charging = true;
  app.view.power = 0.7f;
  std::vector<uint32_t> aiming = frame();
  game.state = Idle;
  EXPECT_TRUE(aiming == frame());
}

TEST_F(RenderScene, TheComputerAimsWithTheCueButNoGuide) {
  put(kCueBall, 400, 375);
  put(3, 600, 380);
  game.state = Aiming;
  game.currentPlayer = 1;
  app.view.humanToAct = false;
  game.computerPower = 0.0f;
  app.view.guideMode = 2;
  std::vector<uint32_t> full = frame();
  app.view.guideMode = 0;
  EXPECT_TRUE(full == frame());

  // The cue is there and pulls back with the computer's power: the tip
  // moves from 16 px behind the cue-ball centre to 96 px.
  auto cueAt = [&](int x) { return count(x, 375, 1, [](uint32_t v) { return red(v) > green(v); }); };
  EXPECT_GT(cueAt(375), 0);
  game.computerPower = 1.0f;
  frame();
  EXPECT_EQ(cueAt(375), 0);
  EXPECT_GT(cueAt(290), 0);
  game.state = Idle;
  frame();
  EXPECT_EQ(cueAt(290), 0);
}

TEST_F(RenderScene, CueBallPathOnlyBeyondAGraze) {
  // Cue ball at (300, 375) aimed along +x; the object ball sits off the
  // line by `off`, so the cut's sine is off / 14.
  struct Case {
    const char* name;
    float off;
    bool path;
  } cases[] = {
      {"full ball", 0.0f, false},
      {"sine 0.025", 0.35f, false},
      {"sine 0.036", 0.5f, true},
      {"thin cut", 12.0f, true},
  };
  for (const Case& c : cases) {
    resetGlobals();
    app.view.inGame = true;
    put(kCueBall, 300, 375);
    put(3, 500, 375 + c.off);
    game.state = Aiming;
    app.view.humanToAct = true;
    app.view.guideMode = 2;
    frame();
    float travel = 0.0f;
    ASSERT_EQ(guideFirstBall(game, 300, 375, 1, 0, &travel), 3);
    int gx = static_cast<int>(300 + travel);
    EXPECT_EQ(count(gx, 375, 40, lightBlue) > 0, c.path) << c.name;
    EXPECT_GT(count(500, 375, 100, yellow), 0) << c.name << ": the object ball's path";
    app.view.guideMode = 1;
    frame();
    EXPECT_EQ(count(gx, 375, 40, lightBlue), 0) << c.name << " in LINE mode";
    EXPECT_EQ(count(500, 375, 100, yellow), 0) << c.name << " in LINE mode";
  }
}

TEST_F(RenderScene, GuideAlongACushionStopsAtTheFarLimit) {
  put(kCueBall, 300, 160);
  game.state = Aiming;
  app.view.humanToAct = true;
  game.aimAngle = 0.0f;  // exactly along the top cushion: no y component
  app.view.guideMode = 0;
  std::vector<uint32_t> off = frame();
  app.view.guideMode = 1;
  std::vector<uint32_t> line = frame();
  // The guide runs from the cue ball to the ring at x 993 and no further.
  int minX = kTableW, maxX = -1;
  for (int y = 0; y < kTableH; ++y)
    for (int x = 0; x < kTableW; ++x)
      if (off[y * kTableW + x] != line[y * kTableW + x]) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        EXPECT_LE(std::abs(y - 160), 9) << x << "," << y;
      }
  EXPECT_GE(minX, 306);
  EXPECT_LE(minX, 309);
  EXPECT_GE(maxX, 999);
  EXPECT_LE(maxX, 1001);
}

TEST_F(RenderScene, PreviewShowsWhatAClickWouldDo) {
  struct Case {
    const char* name;
    int mouseX, mouseY;
    float redX, redY;  // an object ball, none when redX is 0
    float px, py;      // where the preview sits
    bool legal;
  } cases[] = {
      {"far right sits on the baulk line", 900, 380, 0, 0, 285.85f, 380, true},
      {"on the line, at the edge of the D", 900, 448, 0, 0, 285.85f, 448, true},
      {"on the line, just past the D", 900, 449, 0, 0, 285.85f, 449, false},
      {"above and left of the table", 50, 50, 0, 0, 107, 157, false},
      {"inside the D", 250, 375, 0, 0, 250, 375, true},
      {"too close to a ball", 250, 375, 255, 385, 250, 375, false},
      {"clear of a ball", 250, 375, 270, 375, 250, 375, true},
  };
  for (const Case& c : cases) {
    resetGlobals();
    app.view.inGame = true;
    game.state = BallInHand;
    app.view.humanToAct = true;
    if (c.redX != 0) put(3, c.redX, c.redY);
    app.view.mouseX = c.mouseX;
    app.view.mouseY = c.mouseY;
    float x = 0, y = 0;
    clampPlacement(c.mouseX, c.mouseY, &x, &y);
    EXPECT_FLOAT_EQ(x, c.px) << c.name;
    EXPECT_FLOAT_EQ(y, c.py) << c.name;
    EXPECT_EQ(isLegalCuePlace(game, x, y), c.legal) << c.name;
    frame();
    // The invalid preview has a red ring of radius 8; the valid one none.
    int ix = static_cast<int>(x), iy = static_cast<int>(y);
    auto reddish = [](uint32_t v) { return red(v) > green(v) + 40; };
    int ring = count(ix - 8, iy, 0, reddish) + count(ix + 8, iy, 0, reddish);
    if (c.legal) {
      EXPECT_EQ(ring, 0) << c.name;
      EXPECT_GT(red(at(ix, iy)), 150) << c.name << ": the ball is shown";
    } else {
      EXPECT_EQ(ring, 2) << c.name;
    }
  }
}

TEST_F(RenderScene, NothingToPlaceWhileTheComputerHasTheBallInHand) {
  game.state = BallInHand;
  app.view.humanToAct = false;
  app.view.mouseX = 250;
  app.view.mouseY = 375;
  std::vector<uint32_t> computer = frame();
  game.state = Idle;
  EXPECT_TRUE(computer == frame());
  game.state = BallInHand;
  app.view.humanToAct = true;
  EXPECT_FALSE(computer == frame());
}

TEST_F(RenderScene, SpinMarkOnlyWhileAimingWithSpin) {
  put(kCueBall, 400, 375);
  game.state = Aiming;
  app.view.humanToAct = true;
  app.view.guideMode = 0;
  game.aimAngle = 3.14159265f;  // cue to the right, away from the mark
  auto mark = [&] { return count(404, 372, 1, [](uint32_t v) { return red(v) > green(v) + 80; }); };
  frame();
  EXPECT_EQ(mark(), 0);
  game.spinSide = 0.95f;
  game.spinTop = 0.95f;
  frame();
  EXPECT_GT(mark(), 0);
  game.state = BallInHand;
  app.view.humanToAct = false;
  frame();
  EXPECT_EQ(mark(), 0);
}

}  // namespace

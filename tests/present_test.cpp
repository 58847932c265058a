// How the back buffer maps into client areas of every shape, and what a
// present leaves behind for the mouse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "app/game.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

// Checks the fit of the 1100 x 740 picture into a window at two levels. planPresent turns a client
// size into a plan, which is compared field by field. present and presentFrame take the size from
// the headless platform, whose list of plans shows whether anything was presented, and present
// also stores scale and offsets in app. That list must start empty, so the platform is reset along
// with the globals.
struct PresentTest : ::testing::Test {
  void SetUp() override {
    resetGlobals();
    headless::reset();
  }
};

TEST_F(PresentTest, MappingForClientSizes) {
  struct Case {
    const char* name;
    int w, h;
    float scale;
    int offX, offY, dw, dh;
    bool oneToOne, barsX, barsY;
  };
  // The scale is the smaller of w / 1100 and h / 740: 1650 x 1480 gives 1.5 and 2, so 1.5, a
  // height of 1110 and an offset of (1480 - 1110) / 2 = 185. A single spare pixel halves to offset
  // 0 and makes no bar. Scale 1 alone is not oneToOne, as 2200 x 740 shows.
  const Case cases[] = {
      {"default size", 1100, 740, 1.0f, 0, 0, 1100, 740, true, false, false},
      {"one spare column", 1101, 740, 1.0f, 0, 0, 1100, 740, true, false, false},
      {"one spare each way", 1101, 741, 1101.0f / 1100.0f, 0, 0, 1101, 740, false, false, false},
      {"two spare columns", 1102, 740, 1.0f, 1, 0, 1100, 740, false, true, false},
      {"two spare rows", 1100, 742, 1.0f, 0, 1, 1100, 740, false, false, true},
      {"twice as wide", 2200, 740, 1.0f, 550, 0, 1100, 740, false, true, false},
      {"width-limited", 1650, 1480, 1.5f, 0, 185, 1650, 1110, false, false, true},
      {"smaller than the table", 550, 740, 0.5f, 0, 185, 550, 370, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PresentPlan p = planPresent(c.w, c.h);
    EXPECT_FALSE(p.skip);
    EXPECT_EQ(p.clientW, c.w);
    EXPECT_EQ(p.clientH, c.h);
    EXPECT_EQ(p.scale, c.scale);
    EXPECT_EQ(p.offX, c.offX);
    EXPECT_EQ(p.offY, c.offY);
    EXPECT_EQ(p.dw, c.dw);
    EXPECT_EQ(p.dh, c.dh);
    EXPECT_EQ(p.oneToOne, c.oneToOne);
    EXPECT_EQ(p.barsX, c.barsX);
    EXPECT_EQ(p.barsY, c.barsY);
  }
}

TEST_F(PresentTest, MinimizedSizesSkip) {
  const int sizes[][2] = {{0, 0}, {0, 740}, {1100, 0}, {-5, 740}};
  for (const auto& s : sizes) {
    EXPECT_TRUE(planPresent(s[0], s[1]).skip) << s[0] << " x " << s[1];
  }
}

TEST_F(PresentTest, PresentStoresTheMappingAndKeepsItWhileMinimized) {
  headless::setClientSize(1650, 1480);
  present();
  ASSERT_EQ(headless::presents().size(), 1u);
  EXPECT_EQ(app.viewScale, 1.5f);
  EXPECT_EQ(app.viewOffsetX, 0.0f);
  EXPECT_EQ(app.viewOffsetY, 185.0f);

  headless::setClientSize(0, 0);
  present();
  EXPECT_EQ(headless::presents().size(), 1u) << "a minimized window presents nothing";
  EXPECT_EQ(app.viewScale, 1.5f);
  EXPECT_EQ(app.viewOffsetY, 185.0f);

  // Scale and both offsets all differ from the stored ones, so a value not updated would show.
  headless::setClientSize(2200, 740);
  present();
  ASSERT_EQ(headless::presents().size(), 2u);
  EXPECT_TRUE(headless::presents().back().barsX);
  EXPECT_EQ(app.viewScale, 1.0f);
  EXPECT_EQ(app.viewOffsetX, 550.0f);
  EXPECT_EQ(app.viewOffsetY, 0.0f);
}

// A frame that did not change is presented again only into a client area
// of another size: a change of the height alone counts as much as one of
// the width (a window made taller keeps its width), and the same size
// presents nothing.
TEST_F(PresentTest, AnUnchangedFrameIsPresentedAgainForAnyNewClientSize) {
  struct Case {
    const char* name;
    int w, h;
    bool presented;
  };
  // With the height alone changed to 1200 the scale stays 1.5 and only the offset moves, from 185
  // to 45, so comparing scales would miss it.
  const Case cases[] = {
      {"the same size", 1650, 1480, false},
      {"the width alone", 2200, 1480, true},
      {"the height alone", 1650, 1200, true},
      {"both", 1100, 740, true},
  };
  for (const Case& c : cases) {
    // GoogleTest runs SetUp once per test, so each case calls it again to empty the list of
    // presents.
    SetUp();
    headless::setClientSize(1650, 1480);
    presentFrame(true);
    ASSERT_EQ(headless::presents().size(), 1u) << c.name;
    headless::setClientSize(c.w, c.h);
    presentFrame(false);
    ASSERT_EQ(headless::presents().size(), c.presented ? 2u : 1u) << c.name;
    EXPECT_EQ(headless::presents().back().clientW, c.presented ? c.w : 1650) << c.name;
    EXPECT_EQ(headless::presents().back().clientH, c.presented ? c.h : 1480) << c.name;
  }
}

// The run's lanes setting, read once, is what the frame's canvas, the
// backgrounds' painter and every present are handed: the machine's widest
// (eight lanes with AVX2, four with SSE2) unless FELTWICK_LANES holds it to
// four or to one, as it does for this very run of the suite under make test.
TEST_F(PresentTest, TheRunsLanesReachTheCanvasAndThePresent) {
  LaneWidth widest = LaneWidth::Plain;
#if defined(__SSE2__)
  widest = LaneWidth::Four;
#endif
  if (cpuRunsAvx2()) widest = LaneWidth::Eight;
  const char* asked = std::getenv("FELTWICK_LANES");
  LaneWidth expected = widest;
  if (asked != nullptr && std::strcmp(asked, "four") == 0 && widest == LaneWidth::Eight) {
    expected = LaneWidth::Four;
  }
  if (asked != nullptr && std::strcmp(asked, "plain") == 0) expected = LaneWidth::Plain;
  EXPECT_EQ(runLanes(), expected);
  EXPECT_EQ(app.lanes, expected);
  EXPECT_EQ(video.canvas.lanes, expected);
  EXPECT_EQ(video.backgrounds.painter.lanes, expected);
  headless::setClientSize(1650, 1110);
  presentFrame(true);
  ASSERT_FALSE(headless::presents().empty());
  EXPECT_EQ(headless::presents().back().lanes, static_cast<int>(expected));
}

}  // namespace

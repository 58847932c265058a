// The frame and its table scene: ball shadows, balls, the spin mark, the D
// and the placement preview while the cue ball is in hand, the aim guide
// with its predicted paths, and the cue stick.
#include <cmath>
#include <cstring>

#include "render/frame_parts.h"
#include "render/render.h"
#include "state/layout.h"
#include "state/float_math.h"

namespace {

// ---- Constants ------------------------------------------------------------------

constexpr float kTouchSq = 196.0f;        // squared centre distance of two touching balls
constexpr float kNone = 1e9f;             // no ball, no cushion
constexpr float kAxisEpsilon = 0.0001f;   // direction components ignored below this
constexpr float kCueLength = 330.0f;      // px

struct Vec {
  float x, y;
};

// ---- Local functions ----------------------------------------------------------

// Dashed line of the guide from a along the unit direction u; a segment
// shorter than half a pixel is not worth a dot.
void guideLine(Vec a, Vec u, float len, float period, float on, int r, int g, int b,
               float alpha) {
  if (len < 0.5f) return;
  drawDottedLine(backBuffer, a.x, a.y, u.x, u.y, len, period, on, r, g, b, alpha);
}

// The aim line from s to e: dashes of 5 px with 4 px gaps.
void aimLine(Vec s, Vec e, float alpha) {
  float ex = e.x - s.x;
  float ey = e.y - s.y;
  float len = std::sqrt(ex * ex + ey * ey);
  if (len < 0.5f) return;
  guideLine(s, {ex / len, ey / len}, len, 9.0f, 5.0f, 255, 255, 255, alpha);
}

void drawShadows(const Game& g) {
  for (int id = 0; id < kBallCount; ++id) {
    const Ball& b = g.balls[id];
    if (b.onTable) fillDisc(backBuffer, b.x + 2.6f, b.y + 3.6f, 7.14f, 0, 0, 0, 0.34f);
  }
}

void drawBalls(const Game& g, bool labels) {
  // The black first, the cue ball last and on top.
  for (int id = kBallCount - 1; id >= 0; --id) {
    const Ball& b = g.balls[id];
    if (!b.onTable) continue;
    const Rgb& c = kBallColours[id];
    drawShadedBall(backBuffer, b.x, b.y, kBallRadius, c.r, c.g, c.b, 1.0f);
    // Each label right after its ball, so a ball drawn over it covers it.
    if (labels) drawBallLabel(backBuffer, id, b.x, b.y);
    if (id == kCueBall && g.state == Aiming && (g.spinSide != 0.0f || g.spinTop != 0.0f)) {
      fillDisc(backBuffer, b.x + g.spinSide * 7.0f * 0.62f, b.y - g.spinTop * 7.0f * 0.62f,
               1.5f, 210, 20, 20, 1.0f);
    }
  }
}

void drawDHighlight() {
  drawDottedArc(backBuffer, kDCentreX, kDCentreY, kDRadius, 1.5707964f, 4.712389f, 0.02f, 255,
                230, 120, 0.9f);
  drawDottedLine(backBuffer, kBaulkX, 301.4f, 0.0f, 1.0f, 147.2f, 0.0f, 0.0f, 255, 230, 120,
                 0.9f);
}

void drawPlacementPreview(const Game& g, const View& v) {
  float x = 0.0f, y = 0.0f;
  clampPlacement(v.mouseX, v.mouseY, &x, &y);
  if (isLegalCuePlace(g, x, y)) {
    drawShadedBall(backBuffer, x, y, kBallRadius, 244, 244, 236, 0.7f);
  } else {
    drawShadedBall(backBuffer, x, y, kBallRadius, 244, 150, 150, 0.45f);
    drawRing(backBuffer, x, y, 8.0f, 1.3f, 255, 80, 80, 0.9f);
  }
}

// The guide assumes a stun shot: straight lines, the plain tangent off the
// contact and a mirror rebound off the cushion.
void drawAimGuide(const Game& g, const View& v, Vec c, Vec d) {
  const Vec start = {c.x + 8.0f * d.x, c.y + 8.0f * d.y};
  float best = kNone;
  int hit = guideFirstBall(g, c.x, c.y, d.x, d.y, &best);
  float tw = guideCushionDistance(c.x, c.y, d.x, d.y);
  const bool full = v.guideMode >= 2;

  if (hit >= 0 && tw > best) {
    const Vec ghost = {c.x + best * d.x, c.y + best * d.y};
    aimLine(start, ghost, 0.75f);
    drawRing(backBuffer, ghost.x, ghost.y, kBallRadius, 1.1f, 255, 255, 255, 0.85f);
    if (!full) return;

    const Ball& o = g.balls[hit];
    const Vec n = {(o.x - ghost.x) / 14.0f, (o.y - ghost.y) / 14.0f};
    guideLine({o.x + 7.0f * n.x, o.y + 7.0f * n.y}, n, 88.0f, 8.0f, 4.0f, 255, 224, 90, 0.85f);

    float k = d.x * n.x + d.y * n.y;
    const Vec t = {d.x - k * n.x, d.y - k * n.y};
    float m = std::sqrt(t.x * t.x + t.y * t.y);
    if (m > 0.03f) {
      const Vec u = {t.x / m, t.y / m};
      // 10 px for a nearly full hit, up to 55 px for a thin cut.
      guideLine({ghost.x + 7.0f * u.x, ghost.y + 7.0f * u.y}, u, 45.0f * m + 10.0f, 6.0f, 3.0f,
                150, 220, 255, 0.8f);
    }
  } else if (tw < 1e8f) {
    const Vec p = {c.x + tw * d.x, c.y + tw * d.y};
    aimLine(start, p, 0.65f);
    drawRing(backBuffer, p.x, p.y, kBallRadius, 1.0f, 255, 255, 255, 0.5f);
    if (!full) return;
    Vec r = d;
    if (p.x >= 992.5f || p.x <= 107.5f) {
      r.x = -r.x;
    } else {
      r.y = -r.y;
    }
    drawDottedLine(backBuffer, p.x, p.y, r.x, r.y, 60.0f, 6.0f, 3.0f, 255, 255, 255, 0.45f);
  }
}

void drawCue(const Game& g, const View& v, Vec c, Vec d) {
  float p = v.charging ? v.power : g.computerPower;
  float back = 80.0f * p + 16.0f;
  const Vec tip = {c.x - back * d.x, c.y - back * d.y};
  const Vec butt = {tip.x - kCueLength * d.x, tip.y - kCueLength * d.y};
  auto along = [&](float k) { return Vec{tip.x - k * d.x, tip.y - k * d.y}; };
  uint32_t* s = backBuffer;

  drawTaperedSegment(s, butt.x + 3.0f, butt.y + 5.0f, tip.x + 3.0f, tip.y + 5.0f, 8.2f, 3.8f, 0, 0,
                     0, 0, 0, 0, 0.22f);
  Vec shaftEnd = along(8.0f);
  drawTaperedSegment(s, butt.x, butt.y, shaftEnd.x, shaftEnd.y, 8.2f, 3.9f, 52, 30, 20, 224, 182,
                     120, 1.0f);
  Vec band0 = along(257.4f), band1 = along(244.2f);
  drawTaperedSegment(s, band0.x, band0.y, band1.x, band1.y, 6.4f, 6.2f, 150, 110, 60, 150, 110, 60,
                     1.0f);
  Vec ferrule0 = along(9.0f), ferrule1 = along(2.5f);
  drawTaperedSegment(s, ferrule0.x, ferrule0.y, ferrule1.x, ferrule1.y, 3.8f, 3.6f, 240, 238, 228,
                     240, 238, 228, 1.0f);
  drawTaperedSegment(s, ferrule1.x, ferrule1.y, tip.x, tip.y, 3.6f, 3.4f, 60, 120, 210, 60, 120,
                     210, 1.0f);
}

void drawTableScene(const Game& g, const View& v) {
  const bool placing = g.state == BallInHand && v.humanToAct;
  const Ball& cue = g.balls[kCueBall];
  const Vec c = {cue.x, cue.y};
  const Vec d = {gameCos(g.aimAngle), gameSin(g.aimAngle)};
  const bool aiming = g.state == Aiming && cue.onTable;

  drawShadows(g);
  if (placing) drawDHighlight();
  drawBalls(g, v.ballLabels != 0);
  if (placing) drawPlacementPreview(g, v);
  if (aiming && v.humanToAct && v.guideMode >= 1) drawAimGuide(g, v, c, d);
  if (aiming) drawCue(g, v, c, d);
}

}  // namespace

int guideFirstBall(const Game& g, float cx, float cy, float dx, float dy, float* travel) {
  float best = kNone;
  int hit = -1;
  for (int id = 1; id < kBallCount; ++id) {
    const Ball& b = g.balls[id];
    if (!b.onTable) continue;
    float vx = b.x - cx;
    float vy = b.y - cy;
    float p = vx * dx + vy * dy;
    if (p <= 0.0f) continue;
    float q = vx * vx + vy * vy - p * p;
    if (q >= kTouchSq) continue;
    float t = p - std::sqrt(kTouchSq - q);
    if (t < best) {
      best = t;
      hit = id;
    }
  }
  *travel = best;
  return hit;
}

float guideCushionDistance(float cx, float cy, float dx, float dy) {
  float tw = kNone;
  auto take = [&](float t) {
    if (t < tw) tw = t;
  };
  if (dx > kAxisEpsilon) take((kBallMaxX - cx) / dx);
  if (dx < -kAxisEpsilon) take((kBallMinX - cx) / dx);
  if (dy > kAxisEpsilon) take((kBallMaxY - cy) / dy);
  if (dy < -kAxisEpsilon) take((kBallMinY - cy) / dy);
  return tw;
}

namespace {
uint32_t ownBackBuffer[kTableW * kTableH];
}  // namespace

uint32_t* backBuffer = ownBackBuffer;

void renderFrame(const Game& g, const View& v) {
  if (!v.inGame) {
    std::memcpy(backBuffer, menuBackground, kSurfaceBytes);
    noteDrawn(backBuffer, 0, 0, kTableW, kTableH);
    drawMainMenuItems(v);
    return;
  }
  // Where nothing of the table scene reaches the HUD band, the band as the
  // frames before left it is copied in place of the table background.
  beginShapeMeasure();
  drawTableScene(g, v);
  const bool bandClear = endShapeMeasure() >= kHudBandRows;
  const bool bandInPlace = bandClear && copyKeptHudBand(g);
  restoreRows(tableBackground, tableBackgroundGeneration, bandInPlace ? kHudBandRows : 0, kTableH);
  drawTableScene(g, v);
  drawHudWithBand(g, v, bandInPlace, bandClear);
  if (g.state == FrameOver || v.helpVisible)
    drawOverlayPanels(g, g.state == FrameOver, v.helpVisible);
}

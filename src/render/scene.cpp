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

constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kDHighlight = {255, 230, 120};

// ---- Local functions ----------------------------------------------------------

// Dashed line of the guide from a along the unit direction u; a segment
// shorter than half a pixel is not worth a dot.
void guideLine(Canvas& c, Vec a, Vec u, float len, Dashes dashes, Rgb colour, float alpha) {
  if (len < 0.5f) return;
  drawDottedLine(c, a.x, a.y, u.x, u.y, len, dashes, colour, alpha);
}

// The aim line from s to e: dashes of 5 px with 4 px gaps.
void aimLine(Canvas& c, Vec s, Vec e, float alpha) {
  float ex = e.x - s.x;
  float ey = e.y - s.y;
  float len = std::sqrt(ex * ex + ey * ey);
  if (len < 0.5f) return;
  guideLine(c, s, {ex / len, ey / len}, len, {9.0f, 5.0f}, kWhite, alpha);
}

void drawShadows(Canvas& c, const Game& g) {
  for (int id = 0; id < kBallCount; ++id) {
    const Ball& b = g.balls[id];
    if (b.onTable) fillDisc(c, b.x + 2.6f, b.y + 3.6f, 7.14f, kBlack, 0.34f);
  }
}

void drawBalls(Canvas& c, const Game& g, bool labels) {
  // The black first, the cue ball last and on top.
  for (int id = kBallCount - 1; id >= 0; --id) {
    const Ball& b = g.balls[id];
    if (!b.onTable) continue;
    drawShadedBall(c, b.x, b.y, kBallRadius, kBallColours[id], 1.0f);
    // Each label right after its ball, so a ball drawn over it covers it.
    if (labels) drawBallLabel(c, id, b.x, b.y);
    if (id == kCueBall && g.state == Aiming && (g.spinSide != 0.0f || g.spinTop != 0.0f)) {
      fillDisc(c, b.x + g.spinSide * 7.0f * 0.62f, b.y - g.spinTop * 7.0f * 0.62f, 1.5f,
               {210, 20, 20}, 1.0f);
    }
  }
}

void drawDHighlight(Canvas& c) {
  drawDottedArc(c, kDCentreX, kDCentreY, kDRadius, 1.5707964f, 4.712389f, 0.02f, kDHighlight,
                0.9f);
  drawDottedLine(c, kBaulkX, 301.4f, 0.0f, 1.0f, 147.2f, {}, kDHighlight, 0.9f);
}

void drawPlacementPreview(Canvas& c, const Game& g, const View& v) {
  float x = 0.0f, y = 0.0f;
  // A finger puts the ball where the shadow shows it: the D's nearest free place.
  if (v.touch && nearestLegalCuePlace(g, static_cast<float>(v.mouseX), static_cast<float>(v.mouseY), &x, &y)) {
    drawShadedBall(c, x, y, kBallRadius, {244, 244, 236}, 0.7f);
    return;
  }
  clampPlacement(v.mouseX, v.mouseY, &x, &y);
  if (isLegalCuePlace(g, x, y)) {
    drawShadedBall(c, x, y, kBallRadius, {244, 244, 236}, 0.7f);
  } else {
    drawShadedBall(c, x, y, kBallRadius, {244, 150, 150}, 0.45f);
    drawRing(c, x, y, 8.0f, 1.3f, {255, 80, 80}, 0.9f);
  }
}

// The guide assumes a stun shot: straight lines, the plain tangent off the
// contact and a mirror rebound off the cushion.
void drawAimGuide(Canvas& cv, const Game& g, const View& v, Vec c, Vec d) {
  const Vec start = {c.x + 8.0f * d.x, c.y + 8.0f * d.y};
  float best = kNone;
  int hit = guideFirstBall(g, c.x, c.y, d.x, d.y, &best);
  float tw = guideCushionDistance(c.x, c.y, d.x, d.y);
  const bool full = v.guideMode >= 2;

  if (hit >= 0 && tw > best) {
    const Vec ghost = {c.x + best * d.x, c.y + best * d.y};
    aimLine(cv, start, ghost, 0.75f);
    drawRing(cv, ghost.x, ghost.y, kBallRadius, 1.1f, kWhite, 0.85f);
    if (!full) return;

    const Ball& o = g.balls[hit];
    const Vec n = {(o.x - ghost.x) / 14.0f, (o.y - ghost.y) / 14.0f};
    guideLine(cv, {o.x + 7.0f * n.x, o.y + 7.0f * n.y}, n, 88.0f, {8.0f, 4.0f}, {255, 224, 90},
              0.85f);

    float k = d.x * n.x + d.y * n.y;
    const Vec t = {d.x - k * n.x, d.y - k * n.y};
    float m = std::sqrt(t.x * t.x + t.y * t.y);
    if (m > 0.03f) {
      const Vec u = {t.x / m, t.y / m};
      // 10 px for a nearly full hit, up to 55 px for a thin cut.
      guideLine(cv, {ghost.x + 7.0f * u.x, ghost.y + 7.0f * u.y}, u, 45.0f * m + 10.0f,
                {6.0f, 3.0f}, {150, 220, 255}, 0.8f);
    }
  } else if (tw < 1e8f) {
    const Vec p = {c.x + tw * d.x, c.y + tw * d.y};
    aimLine(cv, start, p, 0.65f);
    drawRing(cv, p.x, p.y, kBallRadius, 1.0f, kWhite, 0.5f);
    if (!full) return;
    Vec r = d;
    if (p.x >= 992.5f || p.x <= 107.5f) {
      r.x = -r.x;
    } else {
      r.y = -r.y;
    }
    drawDottedLine(cv, p.x, p.y, r.x, r.y, 60.0f, {6.0f, 3.0f}, kWhite, 0.45f);
  }
}

void drawCue(Canvas& cv, const Game& g, const View& v, Vec c, Vec d) {
  float p = v.charging ? v.power : g.computerPower;
  float back = 80.0f * p + 16.0f;
  const Vec tip = {c.x - back * d.x, c.y - back * d.y};
  const Vec butt = {tip.x - kCueLength * d.x, tip.y - kCueLength * d.y};
  auto along = [&](float k) { return Vec{tip.x - k * d.x, tip.y - k * d.y}; };
  auto bar = [&cv](Vec a, float wa, Vec b, float wb, Rgb ca, Rgb cb, float alpha) {
    drawTaperedSegment(cv, {a.x, a.y, wa, ca}, {b.x, b.y, wb, cb}, alpha);
  };

  bar({butt.x + 3.0f, butt.y + 5.0f}, 8.2f, {tip.x + 3.0f, tip.y + 5.0f}, 3.8f, kBlack, kBlack, 0.22f);
  bar(butt, 8.2f, along(8.0f), 3.9f, {52, 30, 20}, {224, 182, 120}, 1.0f);
  constexpr Rgb kBand = {150, 110, 60}, kFerrule = {240, 238, 228}, kTip = {60, 120, 210};
  bar(along(257.4f), 6.4f, along(244.2f), 6.2f, kBand, kBand, 1.0f);
  const Vec ferrule0 = along(9.0f), ferrule1 = along(2.5f);
  bar(ferrule0, 3.8f, ferrule1, 3.6f, kFerrule, kFerrule, 1.0f);
  bar(ferrule1, 3.6f, tip, 3.4f, kTip, kTip, 1.0f);
}

void drawTableScene(Canvas& cv, const Game& g, const View& v) {
  const bool placing = g.state == BallInHand && v.humanToAct;
  const Ball& cue = g.balls[kCueBall];
  const Vec c = {cue.x, cue.y};
  const Vec d = {gameCos(g.aimAngle), gameSin(g.aimAngle)};
  const bool aiming = g.state == Aiming && cue.onTable;

  drawShadows(cv, g);
  if (placing) drawDHighlight(cv);
  drawBalls(cv, g, v.ballLabels != 0);
  if (placing) drawPlacementPreview(cv, g, v);
  if (aiming && v.humanToAct && v.guideMode >= 1) drawAimGuide(cv, g, v, c, d);
  if (aiming) drawCue(cv, g, v, c, d);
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

int measureTableScene(Canvas& c, const Game& g, const View& v) {
  beginShapeMeasure(c);
  drawTableScene(c, g, v);
  return endShapeMeasure(c);
}

void renderFrame(Canvas& c, const Game& g, const View& v) {
  const Backgrounds& bg = *c.backgrounds;
  if (!v.inGame) {
    copySurface(c, bg.menu);
    drawMainMenuItems(c, v);
    drawShotMarks(c, g, v);
    return;
  }
  // Where nothing of the table scene reaches the HUD band, the band as the
  // frames before left it is copied in place of the table background.
  const bool bandClear = measureTableScene(c, g, v) >= kHudBandRows;
  const bool bandInPlace = bandClear && copyKeptHudBand(c, g);
  restoreRows(c, bg.table, bg.generation, bandInPlace ? kHudBandRows : 0, kTableH);
  drawTableScene(c, g, v);
  drawHudWithBand(c, g, v, bandInPlace, bandClear);
  if (g.state == FrameOver || v.helpVisible) {
    const HelpPanel help = !v.helpVisible   ? HelpPanel::None
                           : v.helpPage == 1 ? HelpPanel::Keys
                           : isPractice(g)   ? HelpPanel::HowToPlayPractice
                                             : HelpPanel::HowToPlay;
    drawOverlayPanels(c, g, g.state == FrameOver, help, v.touch != 0);
  }
  drawShotMarks(c, g, v);
}

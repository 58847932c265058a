// render: raster primitives, the table background, the table scene, the HUD
// and screens.
//
// Every shape is computed here, pixel by pixel, into 1100 x 740 surfaces of
// 0x00RRGGBB words (top row first, pixel (x, y) at y * 1100 + x). Text is
// the one thing left to the platform (platformDrawText); drawText adds the
// drop shadow. The empty table is painted once into a Backgrounds record;
// every frame starts from it, put back where the frame before drew. A frame is
// drawn from the records it is handed (a Game and the View it shows) into
// the canvas it is handed, and writes nothing but the canvas, so any record can be drawn, not only the live
// one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "state/state.h"

#include "render/canvas.h"

// ---- Surfaces -------------------------------------------------------------

// Every surface is 1100 x 740, 0x00RRGGBB, top row first, rows kTableW
// pixels apart. A canvas's may be the game's own storage or the platform's
// (platformBackBufferMemory), so nothing may take its size from the
// pointer: use kSurfaceBytes.
constexpr size_t kSurfaceBytes = sizeof(uint32_t) * kTableW * kTableH;

constexpr Rgb kMenuDim = {4, 8, 12};  // the main menu dims the table toward this
constexpr float kMenuDimFactor = 0.78f;

// ---- Raster primitives ---------------------------------------------------
//
// Each draws into the canvas it is handed, notes there the blocks it may
// have changed, and while the canvas measures only notes its top row.
// Blend rule shared by every shape: each channel moves toward the target by
// a, new = old + trunc((target - old) * a) in single precision; a = 1 writes
// the target exactly. Coverage is measured from pixel centres (x + 0.5,
// y + 0.5). Nothing is written outside the surface; the top byte is 0.

// Moves every pixel of the half-open rectangle [x0, x1) x [y0, y1) toward
// the colour by factor (in (0, 1]); the part outside the surface is
// ignored. tintRect(c, 0, 0, kTableW, kTableH, ...) dims the whole surface.
void tintRect(Canvas& c, int x0, int y0, int x1, int y1, Rgb toward, float factor);

// The tints of chain[0..n) one after another over the same rectangle, with
// the bits of tintRect called for each in order, in one pass over the
// pixels (a chain that leaves few distinct values costs little more than a
// copy). tintRect is a chain of one.
void tintRectChain(Canvas& c, int x0, int y0, int x1, int y1, const Tint* chain, int n);

// A 1-pixel frame on the outermost rows and columns of [x0, x1) x [y0, y1),
// blended with min(1, alpha); nothing when alpha <= 0. The rows are drawn,
// then the columns, so the four corners are blended twice.
void drawRectOutline(Canvas& c, int x0, int y0, int x1, int y1, Rgb colour, float alpha);

// Opaque: the same run of n pixels (0x00RRGGBB) written at columns x0.. of
// every row y0..y1-1; what lies outside the surface is not written.
void paintRows(Canvas& c, int x0, int y0, int y1, const uint32_t* run, int n);

// The whole surface replaced by a copy of from (kSurfaceBytes).
void copySurface(Canvas& c, const uint32_t* from);

// Antialiased filled disc: coverage radius - d + 0.5, a one-pixel ramp
// centred on the circle.
void fillDisc(Canvas& c, float cx, float cy, float radius, Rgb colour, float alpha);

// Antialiased circle line of full width `width` centred on `radius`.
void drawRing(Canvas& c, float cx, float cy, float radius, float width, Rgb colour, float alpha);

// Soft dot of radius about 1.15 px over the 4 x 4 pixels around (x, y);
// lines and arcs are built from it.
void drawDot(Canvas& c, float x, float y, Rgb colour, float alpha);

// How a dotted line is broken: with period > 0, a dot at distance s is
// skipped when fmodf(s, period) > on. The default is unbroken.
struct Dashes {
  float period = 0.0f;
  float on = 0.0f;
};

// Dots every 0.6 px from (x0, y0) along the unit direction (ux, uy) while
// the distance is below length (the first dot is always drawn).
void drawDottedLine(Canvas& c, float x0, float y0, float ux, float uy, float length,
                    Dashes dashes, Rgb colour, float alpha);

// Dots along a circular arc from angle a0 while the angle is at most a1,
// step rad apart (the first dot is always drawn).
void drawDottedArc(Canvas& c, float cx, float cy, float radius, float a0, float a1, float step,
                   Rgb colour, float alpha);

// A lit sphere: diffuse light from the upper left, a specular highlight up
// and left of the centre, the disc's edge ramp.
void drawShadedBall(Canvas& c, float cx, float cy, float radius, Rgb colour, float alpha);

// One end of a tapered bar: its centre, full width and colour.
struct BarEnd {
  float x, y;
  float width;
  Rgb colour;
};

// A bar with rounded ends from `from` to `to` whose width and colour run
// from one end's to the other's (from the wider), shaded like a cylinder.
void drawTaperedSegment(Canvas& c, BarEnd from, BarEnd to, float alpha);

// How drawText places its line in the rectangle, and in which of the
// game's fonts: 14 px normal, 19 px semibold, 32, 70 and 44 px bold.
enum class TextAlign { Left = 0, Centre = 1, Right = 2 };
enum class TextFont { Small = 0, Medium = 1, Heading = 2, Title = 3, Score = 4 };

// One line of text through platformDrawText, vertically centred in the
// half-open rectangle. Every font but Small first gets a black copy moved
// by (+1, +2).
void drawText(Canvas& c, int left, int top, int right, int bottom, TextAlign align, TextFont font,
              Rgb colour, const char* text);

// ---- Table background -------------------------------------------------------

// Paints the empty table once, at start-up, into b.table, and its menu dim
// into b.menu: vignette, wooden frame, cushions, cloth, pockets, baulk
// line, D, spots and sight markers. Reads nothing but the table constants;
// the result depends only on pixel coordinates, so every run paints the
// same bits.
void paintBackgrounds(Backgrounds& b);

// ---- Table scene -------------------------------------------------------------

// The aim guide's first object ball from the cue-ball centre (cx, cy) along
// the unit direction (dx, dy): among balls 1..21 on the table, ahead of the
// cue ball (projection above 0) and closer to the line than 14 (squared
// distance below 196), the one the cue ball touches after the shortest
// travel; ties keep the lower id. Returns the id, or -1 with *travel left
// at 1e9. Reads g.balls.
int guideFirstBall(const Game& g, float cx, float cy, float dx, float dy, float* travel);

// Distance along the unit direction (dx, dy) at which the cue-ball centre
// (cx, cy) reaches a ball-centre limit; components within 0.0001 of zero are
// ignored, so 1e9 means never.
float guideCushionDistance(float cx, float cy, float dx, float dy);

// Draws the whole frame of g as view v shows it into c: c's background put
// back, then the menu alone when v.inGame is false; otherwise the
// table scene (shadows, the D and the placement preview while a human has
// the ball in hand, balls, spin mark, aim guide for a human, cue stick), the
// HUD, the FRAME OVER panel and the help panel. Reads g and v; writes c
// (its pixels, the HUD band it keeps and the record of what it wrote).
void renderFrame(Canvas& c, const Game& g, const View& v);

// ---- What a frame changed ------------------------------------------------------
//
// Every primitive notes in its canvas the 32-pixel blocks of each row it
// may change (kChangedBlockW, the present's unit). A frame then puts the
// background back only where the frame before drew, and the present looks
// only at the blocks marked since the last present.

// One word per row of c's surface, the blocks that may differ from what the
// last present was given, as PresentPlan::changedBlocks takes them.
const uint64_t* blocksChangedSincePresent(Canvas& c);
// Called once a present has been handed c's frame.
void forgetBlocksChanged(Canvas& c);

// ---- HUD and screens ---------------------------------------------------------

// The main menu over the dimmed table, with v.menuHover highlighted; its
// rows are the rectangles menuRowAt hit-tests. Reads v.menuHover.
void drawMainMenu(Canvas& c, const View& v);
// drawMainMenu without its dimming of the whole surface (for a surface that
// already holds the menu background).
void drawMainMenuItems(Canvas& c, const View& v);

// The panels over a match frame, each dimming the whole frame and tinting
// its box before drawing in it: the FRAME OVER panel (g.message and the
// score line) when frameOver, the HOW TO PLAY panel when help, and with both
// the help panel over the FRAME OVER panel (wherever nothing is drawn
// between them, their dims and tints run as one pass, with the same bits).
// help says which page of the help panel, if any, is drawn. touch: the
// lines of keys speak of touches instead. Reads g.
enum class HelpPanel {
  None = 0,
  HowToPlay,          // the first page
  HowToPlayPractice,  // the first page on a practice table, pointing to the second
  Keys,               // the second page: practice, retry, replay and codes
};
void drawOverlayPanels(Canvas& c, const Game& g, bool frameOver, HelpPanel help,
                       bool touch = false);

// ---- Question box --------------------------------------------------------------
//
// A Yes/No question drawn in the game's own style, for platforms without a
// box of their own: a panel in the middle of the back buffer with a
// caption, a question-mark icon, one line of text and two buttons.

enum QuestionButton { kNoButton = 0, kYesButton = 1, kNoAnswerButton = 2 };

// The button (kYesButton, kNoAnswerButton) containing back-buffer point
// (x, y), else kNoButton; touch: the bigger buttons drawn for a finger.
// Pure; the drawing uses the same rectangles.
int questionButtonAt(int x, int y, bool touch = false);

// Draws the panel over what c holds, dimming it first. hover is
// the button under the mouse, pressed the one the left button went down
// on (both kNoButton for none). touch: bigger buttons and a hint for fingers.
void drawQuestionPanel(Canvas& c, const char* title, const char* text, int hover, int pressed,
                       bool touch = false);

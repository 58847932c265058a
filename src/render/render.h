// render: raster primitives, the table background, the table scene, the HUD
// and screens.
//
// Every shape is computed here, pixel by pixel, into 1100 x 740 surfaces of
// 0x00RRGGBB words (top row first, pixel (x, y) at y * 1100 + x). Text is
// the one thing left to the platform (platformDrawText); drawText adds the
// drop shadow. The empty table is painted once into tableBackground; every
// frame starts from it, put back where the frame before drew. A frame is
// drawn from the records it is handed (a Game and the View it shows) and
// writes nothing but pixels, so any record can be drawn, not only the live
// one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "state/state.h"

// ---- Surfaces -------------------------------------------------------------

// The back buffer every frame is drawn into: 1100 x 740, 0x00RRGGBB, top row
// first, rows kTableW pixels apart. It points at the game's own storage
// unless the main loop hands it the platform's (platformBackBufferMemory),
// so nothing may take its size from the pointer: use kSurfaceBytes.
extern uint32_t* backBuffer;
constexpr size_t kSurfaceBytes = sizeof(uint32_t) * kTableW * kTableH;

// The empty table, painted by paintTableBackground and only copied after.
// A fixed block rather than a heap allocation: it cannot fail.
extern uint32_t tableBackground[kTableW * kTableH];
// The same table dimmed as the main menu shows it, made with it once, so a
// menu frame copies it instead of tinting every pixel again.
extern uint32_t menuBackground[kTableW * kTableH];
constexpr Rgb kMenuDim = {4, 8, 12};  // the main menu dims the table toward this
constexpr float kMenuDimFactor = 0.78f;

// ---- Raster primitives ---------------------------------------------------
//
// Blend rule shared by every shape: each channel moves toward the target by
// a, new = old + trunc((target - old) * a) in single precision; a = 1 writes
// the target exactly. Coverage is measured from pixel centres (x + 0.5,
// y + 0.5). Nothing is written outside the surface; the top byte is 0.

// Moves every pixel of the half-open rectangle [x0, x1) x [y0, y1) toward
// (r, g, b) by factor (in (0, 1]); the part outside the surface is ignored.
// tintRect(s, 0, 0, kTableW, kTableH, ...) dims the whole surface.
void tintRect(uint32_t* s, int x0, int y0, int x1, int y1, int r, int g, int b, float factor);

// One tint of a chain: toward (r, g, b) by factor.
struct Tint {
  int r, g, b;   // target colour, 0..255
  float factor;  // in [0, 1]
};
constexpr int kMaxChain = 4;  // tints one pass takes; longer chains run one by one

// The tints of chain[0..n) one after another over the same rectangle, with
// the bits of tintRect called for each in order, in one pass over the
// pixels (a chain that leaves few distinct values costs little more than a
// copy). tintRect is a chain of one.
void tintRectChain(uint32_t* s, int x0, int y0, int x1, int y1, const Tint* chain, int n);

// A 1-pixel frame on the outermost rows and columns of [x0, x1) x [y0, y1),
// blended with min(1, alpha); nothing when alpha <= 0. The rows are drawn,
// then the columns, so the four corners are blended twice.
void drawRectOutline(uint32_t* s, int x0, int y0, int x1, int y1, int r, int g, int b,
                     float alpha);

// Antialiased filled disc: coverage radius - d + 0.5, a one-pixel ramp
// centred on the circle.
void fillDisc(uint32_t* s, float cx, float cy, float radius, int r, int g, int b, float alpha);

// Antialiased circle line of full width `width` centred on `radius`.
void drawRing(uint32_t* s, float cx, float cy, float radius, float width, int r, int g, int b,
              float alpha);

// Soft dot of radius about 1.15 px over the 4 x 4 pixels around (x, y);
// lines and arcs are built from it.
void drawDot(uint32_t* s, float x, float y, int r, int g, int b, float alpha);

// Dots every 0.6 px from (x0, y0) along the unit direction (ux, uy) while
// the distance is below length (the first dot is always drawn). period > 0
// makes dashes: a dot is skipped when fmodf(s, period) > on.
void drawDottedLine(uint32_t* s, float x0, float y0, float ux, float uy, float length,
                    float period, float on, int r, int g, int b, float alpha);

// Dots along a circular arc from angle a0 while the angle is at most a1,
// step rad apart (the first dot is always drawn).
void drawDottedArc(uint32_t* s, float cx, float cy, float radius, float a0, float a1, float step,
                   int r, int g, int b, float alpha);

// A lit sphere: diffuse light from the upper left, a specular highlight up
// and left of the centre, the disc's edge ramp.
void drawShadedBall(uint32_t* s, float cx, float cy, float radius, int r, int g, int b,
                    float alpha);

// A bar with rounded ends from (x0, y0) to (x1, y1) whose full width runs
// from w0 to w1 (w0 the larger) and colour from (r0, g0, b0) to
// (r1, g1, b1), shaded like a cylinder.
void drawTaperedSegment(uint32_t* s, float x0, float y0, float x1, float y1, float w0, float w1,
                        int r0, int g0, int b0, int r1, int g1, int b1, float alpha);

// One line of text into backBuffer through platformDrawText, vertically
// centred in the half-open rectangle; align 0 left, 1 centre, other right.
// Fonts: 0 = 14 px normal, 1 = 19 px semibold, 2 = 32 px bold, 3 = 70 px
// bold, 4 = 44 px bold. Every font but 0 first gets a black copy moved by
// (+1, +2). colour is 0xRRGGBB.
void drawText(int left, int top, int right, int bottom, int align, int font, uint32_t colour,
              const char* text);

// ---- Table background -------------------------------------------------------

// Paints the empty table once, at start-up, into tableBackground: vignette,
// wooden frame, cushions, cloth, pockets, baulk line, D, spots and sight
// markers. Reads nothing but the table constants; the result depends only
// on pixel coordinates, so every run paints the same bits.
void paintTableBackground();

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

// Draws the whole frame of g as view v shows it into backBuffer: the
// background put back, then the menu alone when v.inGame is false; otherwise the
// table scene (shadows, the D and the placement preview while a human has
// the ball in hand, balls, spin mark, aim guide for a human, cue stick), the
// HUD, the FRAME OVER panel and the help panel. Reads g and v; writes
// backBuffer (and the HUD band it keeps, and the record of what it wrote).
void renderFrame(const Game& g, const View& v);

// ---- What a frame changed ------------------------------------------------------
//
// Every write into backBuffer notes the 32-pixel blocks of each row it may
// change (kChangedBlockW, the present's unit): the shapes and drawText do it
// themselves, and whoever writes backBuffer directly calls noteDrawn. A
// frame then puts the background back only where the frame before drew,
// and the present looks only at the blocks marked since the last present.
// Rectangle [x0, x1) x [y0, y1), clamped; writes into any other surface
// than backBuffer are not noted.
void noteDrawn(const uint32_t* s, int x0, int y0, int x1, int y1);
// One word per row of backBuffer, the blocks that may differ from what the
// last present was given, as PresentPlan::changedBlocks takes them.
const uint64_t* blocksChangedSincePresent();
// Called once a present has been handed the frame.
void forgetBlocksChanged();

// ---- HUD and screens ---------------------------------------------------------

// The main menu over the dimmed table, with v.menuHover highlighted; its
// rows are the rectangles menuRowAt hit-tests. Reads v.menuHover.
void drawMainMenu(const View& v);
// drawMainMenu without its dimming of the whole surface (for a back buffer
// that already holds menuBackground).
void drawMainMenuItems(const View& v);

// The panels over a match frame, each dimming the whole frame and tinting
// its box before drawing in it: the FRAME OVER panel (g.message and the
// score line) when frameOver, the HOW TO PLAY panel when help, and with both
// the help panel over the FRAME OVER panel (wherever nothing is drawn
// between them, their dims and tints run as one pass, with the same bits).
// Reads g.
void drawOverlayPanels(const Game& g, bool frameOver, bool help);

// ---- Question box --------------------------------------------------------------
//
// A Yes/No question drawn in the game's own style, for platforms without a
// box of their own: a panel in the middle of the back buffer with a
// caption, a question-mark icon, one line of text and two buttons.

enum QuestionButton { kNoButton = 0, kYesButton = 1, kNoAnswerButton = 2 };

// The button (kYesButton, kNoAnswerButton) containing back-buffer point
// (x, y), else kNoButton. Pure; the drawing uses the same rectangles.
int questionButtonAt(int x, int y);

// Draws the panel over what backBuffer holds, dimming it first. hover is
// the button under the mouse, pressed the one the left button went down
// on (both kNoButton for none).
void drawQuestionPanel(const char* title, const char* text, int hover, int pressed);

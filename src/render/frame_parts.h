// render: what the frame's drawing shares between its files: the gate every
// primitive passes, the float rule's tint, the measuring of the table scene,
// the putting back of the background, the HUD band kept from frame to
// frame, the colours of the HUD's text and panels, and the marks of
// practice and replay.
#pragma once

#include <cstdint>

#include "render/canvas.h"
#include "state/state.h"

// ---- The HUD's colours -------------------------------------------------------------

constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kLightGrey = {184, 196, 204};
constexpr Rgb kCream = {255, 233, 168};
constexpr Rgb kBrightGold = {236, 196, 90};
constexpr Rgb kHelpLine = {230, 230, 220};  // the help panel's lines

// ---- The primitives' gate ---------------------------------------------------------
//
// The one place where a write into a canvas is noted and the measuring mode
// honoured: every primitive asks before it writes.

// The rectangle [x0, x1) x [y0, y1), cut to the surface, is about to be
// written: true when the caller should write it (its blocks are noted as
// drawn); false when nothing of it is on the surface, or when c measures
// (its top row is noted instead).
bool canvasWrites(Canvas& c, int x0, int y0, int x1, int y1);

// For a primitive that notes its rows one by one, or that can bound what it
// would draw more cheaply than drawing it: true when c measures, with the
// top row of the inclusive box noted where the box meets the surface (the
// caller then writes nothing).
bool canvasMeasures(Canvas& c, const Box& box);

// The primitives' own noting of a rectangle (clamped) as drawn, for one
// that writes a shape row by row after canvasMeasures. Drawing functions
// use the primitives instead.
void markDrawn(Canvas& c, int x0, int y0, int x1, int y1);

// ---- The float rule's tint ---------------------------------------------------------

// tintRect by the blend rule itself, as many pixels at a time as c.lanes
// lets it (8 where the processor has AVX2, 4 with SSE2, else 1); every
// width gives the same bits. The tint chains take it where a table does
// not pay.
void tintRectLanes(Canvas& c, int x0, int y0, int x1, int y1, Rgb toward, float factor);

// Whether c's loops may run eight lanes (AVX2), and four (SSE2).
bool eightLanes(const Canvas& c);
bool fourLanes(const Canvas& c);

// ---- Measuring -------------------------------------------------------------------

// Between these the shapes only note the top surface row they would have
// touched; endShapeMeasure returns it (kTableH when none).
void beginShapeMeasure(Canvas& c);
int endShapeMeasure(Canvas& c);

// Puts rows [y0, y1) of source (a surface with rows kTableW pixels apart,
// row y at source + y * kTableW) back into c: only the blocks written since
// those rows were last put back, when that was from the same source at the
// same version; the whole rows otherwise.
void restoreRows(Canvas& c, const uint32_t* source, uint32_t version, int y0, int y1);

// ---- The HUD band -----------------------------------------------------------------

// Copies the band c keeps for g's state into its top rows; false (nothing
// copied) when none is kept for it.
bool copyKeptHudBand(Canvas& c, const Game& g);

// The heads-up display of a match: scoreboard, ball on, message line, power
// bar, guide and spin widgets, footer. Its band is already in place
// (bandInPlace, from copyKeptHudBand) or drawn now; when drawn over nothing
// but the table background (bandClear), it is kept for the next frames.
// Reads g and v (power, charging, guide mode).
void drawHudWithBand(Canvas& c, const Game& g, const View& v, bool bandInPlace, bool bandClear);

// ---- Ball labels ----------------------------------------------------------------

// The label of ball id centred on (cx, cy), over the ball already drawn:
// its value in digits for a colour, a light ring for a red, nothing for the
// cue ball.
void drawBallLabel(Canvas& c, int id, float cx, float cy);

// ---- Practice, replay and shot codes ---------------------------------------------
//
// What is drawn only when it is used: nothing at all for a view with none
// of it set.

// Over a match frame of g: the ball picked up while v arranges the table
// (a ring) and the arranging line, the REPLAY mark (v.replayMark) and the
// notice line (v.notice). Reads g.balls and v.
void drawShotMarks(Canvas& c, const Game& g, const View& v);

// The help's second page (the keys of practice, retry, replay and codes),
// in the panel the first page's lines would fill.
void drawHelpKeysPage(Canvas& c);

// The line on the help's first page of a practice table that points to the
// second page, below the note.
void drawHelpPageHint(Canvas& c);

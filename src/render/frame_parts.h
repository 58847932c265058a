// render: what the frame's drawing shares between its files: the float
// rule's tint, the measuring of the table scene and the HUD band kept from
// frame to frame.
#pragma once

#include <cstdint>

#include "state/state.h"

// ---- The float rule's tint ---------------------------------------------------------

// tintRect by the blend rule itself, at most `lanes` pixels at a time (8
// needs AVX2, 4 SSE2, 1 is the plain rule); every width gives the same
// bits. The tint chains take it at 8 where a table does not pay.
void tintRectLanes(int lanes, uint32_t* s, int x0, int y0, int x1, int y1, int r, int g, int b,
                   float factor);

// ---- Measuring -------------------------------------------------------------------
//
// Between beginShapeMeasure and endShapeMeasure the shapes (discs, rings,
// dots and the lines and arcs of them, balls, bars, outlines, tints, text)
// touch no pixel: they only note the top surface row they would have
// touched. endShapeMeasure returns it (kTableH when none).
void beginShapeMeasure();
int endShapeMeasure();
bool shapesMeasuring();
void noteShapeTop(int y);

// Bumped by paintTableBackground: anything made from tableBackground and
// kept is stale once it changes. tableBackground is written nowhere else.
extern uint32_t tableBackgroundGeneration;

// Puts rows [y0, y1) of source (a surface with rows kTableW pixels apart,
// row y at source + y * kTableW) back into backBuffer: only the blocks
// written since those rows were last put back, when that was from the same
// source at the same version; the whole rows otherwise.
void restoreRows(const uint32_t* source, uint32_t version, int y0, int y1);

// ---- The HUD band -----------------------------------------------------------------
//
// Rows 0..kHudBandRows-1 of a match frame start as the table background under
// the HUD's dim, its gold rule and the two player panels' boxes: the same
// pixels while the same player is active. Kept after a frame that drew
// nothing into them before the HUD, they are copied in place of the table
// background by the next such frame.
constexpr int kHudBandRows = 101;

// Copies the kept band of g's state into backBuffer's top rows; false
// (nothing copied) when none is kept for it.
bool copyKeptHudBand(const Game& g);

// The heads-up display of a match: scoreboard, ball on, message line, power
// bar, guide and spin widgets, footer. Its band is already in place
// (bandInPlace, from copyKeptHudBand) or drawn now; when drawn over nothing
// but the table background (bandClear), it is kept for the next frames.
// Reads g and v (power, charging, guide mode).
void drawHudWithBand(const Game& g, const View& v, bool bandInPlace, bool bandClear);

// ---- Ball labels ----------------------------------------------------------------

// The label of ball id centred on (cx, cy), over the ball already drawn:
// its value in digits for a colour, a light dot for a red, nothing for the
// cue ball.
void drawBallLabel(uint32_t* s, int id, float cx, float cy);

// Entry points of render that only the tests use.
#pragma once

#include <cstdint>

#include "render/render.h"

// How tintRectChain runs a chain: the cheapest for it (Auto), the compare of
// each channel with its table's thresholds (Steps), the rule on 16-bit lanes
// (Multiply), the tables pixel by pixel (Table) or the float rule tint by
// tint (InOrder). A way that does not fit the chain falls back to the
// tables. Every way gives the same bits.
enum class TintPath { Auto, Steps, Multiply, Table, InOrder };
void tintRectChainVia(Canvas& c, TintPath path, int x0, int y0, int x1, int y1,
                      const Tint* chain, int n);

// std::fmod(t, period) with the same bits, as the dashed lines take it.
float dashPhase(float t, float period);

// The top surface row the table scene of g as v shows it would touch
// (kTableH when none), measured on c without a pixel or a block of it
// written: what renderFrame asks before it decides whether the HUD band is
// clear.
int measureTableScene(Canvas& c, const Game& g, const View& v);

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
void tintRectChainVia(TintPath path, uint32_t* s, int x0, int y0, int x1, int y1,
                      const Tint* chain, int n);

// Whether discs, rings, shaded balls, dots (and the dotted lines and arcs
// made of them) and tapered bars may take their eight-lane loops where the
// processor has AVX2 (the default); off, each of their pixels takes the
// plain rule. Tints and outlines do not ask it: they run at the width
// tintRectLanes or tintRectChainVia is given, the widest the processor has
// through tintRect. Text has its own switch, textSetWideBlend.
void setRasterWide(bool allowed);

// std::fmod(t, period) with the same bits, as the dashed lines take it.
float dashPhase(float t, float period);

// false: every frame puts the whole background back, as if nothing were
// known of the frame before (to compare with the partial restore).
void setPartialRestore(bool allowed);

// Entry points of render that only the tests use.
#pragma once

#include <cstdint>

// tintRect limited to at most `lanes` pixels at a time (8 needs AVX2, 4
// SSE2, 1 is the plain rule); every width gives the same bits.
void tintRectLanes(int lanes, uint32_t* s, int x0, int y0, int x1, int y1, int r, int g, int b,
                   float factor);

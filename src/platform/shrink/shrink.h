// shrink: the area-averaging reduction of the back buffer, for a backend
// whose window is smaller than the table and whose window system has no
// halftone stretch of its own. A backend detail: it includes only the
// table's size.
#pragma once

#include <cstdint>

// Shrinks the 1100 x 740 back buffer src to dw x dh pixels of dst (rows
// dstPitch pixels apart), each one the mean of the area it covers. False,
// with nothing written, for a size larger than the table's in either
// direction, the table's own size, or a reduction of more than 8 times (the
// caller then stretches another way).
bool shrinkAreaAverage(const uint32_t* src, uint32_t* dst, int dw, int dh, int dstPitch);

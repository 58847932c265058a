// state: the game's own single-precision math functions. Every result that
// reaches the game record, a frame or the sound bank goes through these, so
// a layout, a seed and a strike give the same bits on every compiler, system
// and processor: the C library's sinf, atan2f... differ between systems (and
// even between the builds of one library that a processor picks at load).
//
// They reproduce, bit for bit on nearly every input, the results the game
// had with the Linux x86-64 C library it was first built with, so no earlier
// result changed. They are plain C++ in single and double precision, with no
// fused multiply-add (the build turns contraction off) and no table built at
// run time. sqrtf, floorf, fmodf and fabsf are exact in IEEE arithmetic and
// stay the library's. Includes nothing of the game.
#pragma once

// sin(x), x in radians; any finite x (large ones are reduced exactly).
float gameSin(float x);

// cos(x), x in radians; any finite x.
float gameCos(float x);

// The angle of (x, y) from +x towards +y in [-pi, pi], as atan2f(y, x),
// with its signed zeros and infinities.
float gameAtan2(float y, float x);

// e^x; overflows to infinity above about 88.72, reaches 0 below about -103.97.
float gameExp(float x);

// ln(x) for x > 0; -infinity at 0, NaN below.
float gameLog(float x);

// x^y for x > 0 (and x = 0, y > 0, or a negative x with an integer y).
float gamePow(float x, float y);

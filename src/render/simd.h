// render: the wide instructions the pixel loops may use. SSE2 where the
// compiler targets it (every x86-64 build); AVX2 code is built on x86-64
// with GCC or Clang and run where the canvas's lanes and the processor
// allow (eightLanes). Any other target (ARM) compiles the scalar loops only.
#pragma once

#if defined(__wasm_simd128__)
// WebAssembly SIMD: the web build adds -msse2, and Emscripten's emmintrin.h
// builds the SSE2 loops into 128-bit wasm instructions, lane for lane the
// same operations, so the frames are the same pixels.
#include <emmintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define FELTWICK_AVX2_PATH 1
#endif

// render: the wide instructions the pixel loops may use. SSE2 where the
// compiler targets it (every x86-64 build); AVX2 code is built on x86-64
// with GCC or Clang and chosen at run time (cpuHasAvx2). Any other target
// (WebAssembly, ARM) compiles the scalar loops only.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define FELTWICK_AVX2_PATH 1
#endif

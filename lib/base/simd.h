#pragma once
// Whether the SSE2 kernels are the ones in use: where the compiler offers SSE2 (every x86-64), unless the build
// asks for the portable twins everywhere (cmake -DVELMORA_PORTABLE=ON), as CI builds once to keep them working.
// The SSE2 kernels stay compiled wherever the compiler offers them, so that tests can hold the twins to each other.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__SSE2__) && !defined(VELMORA_PORTABLE)
#define VELMORA_USE_SSE2 1
#else
#define VELMORA_USE_SSE2 0
#endif

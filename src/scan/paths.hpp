#pragma once

// Which vector scans a build has, from what the compiler targets alone;
// TAVOLOZZA_PORTABLE_SCAN leaves them all out. Includes nothing, so that the
// processor check can be compiled on its own.
#if !defined(TAVOLOZZA_PORTABLE_SCAN)
#if defined(__x86_64__) || defined(_M_X64)
#define TAVOLOZZA_SCAN_SSE2 1
#define TAVOLOZZA_SCAN_AVX2 1  // used where the processor has it, found at start
#elif defined(__SSE2__) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define TAVOLOZZA_SCAN_SSE2 1
#elif defined(__ARM_NEON)
#define TAVOLOZZA_SCAN_NEON 1
#endif
#endif

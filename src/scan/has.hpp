#pragma once

// Which scans a build has, from what the compiler targets alone;
// TAVOLOZZA_PORTABLE_SCAN leaves all but the byte loop out. Includes
// nothing, so that the units built for one instruction set can be compiled
// on their own for another compiler's target.
//   TAVOLOZZA_SCAN_WORD    a word at a time, in plain C++: every build
//   TAVOLOZZA_SCAN_SSE2    x86, in sse2.cpp
//   TAVOLOZZA_SCAN_AVX2    x86-64, in avx2.cpp
//   TAVOLOZZA_SCAN_NEON    ARM, in neon.cpp, and inline where the build
//                          assumes NEON (AArch64, -mfpu=neon)
//   TAVOLOZZA_SCAN_CHOOSES the scan is chosen once, at start, from what the
//                          processor has (choose.cpp)
#if !defined(TAVOLOZZA_PORTABLE_SCAN)
#define TAVOLOZZA_SCAN_WORD 1
#if defined(__x86_64__) || defined(_M_X64)
#define TAVOLOZZA_SCAN_SSE2 1
#define TAVOLOZZA_SCAN_AVX2 1
#define TAVOLOZZA_SCAN_CHOOSES 1
#elif defined(__i386__) || defined(_M_IX86)
// The processors Debian's i686 baseline allows may lack SSE2.
#define TAVOLOZZA_SCAN_SSE2 1
#define TAVOLOZZA_SCAN_CHOOSES 1
#elif defined(__aarch64__) || defined(_M_ARM64) || defined(__ARM_NEON)
#define TAVOLOZZA_SCAN_NEON 1
#elif defined(__arm__) && defined(__ARM_FP) && defined(__linux__)
// Debian's armhf assumes VFPv3-D16 and no NEON, which nearly every ARMv7
// board has all the same: the kernel says whether this one does.
#define TAVOLOZZA_SCAN_NEON 1
#define TAVOLOZZA_SCAN_CHOOSES 1
#endif
#endif

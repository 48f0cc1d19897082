#pragma once

// A stand-in for a C library's <sys/auxv.h> that names the kernel's NEON
// bit as musl's does, HWCAP_NEON, and not as glibc's, HWCAP_ARM_NEON; with
// TAVOLOZZA_HWCAP_UNNAMED, one that names it not at all. What the kernel
// reports is what the test sets.

#define AT_HWCAP 16
#ifndef TAVOLOZZA_HWCAP_UNNAMED
#define HWCAP_NEON (1 << 12)
#endif

extern unsigned long tavolozza_test_hwcap;

inline unsigned long getauxval(unsigned long type)
{
    return type == AT_HWCAP ? tavolozza_test_hwcap : 0;
}

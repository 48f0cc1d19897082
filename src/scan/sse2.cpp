#include "scan/units.hpp"

#ifdef TAVOLOZZA_SCAN_SSE2
#include <emmintrin.h>

// Built for SSE2 where the rest of the program is not (32-bit x86): every
// function from here on, and nothing outside it. They are all in the sse2
// namespace, the shared walk's copy included, which no unit built without
// SSE2 defines, and this unit includes no C++ library header whose inline
// code the linker could take from here.
#if defined(__i386__) && !defined(__SSE2__)
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sse2"))), apply_to = function)
#else
#pragma GCC target("sse2")
#endif
#endif

#include "scan/sse2.hpp"

namespace tavolozza::scan::sse2 {

const char* find_separator(const char* p, const char* end) noexcept
{
    return walk<separator_scan>(p, separator_bits(p), end);
}

const char* skip_separators(const char* p, const char* end) noexcept
{
    return walk<entry_scan>(p, entry_bits(p), end);
}

}  // namespace tavolozza::scan::sse2

#if defined(__i386__) && !defined(__SSE2__) && defined(__clang__)
#pragma clang attribute pop
#endif
#endif

#pragma once

// The scans built in units of their own, each for an instruction set that
// the rest of the program is not built for (or need not be), and called
// only where choose.cpp found it: avx2.cpp, sse2.cpp and neon.cpp. Includes
// nothing, so that those units can be compiled on their own for another
// compiler's target.

#include "scan/has.hpp"

#ifdef TAVOLOZZA_SCAN_AVX2
namespace tavolozza::scan::avx2 {
const char* find_separator(const char* p, const char* end) noexcept;
const char* skip_separators(const char* p, const char* end) noexcept;
}  // namespace tavolozza::scan::avx2
#endif

#ifdef TAVOLOZZA_SCAN_SSE2
namespace tavolozza::scan::sse2 {
const char* find_separator(const char* p, const char* end) noexcept;
const char* skip_separators(const char* p, const char* end) noexcept;
}  // namespace tavolozza::scan::sse2
#endif

#ifdef TAVOLOZZA_SCAN_NEON
namespace tavolozza::scan::neon {
const char* find_separator(const char* p, const char* end) noexcept;
const char* skip_separators(const char* p, const char* end) noexcept;
}  // namespace tavolozza::scan::neon
#endif

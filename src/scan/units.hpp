#pragma once

// The scans built in units of their own, each for an instruction set that
// the rest of the program is not built for (or need not be), and called
// only where choose.cpp found it: avx2.cpp, sse2.cpp and neon.cpp. Includes
// nothing, so that those units can be compiled on their own for another
// compiler's target.

#include "scan/has.hpp"

namespace tavolozza::scan {

#ifdef TAVOLOZZA_SCAN_AVX2
namespace avx2 {
const char* find_separator(const char* p, const char* end) noexcept;
const char* skip_separators(const char* p, const char* end) noexcept;
}  // namespace avx2
#endif

#ifdef TAVOLOZZA_SCAN_SSE2
namespace sse2 {
const char* find_separator(const char* p, const char* end) noexcept;
const char* skip_separators(const char* p, const char* end) noexcept;
}  // namespace sse2
#endif

#ifdef TAVOLOZZA_SCAN_NEON
namespace neon {
const char* find_separator(const char* p, const char* end) noexcept;
const char* skip_separators(const char* p, const char* end) noexcept;
}  // namespace neon
#endif

}  // namespace tavolozza::scan

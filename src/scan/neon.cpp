#include "scan/units.hpp"

#ifdef TAVOLOZZA_SCAN_NEON
// Built for NEON where the rest of the program is not (Debian's armhf): every
// function from here on, and nothing outside it. They are all in the neon
// namespace, the shared walk's copy included, which no unit built without
// NEON defines, and this unit includes no C++ library header whose inline
// code the linker could take from here.
#if defined(__arm__) && !defined(__ARM_NEON)
#pragma GCC target("fpu=neon")
#endif

#include "scan/neon.hpp"

namespace tavolozza::scan::neon {

const char* find_separator(const char* p, const char* end) noexcept
{
    return find_separator_inline(p, end);
}

const char* skip_separators(const char* p, const char* end) noexcept
{
    return skip_separators_inline(p, end);
}

}  // namespace tavolozza::scan::neon
#endif

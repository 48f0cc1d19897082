#pragma once

// Finding where an entry ends and where the next one starts. Every scan
// looks at [p, end) and may read up to `overread` bytes past `end`, which
// the caller keeps readable; bytes past `end` never change the result. Each
// instruction set's scan is in a file of its own under scan/, with the same
// two functions as the portable one; this is the one place that chooses.

#include <cstddef>

#include "scan/paths.hpp"
#include "scan/portable.hpp"
#ifdef TAVOLOZZA_SCAN_SSE2
#include "scan/sse2.hpp"
#endif
#ifdef TAVOLOZZA_SCAN_AVX2
#include "scan/avx2.hpp"
#endif
#ifdef TAVOLOZZA_SCAN_NEON
#include "scan/neon.hpp"
#endif

namespace tavolozza::scan {

constexpr std::size_t overread = 127;

using function = const char* (*)(const char* p, const char* end) noexcept;

struct kernel {
    const char* name;
    function find_separator;
    function skip_separators;
    bool runs_here;  // whether this processor and its system can run it
};

// Every scan this build has, the portable one first and each later one
// faster where it runs.
extern const kernel kernels[];
extern const std::size_t kernel_count;

#ifdef TAVOLOZZA_SCAN_AVX2
// Chosen once, at start, from what the processor has.
extern const kernel& chosen;

// The first 16 bytes, where most entries and runs end, inline with SSE2;
// the rest with the scan chosen at start. A call through a pointer for
// every entry would cost short entries 5% more instructions.
template <typename Bits>
const char* dispatch(const char* p, const char* end, Bits bits_of, function rest) noexcept
{
    if (const unsigned bits = bits_of(p); bits != 0) {
        return hit(p, bits, end);
    }
    return p + 16 < end ? rest(p + 16, end) : end;
}

inline const char* find_separator(const char* p, const char* end) noexcept
{
    return dispatch(p, end, sse2::separator_bits, chosen.find_separator);
}

inline const char* skip_separators(const char* p, const char* end) noexcept
{
    return dispatch(p, end, sse2::entry_bits, chosen.skip_separators);
}
#elif defined(TAVOLOZZA_SCAN_SSE2)
using sse2::find_separator;
using sse2::skip_separators;
#elif defined(TAVOLOZZA_SCAN_NEON)
using neon::find_separator;
using neon::skip_separators;
#else
using portable::find_separator;
using portable::skip_separators;
#endif

}  // namespace tavolozza::scan

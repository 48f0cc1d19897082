#pragma once

// Finding where an entry ends and where the next one starts. Every scan
// looks at [p, end) and may read up to `overread` bytes past `end`, which
// the caller keeps readable, and the bytes before `p` in the aligned word
// that holds it, which are as readable as `p`; bytes outside [p, end) never
// change the result. Each scan is in a file of its own under scan/, with the
// same two functions as the byte loop; this is the one place that chooses.

#include <cstddef>

#include "scan/has.hpp"
#include "scan/portable.hpp"
#include "scan/units.hpp"
#ifdef TAVOLOZZA_SCAN_WORD
#include "scan/word.hpp"
#endif
#ifdef TAVOLOZZA_SCAN_AVX2
#include "scan/sse2.hpp"
#endif
#if defined(TAVOLOZZA_SCAN_NEON) && !defined(TAVOLOZZA_SCAN_CHOOSES)
#include "scan/neon.hpp"
#endif

namespace tavolozza::scan {

inline constexpr std::size_t overread = 127;

using function = const char* (*)(const char* p, const char* end) noexcept;

struct kernel {
    const char* name;
    function find_separator;
    function skip_separators;
    bool runs_here;  // whether this processor and its system can run it
};

// Every scan this build has, the byte loop first and each later one faster
// where it runs.
extern const kernel kernels[];
extern const std::size_t kernel_count;

#ifdef TAVOLOZZA_SCAN_CHOOSES
// The fastest that runs here, chosen once, at start, from what the
// processor has.
extern const kernel& chosen;
#endif

#ifdef TAVOLOZZA_SCAN_AVX2
// The first 16 bytes, where most entries and runs end, inline with SSE2,
// which every x86-64 has; the rest with the scan chosen at start. A call
// through a pointer for every entry would cost short entries more
// instructions (bench/README.md).
template <typename Bits>
const char* dispatch(const char* p, const char* end, Bits bits_of, function rest) noexcept
{
    if (const unsigned bits = bits_of(p); bits != 0) {
        return sse2::clamp(p + sse2::lowest_bit(bits), end);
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
#elif defined(TAVOLOZZA_SCAN_CHOOSES)
// 32-bit x86 and ARM, where no vector instruction may run before the
// choice: the first `probe` bytes a byte at a time, inline, where short
// entries and runs end for about what the byte loop alone costs them, and
// the rest with the scan chosen at start (bench/README.md has the counts).
// The probe may look past `end`, as any scan may, and a hit there is the
// end.
inline constexpr std::size_t probe = 8;

template <bool Separator>
const char* dispatch(const char* p, const char* end, function rest) noexcept
{
    for (const char* const stop = p + probe; p != stop; ++p) {
        if (portable::is_separator(*p) == Separator) {
            return p < end ? p : end;
        }
    }
    return p < end ? rest(p, end) : end;
}

inline const char* find_separator(const char* p, const char* end) noexcept
{
    return dispatch<true>(p, end, chosen.find_separator);
}

inline const char* skip_separators(const char* p, const char* end) noexcept
{
    return dispatch<false>(p, end, chosen.skip_separators);
}
#elif defined(TAVOLOZZA_SCAN_NEON)
inline const char* find_separator(const char* p, const char* end) noexcept
{
    return neon::find_separator_inline(p, end);
}

inline const char* skip_separators(const char* p, const char* end) noexcept
{
    return neon::skip_separators_inline(p, end);
}
#elif defined(TAVOLOZZA_SCAN_WORD)
using word::find_separator;
using word::skip_separators;
#else
using portable::find_separator;
using portable::skip_separators;
#endif

}  // namespace tavolozza::scan

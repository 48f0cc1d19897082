#pragma once

// Sixteen bytes at a time with SSE2, which every x86-64 has and 32-bit x86
// processors may: a bit per byte that is white space, the first set bit
// found by counting trailing zeros. Past the first sixteen bytes, blocks of
// 64 bytes are first tested as a whole with fewer operations a byte. SSE2
// has no byte shuffle, so the six separators are told apart by ranges: tab
// to CR are the bytes 9 to 13, and space. The scans themselves are in
// sse2.cpp; x86-64 also tests the first sixteen bytes inline (scan.hpp).

#include <emmintrin.h>

#define TAVOLOZZA_SCAN_KERNEL sse2
#include "scan/walk.hpp"

namespace tavolozza::scan::sse2 {

inline __m128i load(const char* p) noexcept
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline unsigned separator_bits(const char* p) noexcept
{
    const __m128i bytes = load(p);
    // Tab to CR are 9 to 13: after subtracting 9 they are the bytes at most 4.
    const __m128i from_tab = _mm_sub_epi8(bytes, _mm_set1_epi8(9));
    const __m128i controls = _mm_cmpeq_epi8(_mm_min_epu8(from_tab, _mm_set1_epi8(4)), from_tab);
    const __m128i spaces = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(controls, spaces)));
}

inline unsigned entry_bits(const char* p) noexcept
{
    return ~separator_bits(p) & 0xffffU;
}

// Whether any of the 64 bytes at `p` is at most a space: every separator is.
inline bool may_hold_separator(const char* p) noexcept
{
    const __m128i least =
        _mm_min_epu8(_mm_min_epu8(load(p), load(p + 16)), _mm_min_epu8(load(p + 32), load(p + 48)));
    const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(least, _mm_set1_epi8(' ')), least);
    return _mm_movemask_epi8(low) != 0;
}

// Whether all 64 bytes at `p` are white space. Less 9, every byte from tab
// to space is at most 23, and of those the white space are exactly the ones
// whose low five bits are at most 13: tab to CR, and space with none.
inline bool all_separators(const char* p) noexcept
{
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i low = _mm_set1_epi8(0x1f);
    const __m128i a = load(p);
    const __m128i b = load(p + 16);
    const __m128i c = load(p + 32);
    const __m128i d = load(p + 48);
    const __m128i range = _mm_max_epu8(_mm_max_epu8(_mm_sub_epi8(a, nine), _mm_sub_epi8(b, nine)),
                                       _mm_max_epu8(_mm_sub_epi8(c, nine), _mm_sub_epi8(d, nine)));
    const __m128i bits = _mm_max_epu8(_mm_max_epu8(_mm_and_si128(a, low), _mm_and_si128(b, low)),
                                      _mm_max_epu8(_mm_and_si128(c, low), _mm_and_si128(d, low)));
    const __m128i over = _mm_or_si128(_mm_subs_epu8(range, _mm_set1_epi8(23)),
                                      _mm_subs_epu8(bits, _mm_set1_epi8(13)));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(over, _mm_setzero_si128())) == 0xffff;
}

struct separator_scan {
    static constexpr unsigned step = 16;
    static unsigned bits(const char* at) noexcept { return separator_bits(at); }
    static unsigned first(unsigned bits) noexcept { return lowest_bit(bits); }
    static bool none(const char* at) noexcept { return !may_hold_separator(at); }
};

struct entry_scan {
    static constexpr unsigned step = 16;
    static unsigned bits(const char* at) noexcept { return entry_bits(at); }
    static unsigned first(unsigned bits) noexcept { return lowest_bit(bits); }
    static bool none(const char* at) noexcept { return all_separators(at); }
};

}  // namespace tavolozza::scan::sse2

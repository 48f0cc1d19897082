#include "scan/units.hpp"

#ifdef TAVOLOZZA_SCAN_AVX2
#include <immintrin.h>

// Built for AVX2, which the rest of the program is not: every function from
// here on, and nothing outside it. They are all in the avx2 namespace, the
// shared walk's copy included, which no other unit defines, and this unit
// includes no C++ library header whose inline code the linker could take
// from here and run on a processor without AVX2.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#elif defined(__GNUC__)
#pragma GCC target("avx2")
#endif

#define TAVOLOZZA_SCAN_KERNEL avx2
#include "scan/walk.hpp"

namespace tavolozza::scan::avx2 {
namespace {

__m256i load(const char* p) noexcept
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// All ones in each byte of `bytes` that is white space. Each separator has a
// low nibble of its own (tab to CR 9 to 13, space 0): a shuffle looks up the
// separator with the byte's low nibble, and the byte is white space if it is
// that separator. Nibbles that no separator has look up 0, which no byte
// with such a nibble equals, and a byte with its top bit set looks up 0 too.
// Two operations for 32 bytes, where ranges as in the SSE2 scan take five
// (SSE2 has no byte shuffle).
__m256i separators(__m256i bytes) noexcept
{
    const __m256i table =
        _mm256_setr_epi8(' ', 0, 0, 0, 0, 0, 0, 0, 0, '\t', '\n', '\v', '\f', '\r', 0, 0, ' ', 0, 0,
                         0, 0, 0, 0, 0, 0, '\t', '\n', '\v', '\f', '\r', 0, 0);
    return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, bytes), bytes);
}

unsigned mask(__m256i bytes) noexcept
{
    return static_cast<unsigned>(_mm256_movemask_epi8(bytes));
}

// Past the first 32 bytes, blocks of 128 are tested as a whole: for an
// entry's end, whether any byte is at most a space, which every separator
// is (a minimum over the block: one operation for 32 bytes); for the end of
// a run, whether every byte is white space: the fastest of the ways tried
// (bench/README.md).
struct separator_scan {
    static constexpr unsigned step = 32;
    static unsigned bits(const char* at) noexcept { return mask(separators(load(at))); }
    static unsigned first(unsigned bits) noexcept { return lowest_bit(bits); }
    static bool none(const char* at) noexcept
    {
        const __m256i least = _mm256_min_epu8(_mm256_min_epu8(load(at), load(at + 32)),
                                              _mm256_min_epu8(load(at + 64), load(at + 96)));
        const __m256i space = _mm256_set1_epi8(' ');
        return mask(_mm256_cmpeq_epi8(_mm256_min_epu8(least, space), least)) == 0;
    }
};

struct entry_scan {
    static constexpr unsigned step = 32;
    static unsigned bits(const char* at) noexcept
    {
        return mask(_mm256_cmpeq_epi8(separators(load(at)), _mm256_setzero_si256()));
    }
    static unsigned first(unsigned bits) noexcept { return lowest_bit(bits); }
    static bool none(const char* at) noexcept
    {
        const __m256i all = _mm256_and_si256(
            _mm256_and_si256(separators(load(at)), separators(load(at + 32))),
            _mm256_and_si256(separators(load(at + 64)), separators(load(at + 96))));
        return mask(all) == 0xffffffffU;
    }
};

}  // namespace

const char* find_separator(const char* p, const char* end) noexcept
{
    return walk<separator_scan>(p, separator_scan::bits(p), end);
}

const char* skip_separators(const char* p, const char* end) noexcept
{
    return walk<entry_scan>(p, entry_scan::bits(p), end);
}

}  // namespace tavolozza::scan::avx2

#if defined(__clang__)
#pragma clang attribute pop
#endif
#endif

#include "scan/avx2.hpp"

#include "scan/paths.hpp"

#ifdef TAVOLOZZA_SCAN_AVX2
#include <immintrin.h>

#include "scan/bits.hpp"

// Only these functions are built for AVX2, by their own attribute: a whole
// unit built with -mavx2 could hand the linker AVX2 copies of inline code
// that the rest of the program shares, which would then die on a processor
// without it.
#if defined(__GNUC__) || defined(__clang__)
#define TAVOLOZZA_AVX2 __attribute__((target("avx2")))
#else
#define TAVOLOZZA_AVX2
#endif

namespace tavolozza::scan::avx2 {
namespace {

TAVOLOZZA_AVX2 __m256i load(const char* p) noexcept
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
TAVOLOZZA_AVX2 __m256i separators(__m256i bytes) noexcept
{
    const __m256i table =
        _mm256_setr_epi8(' ', 0, 0, 0, 0, 0, 0, 0, 0, '\t', '\n', '\v', '\f', '\r', 0, 0, ' ', 0, 0,
                         0, 0, 0, 0, 0, 0, '\t', '\n', '\v', '\f', '\r', 0, 0);
    return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, bytes), bytes);
}

TAVOLOZZA_AVX2 unsigned mask(__m256i bytes) noexcept
{
    return static_cast<unsigned>(_mm256_movemask_epi8(bytes));
}

// A bit for each of the 32 bytes at `p` that is not white space.
TAVOLOZZA_AVX2 unsigned entry_bits(const char* p) noexcept
{
    return mask(_mm256_cmpeq_epi8(separators(load(p)), _mm256_setzero_si256()));
}

}  // namespace

// Past the first 32 bytes, blocks of 128 are tested as a whole: for an
// entry's end, whether any byte is at most a space, which every separator
// is (a minimum over the block: one operation for 32 bytes); for the end of
// a run, whether every byte is white space. Measured on 1 MiB of 4-256 KiB
// entries and runs, in cache: the minimum and 128-byte blocks scan at 60-80
// GB/s, the lookup in 64-byte blocks for both at 45-63 GB/s, the SSE2 ranges
// ported to AVX2 about 2% slower than the lookup.
TAVOLOZZA_AVX2 const char* find_separator(const char* p, const char* end) noexcept
{
    if (const unsigned bits = mask(separators(load(p))); bits != 0) {
        return hit(p, bits, end);
    }
    const __m256i space = _mm256_set1_epi8(' ');
    for (p += 32; p < end; p += 128) {
        const __m256i least = _mm256_min_epu8(_mm256_min_epu8(load(p), load(p + 32)),
                                              _mm256_min_epu8(load(p + 64), load(p + 96)));
        if (mask(_mm256_cmpeq_epi8(_mm256_min_epu8(least, space), least)) == 0) {
            continue;
        }
        for (const char* at = p; at < p + 128; at += 32) {
            if (const unsigned bits = mask(separators(load(at))); bits != 0) {
                return hit(at, bits, end);
            }
        }
    }
    return end;
}

TAVOLOZZA_AVX2 const char* skip_separators(const char* p, const char* end) noexcept
{
    if (const unsigned bits = entry_bits(p); bits != 0) {
        return hit(p, bits, end);
    }
    for (p += 32; p < end; p += 128) {
        const __m256i all =
            _mm256_and_si256(_mm256_and_si256(separators(load(p)), separators(load(p + 32))),
                             _mm256_and_si256(separators(load(p + 64)), separators(load(p + 96))));
        if (mask(all) == 0xffffffffU) {
            continue;
        }
        for (const char* at = p; at < p + 128; at += 32) {
            if (const unsigned bits = entry_bits(at); bits != 0) {
                return hit(at, bits, end);
            }
        }
    }
    return end;
}

}  // namespace tavolozza::scan::avx2
#endif

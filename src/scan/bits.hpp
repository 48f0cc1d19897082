#pragma once

// What the vector scans share: finding the first hit in a block of bits, and
// walking 16-byte vectors in blocks of 64. Includes no C++ library header,
// so that the AVX2 unit and the processor check can be compiled on their
// own for another compiler's target.
#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#endif

namespace tavolozza::scan {

// The index of the lowest set bit of `bits`, which is not 0: where a vector
// scan's first hit in a block is.
inline unsigned lowest_bit(unsigned long long bits) noexcept
{
#if defined(__GNUC__) || defined(__clang__)
    return static_cast<unsigned>(__builtin_ctzll(bits));
#elif defined(_MSC_VER)
    unsigned long index = 0;
    _BitScanForward64(&index, bits);
    return static_cast<unsigned>(index);
#else
    unsigned index = 0;
    for (; (bits & 1U) == 0; bits >>= 1U) {
        ++index;
    }
    return index;
#endif
}

// The byte that the lowest set bit of `bits` (not 0, `width` bits a byte)
// stands for, counted from `at`; `end` if that lies past it.
inline const char* hit(const char* at, unsigned long long bits, const char* end,
                       unsigned width = 1) noexcept
{
    const char* found = at + lowest_bit(bits) / width;
    return found < end ? found : end;
}

// The first byte in [p, end) whose bits `bits_of` sets (16 bytes at a time,
// `Width` bits a byte), or `end`. Past the first 16 bytes, where a short
// entry or run has already ended, a block of 64 that `passes` holds none
// and is skipped whole.
template <unsigned Width, typename Bits, typename Passes>
const char* first(const char* p, const char* end, Bits bits_of, Passes passes) noexcept
{
    if (const auto bits = bits_of(p); bits != 0) {
        return hit(p, bits, end, Width);
    }
    for (p += 16; p < end; p += 64) {
        if (passes(p)) {
            continue;
        }
        for (const char* at = p; at < p + 64; at += 16) {
            if (const auto bits = bits_of(at); bits != 0) {
                return hit(at, bits, end, Width);
            }
        }
    }
    return end;
}

}  // namespace tavolozza::scan

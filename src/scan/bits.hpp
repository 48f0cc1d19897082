#pragma once

// Includes no C++ library header, so that the AVX2 unit and the processor
// check can be compiled on their own for another compiler's target.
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

}  // namespace tavolozza::scan

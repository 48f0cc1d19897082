// The block walk every scan but the byte loop shares, and finding the first
// hit in a unit's bits, once for each instruction set's scans, in their
// namespace, which TAVOLOZZA_SCAN_KERNEL names (so no include guard). Only
// units built for a set include its scans, so no two units' inline functions
// of one name are built for different sets: the linker cannot hand a unit
// code for an instruction set it lacks, and every unit that defines one of
// these defines the same. Includes no C++ library header, so that the units
// built for one instruction set can be compiled on their own for another
// compiler's target.
#ifndef TAVOLOZZA_SCAN_KERNEL
#error "TAVOLOZZA_SCAN_KERNEL names the namespace of the scans that include walk.hpp"
#endif

#if defined(_MSC_VER)
#include <intrin.h>
#endif

namespace tavolozza::scan::TAVOLOZZA_SCAN_KERNEL {

// The index of the lowest set bit of `bits`, which is not 0. _MSC_VER comes
// first, so that clang built for MSVC's target compiles what MSVC would.
inline unsigned lowest_bit(unsigned bits) noexcept
{
#if defined(_MSC_VER)
    unsigned long index = 0;
    _BitScanForward(&index, bits);
    return static_cast<unsigned>(index);
#elif defined(__GNUC__) || defined(__clang__)
    return static_cast<unsigned>(__builtin_ctz(bits));
#else
    unsigned index = 0;
    for (; (bits & 1U) == 0; bits >>= 1U) {
        ++index;
    }
    return index;
#endif
}

inline unsigned lowest_bit(unsigned long long bits) noexcept
{
#if defined(_MSC_VER) && (defined(_M_X64) || defined(_M_ARM64))
    unsigned long index = 0;
    _BitScanForward64(&index, bits);
    return static_cast<unsigned>(index);
#elif (defined(__GNUC__) || defined(__clang__)) && !defined(_MSC_VER)                              \
    && !(defined(__SIZEOF_POINTER__) && __SIZEOF_POINTER__ < 8)
    return static_cast<unsigned>(__builtin_ctzll(bits));
#else
    // 32-bit targets have no 64-bit bit scan (GCC calls a library function
    // for one), and other compilers no builtin: a half at a time.
    const auto low = static_cast<unsigned>(bits & 0xffffffffU);
    return low != 0 ? lowest_bit(low) : 32U + lowest_bit(static_cast<unsigned>(bits >> 32U));
#endif
}

// How many bits above the highest set bit of `bits` (not 0), in a word of
// `Bits` bits: on a big-endian processor, the first byte in memory is the
// most significant.
template <unsigned Bits> inline unsigned leading_zeros(unsigned long long bits) noexcept
{
#if defined(__GNUC__) || defined(__clang__)
    return static_cast<unsigned>(__builtin_clzll(bits)) - (64U - Bits);
#else
    unsigned zeros = 0;
    for (unsigned long long top = 1ULL << (Bits - 1U); (bits & top) == 0; top >>= 1U) {
        ++zeros;
    }
    return zeros;
#endif
}

// `found`, or `end` if that lies before it: a hit past the end is no hit.
inline const char* clamp(const char* found, const char* end) noexcept
{
    return found < end ? found : end;
}

// The first byte in [at, end) that `Scan` hits, given the bits of the unit
// of `Scan::step` bytes at `at`, or `end`. Past that first unit, where a
// short entry or run has already ended, a block of four units that
// `Scan::none` says holds no hit is passed whole; in the block that does,
// unit by unit. `Scan::first(bits)` is the byte that a unit's first hit
// stands for.
template <typename Scan, typename Bits>
inline const char* walk(const char* at, Bits bits, const char* end) noexcept
{
    if (bits != 0) {
        return clamp(at + Scan::first(bits), end);
    }
    for (at += Scan::step; at < end; at += 4 * Scan::step) {
        if (Scan::none(at)) {
            continue;
        }
        for (const char* unit = at; unit < at + 4 * Scan::step; unit += Scan::step) {
            if (const Bits found = Scan::bits(unit); found != 0) {
                return clamp(unit + Scan::first(found), end);
            }
        }
    }
    return end;
}

}  // namespace tavolozza::scan::TAVOLOZZA_SCAN_KERNEL

#undef TAVOLOZZA_SCAN_KERNEL

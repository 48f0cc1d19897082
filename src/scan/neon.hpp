#pragma once

// Sixteen and 64 bytes at a time with NEON (Advanced SIMD), which every
// AArch64 processor has and nearly every 32-bit ARM one that runs Linux.
// NEON has no movemask: narrowing each 16-bit lane by 4 bits leaves 4 bits
// a byte in one 64-bit word, whose trailing zeros over 4 give the first hit.
// The scans themselves are in neon.cpp; AArch64 also has them inline
// (scan.hpp).

#include <arm_neon.h>

#define TAVOLOZZA_SCAN_KERNEL neon
#include "scan/walk.hpp"

namespace tavolozza::scan::neon {

inline uint8x16_t load(const char* p) noexcept
{
    return vld1q_u8(reinterpret_cast<const uint8_t*>(p));
}

// All ones in each byte that is white space. On AArch64 a table lookup by
// the low nibble finds the one separator with that nibble (tab to CR 9 to
// 13, space 0), as the AVX2 scan does: three operations for 16 bytes, where
// ranges take four, which 32-bit ARM, without a 16-byte lookup, uses.
inline uint8x16_t separators(uint8x16_t bytes) noexcept
{
#ifdef __aarch64__
    alignas(16) static constexpr uint8_t table[16] = {' ', 0,    0,    0,    0,    0,    0, 0,
                                                      0,   '\t', '\n', '\v', '\f', '\r', 0, 0};
    const uint8x16_t low = vandq_u8(bytes, vdupq_n_u8(0x0f));
    return vceqq_u8(vqtbl1q_u8(vld1q_u8(table), low), bytes);
#else
    const uint8x16_t controls = vcleq_u8(vsubq_u8(bytes, vdupq_n_u8(9)), vdupq_n_u8(4));
    return vorrq_u8(controls, vceqq_u8(bytes, vdupq_n_u8(' ')));
#endif
}

// Four bits a byte of `lanes`, each all ones or all zeros.
inline uint64_t nibbles(uint8x16_t lanes) noexcept
{
    return vget_lane_u64(vreinterpret_u64_u8(vshrn_n_u16(vreinterpretq_u16_u8(lanes), 4)), 0);
}

struct separator_scan {
    static constexpr unsigned step = 16;
    static uint64_t bits(const char* at) noexcept { return nibbles(separators(load(at))); }
    static unsigned first(uint64_t bits) noexcept
    {
        return lowest_bit(static_cast<unsigned long long>(bits)) / 4U;
    }
    // No byte of the 64 at `at` is at most a space, which every separator is.
    static bool none(const char* at) noexcept
    {
        const uint8x16_t least =
            vminq_u8(vminq_u8(load(at), load(at + 16)), vminq_u8(load(at + 32), load(at + 48)));
        return nibbles(vcleq_u8(least, vdupq_n_u8(' '))) == 0;
    }
};

struct entry_scan {
    static constexpr unsigned step = 16;
    static uint64_t bits(const char* at) noexcept { return ~nibbles(separators(load(at))); }
    static unsigned first(uint64_t bits) noexcept
    {
        return lowest_bit(static_cast<unsigned long long>(bits)) / 4U;
    }
    static bool none(const char* at) noexcept
    {
        const uint8x16_t all =
            vandq_u8(vandq_u8(separators(load(at)), separators(load(at + 16))),
                     vandq_u8(separators(load(at + 32)), separators(load(at + 48))));
        return nibbles(all) == ~uint64_t{0};
    }
};

inline const char* find_separator_inline(const char* p, const char* end) noexcept
{
    return walk<separator_scan>(p, separator_scan::bits(p), end);
}

inline const char* skip_separators_inline(const char* p, const char* end) noexcept
{
    return walk<entry_scan>(p, entry_scan::bits(p), end);
}

}  // namespace tavolozza::scan::neon

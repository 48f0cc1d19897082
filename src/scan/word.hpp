#pragma once

// A word at a time, in plain C++, for processors without a vector unit this
// program uses: eight bytes a step in a 64-bit word, four in a 32-bit one
// on 32-bit processors, whose 64-bit arithmetic takes two instructions for
// one. Loads are aligned words, the first one holding `p`, its bytes before
// `p` masked off: many RISC-V and ARM processors trap or crawl on misaligned
// loads, and a misaligned memcpy may be built as a load per byte. An
// aligned word never crosses a page, so the bytes of it before `p` are as
// readable as `p`.
//
// Each byte's test leaves its answer in the byte's top bit and never
// carries into the next byte, so the bits are exact in either byte order:
// the first hit is the lowest set bit on a little-endian processor and the
// highest on a big-endian one.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#define TAVOLOZZA_SCAN_KERNEL word
#include "scan/walk.hpp"

namespace tavolozza::scan::word {

template <typename Word> struct bytes {
    static constexpr Word ones = ~Word{0} / 0xff;  // 0x01 in every byte
    static constexpr Word top = ones * 0x80;
    static constexpr Word low = ones * 0x7f;

    // The top bit of each byte that is at most a space (0x00 to 0x20).
    // `(x & low) + 0x5f` reaches 0x80 in a byte exactly where its low seven
    // bits are above 0x20, and never carries out of it; or-ing `x` in
    // counts the bytes from 0x80 up as above too.
    static constexpr Word above_space(Word x) noexcept { return ((x & low) + ones * 0x5f) | x; }

    // The top bit of each byte that is white space: of the bytes at most a
    // space, those from tab (9) up but not from 14 (past CR) to 31. Each
    // sum reaches 0x80 in a byte exactly where its low seven bits reach the
    // bound, and none carries out of the byte.
    static constexpr Word separators(Word x) noexcept
    {
        const Word y = x & low;
        const Word from_tab = y + ones * 0x77;
        const Word past_cr = y + ones * 0x72;
        const Word space = y + ones * 0x60;
        return ~(above_space(x) | (past_cr & ~space)) & from_tab & top;
    }

    // The bytes of the word at `at` in memory order, as one number.
    static Word load(const char* at) noexcept
    {
        Word w = 0;
#if defined(__GNUC__) || defined(__clang__)
        std::memcpy(&w, __builtin_assume_aligned(at, sizeof(Word)), sizeof w);
#else
        std::memcpy(&w, at, sizeof w);
#endif
        return w;
    }

    // Which byte of a word the first set top bit of `bits` (not 0) is in.
    static unsigned first(Word bits) noexcept
    {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        return leading_zeros<8 * sizeof(Word)>(bits) / 8U;
#elif defined(__riscv) && !defined(__riscv_zbb)
        // No instruction counts trailing zeros, and GCC calls a library
        // function for it: the bytes before the first hit, 0x01 each, are
        // summed into the top byte by a multiply.
        const Word before = ((bits & (Word{0} - bits)) >> 7U) - 1U;
        return static_cast<unsigned>(((before & ones) * ones) >> (8U * (sizeof(Word) - 1U)));
#else
        if constexpr (sizeof(Word) > sizeof(unsigned)) {
            return lowest_bit(static_cast<unsigned long long>(bits)) / 8U;
        } else {
            return lowest_bit(static_cast<unsigned>(bits)) / 8U;
        }
#endif
    }

    // The top bits of the bytes from the `skip`-th of a word on in memory
    // order.
    static Word from(std::size_t skip) noexcept
    {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        return top >> (8U * skip);
#else
        return top << (8U * skip);
#endif
    }
};

// The word scans walk their words four to a block, for an entry's end and
// for a run's.
template <typename Word> struct separator_scan : bytes<Word> {
    using b = bytes<Word>;
    static constexpr std::size_t step = sizeof(Word);
    static Word bits(const char* at) noexcept { return b::separators(b::load(at)); }
    // A block with no byte at most a space holds no white space. Each
    // byte's top bit in the "and" of the words' bytes above a space is set
    // where every word's byte there is.
    static bool none(const char* at) noexcept
    {
        const Word above = b::above_space(b::load(at)) & b::above_space(b::load(at + step))
                           & b::above_space(b::load(at + 2 * step))
                           & b::above_space(b::load(at + 3 * step));
        return (above & b::top) == b::top;
    }
};

template <typename Word> struct entry_scan : bytes<Word> {
    using b = bytes<Word>;
    static constexpr std::size_t step = sizeof(Word);
    static Word bits(const char* at) noexcept { return ~b::separators(b::load(at)) & b::top; }
    static bool none(const char* at) noexcept
    {
        const Word all = b::separators(b::load(at)) & b::separators(b::load(at + step))
                         & b::separators(b::load(at + 2 * step))
                         & b::separators(b::load(at + 3 * step));
        return all == b::top;
    }
};

// From the aligned word that holds `p`, its bytes before `p` left out.
template <typename Scan> const char* scan(const char* p, const char* end) noexcept
{
    const auto offset = reinterpret_cast<std::uintptr_t>(p) % Scan::step;
    const char* at = p - offset;
    return walk<Scan>(at, Scan::bits(at) & Scan::from(offset), end);
}

// 32-bit words on 32-bit processors, 64-bit ones on the others.
using native = std::conditional_t<sizeof(void*) < 8, std::uint32_t, std::uint64_t>;

inline const char* find_separator(const char* p, const char* end) noexcept
{
    return scan<separator_scan<native>>(p, end);
}

inline const char* skip_separators(const char* p, const char* end) noexcept
{
    return scan<entry_scan<native>>(p, end);
}

}  // namespace tavolozza::scan::word

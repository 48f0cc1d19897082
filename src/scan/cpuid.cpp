#include "scan/has.hpp"
#include "scan/probe.hpp"

#ifdef TAVOLOZZA_SCAN_SSE2
#if defined(_MSC_VER)
#include <immintrin.h>
#include <intrin.h>
#else
#include <cpuid.h>
#endif

namespace tavolozza::scan {
namespace {

struct registers {
    unsigned eax;  // cppcheck-suppress unusedStructMember ; cpuid fills all four
    unsigned ebx, ecx, edx;
};

// The largest leaf CPUID has, 0 where the processor has no CPUID at all
// (none that runs an i686 program: Pentium Pro and later all have it).
unsigned max_leaf() noexcept
{
#if defined(_MSC_VER)
    int r[4] = {};
    __cpuid(r, 0);
    return static_cast<unsigned>(r[0]);
#else
    return static_cast<unsigned>(__get_cpuid_max(0, nullptr));
#endif
}

registers cpuid(unsigned leaf, unsigned subleaf) noexcept
{
#if defined(_MSC_VER)
    int r[4] = {};
    if (subleaf == 0) {
        __cpuid(r, static_cast<int>(leaf));
    } else {
        __cpuidex(r, static_cast<int>(leaf), static_cast<int>(subleaf));
    }
    return {static_cast<unsigned>(r[0]), static_cast<unsigned>(r[1]), static_cast<unsigned>(r[2]),
            static_cast<unsigned>(r[3])};
#else
    registers r{};
    __cpuid_count(leaf, subleaf, r.eax, r.ebx, r.ecx, r.edx);
    return r;
#endif
}

// XCR0: which register state the operating system saves on a switch.
unsigned long long xcr0() noexcept
{
#if defined(_MSC_VER)
    return _xgetbv(0);
#else
    unsigned low = 0;
    unsigned high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (static_cast<unsigned long long>(high) << 32U) | low;
#endif
}

}  // namespace

bool has_sse2() noexcept
{
    constexpr unsigned sse2 = 1U << 26U;  // leaf 1, edx
    return max_leaf() >= 1 && (cpuid(1, 0).edx & sse2) != 0;
}

bool has_avx2() noexcept
{
    constexpr unsigned osxsave = 1U << 27U;  // leaf 1, ecx: XGETBV may be used
    constexpr unsigned avx = 1U << 28U;      // leaf 1, ecx
    constexpr unsigned avx2 = 1U << 5U;      // leaf 7, ebx
    constexpr unsigned long long sse_and_avx_state = 0x6;
    if (max_leaf() < 7) {
        return false;
    }
    const unsigned features = cpuid(1, 0).ecx;
    if ((features & osxsave) == 0 || (features & avx) == 0) {
        return false;
    }
    // Without the operating system saving the upper halves of the YMM
    // registers, AVX2 code would see them change under it.
    if ((xcr0() & sse_and_avx_state) != sse_and_avx_state) {
        return false;
    }
    return (cpuid(7, 0).ebx & avx2) != 0;
}

}  // namespace tavolozza::scan
#endif

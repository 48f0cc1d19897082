#include "scan/has.hpp"
#include "scan/probe.hpp"

#if defined(TAVOLOZZA_SCAN_NEON) && defined(TAVOLOZZA_SCAN_CHOOSES)
#include <sys/auxv.h>

namespace tavolozza::scan {
namespace {

// The kernel's bit for NEON in AT_HWCAP, bit 12 on 32-bit ARM: glibc's
// <sys/auxv.h> names it HWCAP_ARM_NEON; musl's (Alpine, Void) and the
// kernel's own <asm/hwcap.h> HWCAP_NEON; a C library that names neither
// still reports the kernel's bits.
#if defined(HWCAP_ARM_NEON)
constexpr unsigned long neon_bit = HWCAP_ARM_NEON;
#elif defined(HWCAP_NEON)
constexpr unsigned long neon_bit = HWCAP_NEON;
#else
constexpr unsigned long neon_bit = 1UL << 12U;
#endif

}  // namespace

// The kernel knows what the processor has; /proc/cpuinfo says the same in
// words, and under an emulator says the host's.
bool has_neon() noexcept
{
    return (getauxval(AT_HWCAP) & neon_bit) != 0;
}

}  // namespace tavolozza::scan
#endif

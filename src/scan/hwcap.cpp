#include "scan/has.hpp"
#include "scan/probe.hpp"

#if defined(TAVOLOZZA_SCAN_NEON) && defined(TAVOLOZZA_SCAN_CHOOSES)
#include <sys/auxv.h>

namespace tavolozza::scan {

// The kernel knows what the processor has; /proc/cpuinfo says the same in
// words, and under an emulator says the host's.
bool has_neon() noexcept
{
    return (getauxval(AT_HWCAP) & HWCAP_ARM_NEON) != 0;
}

}  // namespace tavolozza::scan
#endif

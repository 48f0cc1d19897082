#pragma once

// What this processor has, as the scans that need more than the build's
// baseline ask it once, at start (choose.cpp): one small file a platform.

namespace tavolozza::scan {

// cpuid.cpp: CPUID's feature bits, and for AVX2, XGETBV's XCR0, which says
// whether the operating system saves the wide registers it uses.
bool has_sse2() noexcept;
bool has_avx2() noexcept;

// hwcap.cpp: the hardware capabilities the Linux kernel reports.
bool has_neon() noexcept;

}  // namespace tavolozza::scan

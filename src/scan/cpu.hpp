#pragma once

namespace tavolozza::scan {

// Whether this processor has AVX2 and the operating system saves the wide
// registers it uses: CPUID's feature bits and XGETBV's XCR0.
bool has_avx2() noexcept;

}  // namespace tavolozza::scan

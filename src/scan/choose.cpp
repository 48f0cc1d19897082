#include "scan.hpp"
#include "scan/cpu.hpp"

namespace tavolozza::scan {

const kernel kernels[] = {
    {"portable", portable::find_separator, portable::skip_separators, true},
#ifdef TAVOLOZZA_SCAN_SSE2
    {"sse2", sse2::find_separator, sse2::skip_separators, true},
#endif
#ifdef TAVOLOZZA_SCAN_AVX2
    {"avx2", avx2::find_separator, avx2::skip_separators, has_avx2()},
#endif
#ifdef TAVOLOZZA_SCAN_NEON
    {"neon", neon::find_separator, neon::skip_separators, true},
#endif
};
const std::size_t kernel_count = sizeof kernels / sizeof kernels[0];

#ifdef TAVOLOZZA_SCAN_AVX2
namespace {
const kernel& fastest() noexcept
{
    std::size_t i = kernel_count - 1;
    while (!kernels[i].runs_here) {
        --i;
    }
    return kernels[i];
}
}  // namespace

const kernel& chosen = fastest();
#endif

}  // namespace tavolozza::scan

/*
 * Lists the scans this build can offer, asking the processor about those beyond its baseline, then
 * binds `chosen` to the last row that can run.
 */
#include "scan.hpp"
#include "scan/probe.hpp"

namespace tavolozza::scan {

const kernel kernels[] = {
    {"portable", portable::find_separator, portable::skip_separators, true},
#ifdef TAVOLOZZA_SCAN_WORD
    {"word", word::find_separator, word::skip_separators, true},
#endif
#if defined(TAVOLOZZA_SCAN_SSE2) && defined(TAVOLOZZA_SCAN_AVX2)
    {"sse2", sse2::find_separator, sse2::skip_separators, true},  // every x86-64 has it
    {"avx2", avx2::find_separator, avx2::skip_separators, has_avx2()},
#elif defined(TAVOLOZZA_SCAN_SSE2)
    {"sse2", sse2::find_separator, sse2::skip_separators, has_sse2()},
#endif
#if defined(TAVOLOZZA_SCAN_NEON) && defined(TAVOLOZZA_SCAN_CHOOSES)
    {"neon", neon::find_separator, neon::skip_separators, has_neon()},
#elif defined(TAVOLOZZA_SCAN_NEON)
    {"neon", neon::find_separator, neon::skip_separators, true},  // every AArch64 has it
#endif
};
const std::size_t kernel_count = sizeof kernels / sizeof kernels[0];

#ifdef TAVOLOZZA_SCAN_CHOOSES
namespace {
const kernel& fastest() noexcept
{
    std::size_t i = kernel_count - 1;
    // Row 0, the byte loop, is marked true in every build, so `i` cannot wrap below 0. On x86-64
    // without AVX2, it steps from row 3 to row 2, sse2.
    while (!kernels[i].runs_here) {
        --i;
    }
    return kernels[i];
}
}  // namespace

// Must stay below `kernels`, whose has_ checks run at start: initializers within a unit run in
// order of definition.
const kernel& chosen = fastest();
#endif

}  // namespace tavolozza::scan

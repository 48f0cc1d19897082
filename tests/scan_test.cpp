#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "scan.hpp"

namespace {

// Every scan this build has, and the one the listing uses, against the plain
// byte classification, at every offset of a few blocks and past them. A
// scan this processor cannot run is skipped, by name.
using Scan = const char* (*)(const char*, const char*) noexcept;
struct Twin {
    const char* name;
    Scan find;
    Scan skip;
    bool runs_here;
};

std::vector<Twin> twins()
{
    std::vector<Twin> all;
    for (std::size_t i = 0; i < tavolozza::scan::kernel_count; ++i) {
        const auto& k = tavolozza::scan::kernels[i];
        all.push_back({k.name, k.find_separator, k.skip_separators, k.runs_here});
    }
    all.push_back(
        {"chosen", tavolozza::scan::find_separator, tavolozza::scan::skip_separators, true});
    return all;
}

void PrintTo(const Twin& t, std::ostream* os)
{
    *os << t.name;
}

class Scans : public testing::TestWithParam<Twin> {
protected:
    void SetUp() override
    {
        if (!GetParam().runs_here) {
            GTEST_SKIP() << "this processor or its system cannot run the " << GetParam().name
                         << " scan";
        }
    }

    // A block of `fill` with room past it for what a scan may read.
    static std::string block(std::size_t size, char fill)
    {
        std::string bytes(size + tavolozza::scan::overread, fill);
        return bytes;
    }
};

// Past the widest scan's first probe (32 bytes) and a whole block of its
// (128), so that a byte falls in each place a scan looks at it.
constexpr std::size_t kSpan = 192;

TEST_P(Scans, FindEveryByteValueAtEveryOffset)
{
    const Twin& t = GetParam();
    for (int value = 0; value < 256; ++value) {
        const char c = static_cast<char>(value);
        const bool sep = tavolozza::scan::portable::is_separator(c);
        for (std::size_t k = 0; k < kSpan; ++k) {
            std::string b = block(kSpan, 'x');
            b[k] = c;
            const char* p = b.data();
            EXPECT_EQ(t.find(p, p + kSpan) - p, sep ? k : kSpan) << "byte " << value << " at " << k;
            std::string s = block(kSpan, ' ');
            s[k] = c;
            const char* q = s.data();
            EXPECT_EQ(t.skip(q, q + kSpan) - q, sep ? kSpan : k) << "byte " << value << " at " << k;
        }
    }
}

// Bytes past the end are never taken for the end of an entry or a run, and
// a scan may start at any offset.
TEST_P(Scans, StopAtTheEndWhateverLiesPastIt)
{
    const Twin& t = GetParam();
    for (std::size_t from = 0; from < 20; ++from) {
        for (std::size_t size = from; size < kSpan + 100; ++size) {
            std::string entry = block(size, 'x');
            std::fill(entry.begin() + static_cast<std::ptrdiff_t>(size), entry.end(), ' ');
            std::string run = block(size, '\t');
            std::fill(run.begin() + static_cast<std::ptrdiff_t>(size), run.end(), 'x');
            EXPECT_EQ(t.find(entry.data() + from, entry.data() + size) - entry.data(), size);
            EXPECT_EQ(t.skip(run.data() + from, run.data() + size) - run.data(), size);
        }
    }
}

#ifdef TAVOLOZZA_SCAN_AVX2
// The listing scans with the fastest scan this processor runs: SSE2 on one
// without AVX2 (or whose system does not save its registers), AVX2 on one
// with it. TAVOLOZZA_EXPECT_SCAN says which, where the processor is known.
TEST(Chooser, TakesTheFastestScanThisProcessorRuns)
{
    std::printf("chosen scan: %s\n", tavolozza::scan::chosen.name);
    const char* expected = std::getenv("TAVOLOZZA_EXPECT_SCAN");
    if (expected != nullptr) {
        EXPECT_STREQ(tavolozza::scan::chosen.name, expected);
    }
    const auto& avx2 = tavolozza::scan::kernels[tavolozza::scan::kernel_count - 1];
    EXPECT_STREQ(tavolozza::scan::chosen.name, avx2.runs_here ? "avx2" : "sse2");
}
#endif

INSTANTIATE_TEST_SUITE_P(Twins, Scans, testing::ValuesIn(twins()),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace

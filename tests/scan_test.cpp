#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "scan.hpp"

namespace {

// Every scan this build has, the one the listing uses, and the word scan in
// the width this processor does not use, against the plain byte
// classification. A scan this processor cannot run is skipped, by name.
using Scan = const char* (*)(const char*, const char*) noexcept;
struct Twin {
    const char* name;
    Scan find;
    Scan skip;
    bool runs_here;  // cppcheck-suppress unusedStructMember ; read through GetParam()
};

std::vector<Twin> twins()
{
    namespace scan = tavolozza::scan;
    std::vector<Twin> all;
    for (std::size_t i = 0; i < scan::kernel_count; ++i) {
        const auto& k = scan::kernels[i];
        all.push_back({k.name, k.find_separator, k.skip_separators, k.runs_here});
    }
    all.push_back({"chosen", scan::find_separator, scan::skip_separators, true});
#ifdef TAVOLOZZA_SCAN_WORD
    namespace word = scan::word;
    if (sizeof(word::native) == 8) {
        all.push_back({"word32", word::scan<word::separator_scan<std::uint32_t>>,
                       word::scan<word::entry_scan<std::uint32_t>>, true});
    } else {
        all.push_back({"word64", word::scan<word::separator_scan<std::uint64_t>>,
                       word::scan<word::entry_scan<std::uint64_t>>, true});
    }
#endif
    return all;
}

void PrintTo(const Twin& t, std::ostream* os)
{
    *os << t.name;
}

bool is_separator(int value)
{
    return tavolozza::scan::portable::is_separator(static_cast<char>(value));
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

    // A block of `fill` with room past it for what a scan may read, and
    // whose data starts at an address that the widest unit divides.
    struct Block {
        Block(std::size_t size, char fill) : bytes(size + tavolozza::scan::overread + 64, fill)
        {
            const auto at = reinterpret_cast<std::uintptr_t>(bytes.data());
            start = bytes.data() + (64 - at % 64) % 64;
        }
        std::string bytes;
        char* start;
    };
};

// Past the widest scan's first probe (32 bytes) and a whole block of its
// (128), so that a byte falls in each place a scan looks at it.
constexpr std::size_t kSpan = 192;

TEST_P(Scans, FindEveryByteValueAtEveryOffset)
{
    const Twin& t = GetParam();
    for (int value = 0; value < 256; ++value) {
        const char c = static_cast<char>(value);
        const bool sep = is_separator(value);
        for (std::size_t k = 0; k < kSpan; ++k) {
            Block b(kSpan, 'x');
            b.start[k] = c;
            const char* p = b.start;
            EXPECT_EQ(t.find(p, p + kSpan) - p, sep ? k : kSpan) << "byte " << value << " at " << k;
            Block s(kSpan, ' ');
            s.start[k] = c;
            const char* q = s.start;
            EXPECT_EQ(t.skip(q, q + kSpan) - q, sep ? kSpan : k) << "byte " << value << " at " << k;
        }
    }
}

// Every two byte values side by side, at the start of a scan that starts at
// every offset within a word, the bytes of the word before the start being
// ones that would count if they were looked at: a test on a word's bytes
// that carries or borrows from one byte into the next gets a byte wrong
// beside another one, and on a big-endian processor the byte it spoils can
// come first.
TEST_P(Scans, FindEveryPairOfByteValuesFromEveryOffsetInAWord)
{
    const Twin& t = GetParam();
    constexpr std::size_t span = 24;
    int wrong = 0;
    for (std::size_t from = 0; from < 8; ++from) {
        Block entry(from + span, 'x');
        Block run(from + span, ' ');
        std::fill(entry.start, entry.start + from, ' ');
        std::fill(run.start, run.start + from, 'x');
        char* const p = entry.start + from;
        char* const q = run.start + from;
        for (int first = 0; first < 256; ++first) {
            for (int second = 0; second < 256; ++second) {
                p[0] = q[0] = static_cast<char>(first);
                p[1] = q[1] = static_cast<char>(second);
                const bool a = is_separator(first);
                const bool b = is_separator(second);
                const std::size_t found = a ? 0 : b ? 1 : span;
                const std::size_t ended = a ? b ? span : 1 : 0;
                const auto at = static_cast<std::size_t>(t.find(p, p + span) - p);
                const auto past = static_cast<std::size_t>(t.skip(q, q + span) - q);
                if ((at != found || past != ended) && ++wrong <= 10) {
                    ADD_FAILURE() << "bytes " << first << ", " << second << " from " << from
                                  << ": separator at " << at << " (not " << found
                                  << "), run ends at " << past << " (not " << ended << ")";
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Bytes past the end are never taken for the end of an entry or a run, and
// a scan may start at any offset.
TEST_P(Scans, StopAtTheEndWhateverLiesPastIt)
{
    const Twin& t = GetParam();
    for (std::size_t from = 0; from < 20; ++from) {
        for (std::size_t size = from; size < kSpan + 100; ++size) {
            Block entry(size, ' ');
            std::fill(entry.start, entry.start + size, 'x');
            Block run(size, 'x');
            std::fill(run.start, run.start + size, '\t');
            EXPECT_EQ(t.find(entry.start + from, entry.start + size) - entry.start, size);
            EXPECT_EQ(t.skip(run.start + from, run.start + size) - run.start, size);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Twins, Scans, testing::ValuesIn(twins()),
                         [](const auto& p) { return std::string(p.param.name); });

#ifdef TAVOLOZZA_SCAN_CHOOSES
// The scan this processor should get, known without the chooser's own code:
// TAVOLOZZA_EXPECT_SCAN where the test run knows the processor (an emulated
// one, whose /proc/cpuinfo would name the host's); otherwise, with GCC and
// clang on x86, the processor's features as the compiler's runtime reads
// them. Null where nothing else knows.
const char* expected_scan()
{
    if (const char* expected = std::getenv("TAVOLOZZA_EXPECT_SCAN")) {
        return expected;
    }
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
    __builtin_cpu_init();
#ifdef TAVOLOZZA_SCAN_AVX2
    return __builtin_cpu_supports("avx2") ? "avx2" : "sse2";
#else
    return __builtin_cpu_supports("sse2") ? "sse2" : "word";
#endif
#else
    return nullptr;
#endif
}

// The listing scans with the fastest scan this processor runs: on x86-64
// SSE2 where there is no AVX2 (or the system does not save its registers),
// AVX2 where there is; on 32-bit x86 the word scan or SSE2; on 32-bit ARM
// the word scan or NEON.
TEST(Chooser, TakesTheFastestScanThisProcessorRuns)
{
    std::printf("chosen scan: %s\n", tavolozza::scan::chosen.name);
    const char* expected = expected_scan();
    if (expected == nullptr) {
        GTEST_SKIP() << "nothing but the chooser knows this processor: TAVOLOZZA_EXPECT_SCAN "
                        "names its scan";
    }
    EXPECT_STREQ(tavolozza::scan::chosen.name, expected);
}
#endif

}  // namespace

#include <gtest/gtest.h>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "scan.hpp"

namespace {

namespace scan = tavolozza::scan;
using scan::overread;

// Where a scan's units lie: how many bytes the inline probe before it looks
// at (the listing's scan), then units of `step` bytes, aligned to their size
// in the word scans, the first one alone and then blocks of four tested as a
// whole. The pair test puts its bytes in each unit of the first whole
// block, where a scan's test of a whole block meets them first.
struct Layout {
    std::size_t probe;
    std::size_t step;
    bool aligned;

    // The first whole block's offset from a start `from` bytes past an
    // address the widest unit divides.
    [[nodiscard]] std::size_t block(std::size_t from) const
    {
        const std::size_t first = from + probe;
        return (aligned ? first - first % step : first) + step;
    }
};

Layout layout_of(std::string_view name)
{
    if (name == "avx2") {
        return {0, 32, false};
    }
    if (name == "sse2" || name == "neon") {
        return {0, 16, false};
    }
#ifdef TAVOLOZZA_SCAN_WORD
    if (name == "word") {
        return {0, sizeof(scan::word::native), true};
    }
#endif
    if (name == "word32") {
        return {0, 4, true};
    }
    if (name == "word64") {
        return {0, 8, true};
    }
    return {0, 1, false};  // the byte loop, a unit a byte
}

// The listing's scan: on x86-64 SSE2's sixteen bytes inline, on 32-bit x86
// and ARM a probe of a byte at a time, before the scan chosen at start.
Layout chosen_layout()
{
#if defined(TAVOLOZZA_SCAN_CHOOSES)
    Layout layout = layout_of(scan::chosen.name);
#ifdef TAVOLOZZA_SCAN_AVX2
    layout.probe = 16;
#else
    layout.probe = scan::probe;
#endif
    return layout;
#elif defined(TAVOLOZZA_SCAN_NEON)
    return layout_of("neon");
#elif defined(TAVOLOZZA_SCAN_WORD)
    return layout_of("word");
#else
    return layout_of("portable");
#endif
}

// Every scan this build has, the one the listing uses, and the word scan in
// the width this processor does not use, against the plain byte
// classification. A scan this processor cannot run is skipped, by name.
using Scan = const char* (*)(const char*, const char*) noexcept;
struct Twin {
    const char* name;
    Scan find;
    Scan skip;
    bool runs_here;  // cppcheck-suppress unusedStructMember ; read through GetParam()
    Layout layout;   // cppcheck-suppress unusedStructMember ; read through GetParam()
};

std::vector<Twin> twins()
{
    std::vector<Twin> all;
    for (std::size_t i = 0; i < scan::kernel_count; ++i) {
        const auto& k = scan::kernels[i];
        all.push_back(
            {k.name, k.find_separator, k.skip_separators, k.runs_here, layout_of(k.name)});
    }
    all.push_back({"chosen", scan::find_separator, scan::skip_separators, true, chosen_layout()});
#ifdef TAVOLOZZA_SCAN_WORD
    namespace word = scan::word;
    if (sizeof(word::native) == 8) {
        all.push_back({"word32", word::scan<word::separator_scan<std::uint32_t>>,
                       word::scan<word::entry_scan<std::uint32_t>>, true, layout_of("word32")});
    } else {
        all.push_back({"word64", word::scan<word::separator_scan<std::uint64_t>>,
                       word::scan<word::entry_scan<std::uint64_t>>, true, layout_of("word64")});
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
    return scan::portable::is_separator(static_cast<char>(value));
}

// Room before the data for the aligned word that holds a scan's start, which
// the word scans read.
constexpr std::size_t kLead = 64;

// `size` bytes of `fill` from `from` bytes past an address that the widest
// unit divides, with `kLead` bytes before and exactly the `overread` bytes
// a scan may read after, all of `fill`, in an allocation of their own:
// AddressSanitizer, in the build that has it, stops a scan that reads
// beyond them.
class Block {
public:
    Block(std::size_t from, std::size_t size, char fill)
        : front(static_cast<char*>(
            ::operator new (kLead + from + size + overread, std::align_val_t{64}))),
          p(front + kLead + from), end(p + size)
    {
        std::fill(front, end + overread, fill);
    }
    ~Block() { ::operator delete (front, std::align_val_t{64}); }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    char* front;  // the first byte of the allocation
    char* p;      // the start
    char* end;
};

#ifdef __linux__
// Memory that ends exactly `overread` bytes past `end`, where a page that
// no access is allowed to follows: a scan that reads further dies there.
// The `room` bytes before `end` and `kLead` before them are readable.
class Fence {
public:
    explicit Fence(std::size_t room)
    {
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        length_ = (kLead + room + overread + page - 1) / page * page + page;
        void* const mapped =
            mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            throw std::runtime_error("no pages mapped for a fenced block");
        }
        front = static_cast<char*>(mapped);
        char* const fence = front + length_ - page;
        if (mprotect(fence, page, PROT_NONE) != 0) {
            munmap(front, length_);
            throw std::runtime_error("no fence put after a block");
        }
        end = fence - overread;
    }
    ~Fence() { munmap(front, length_); }
    Fence(const Fence&) = delete;
    Fence& operator=(const Fence&) = delete;

    char* front;  // the first readable byte
    char* end;

private:
    std::size_t length_;
};
#else
// Elsewhere the end of an allocation of its own, as a block's.
class Fence : public Block {
public:
    explicit Fence(std::size_t room) : Block(0, room, '\0') {}
};
#endif

// What ends an entry and a run, on either side of a scan's bytes: a
// separator past an entry, an entry's byte past a run. Bytes of the word
// before the start and bytes up to `overread` past the end are read by
// some scans, and must never be taken for the end of an entry or a run.
struct Neighbour {
    bool find;    // find_separator, over an entry, or skip_separators, over a run
    char inside;  // the bytes scanned
    char past;    // what lies outside them
};
constexpr Neighbour kNeighbours[] = {
    {true, 'x', ' '},
    {true, '\xff', '\t'},
    {false, ' ', 'x'},
    {false, '\r', '\0'},
};

class Scans : public testing::TestWithParam<Twin> {
protected:
    void SetUp() override
    {
        if (!GetParam().runs_here) {
            GTEST_SKIP() << "this processor or its system cannot run the " << GetParam().name
                         << " scan";
        }
    }
};

// Past the widest scan's first probe (32 bytes) and a whole block of its
// (128), the listing's SSE2 probe before them on x86-64, so that a byte
// falls in each place a scan looks at it.
constexpr std::size_t kSpan = 192;

TEST_P(Scans, FindEveryByteValueAtEveryOffset)
{
    const Twin& t = GetParam();
    for (int value = 0; value < 256; ++value) {
        const char c = static_cast<char>(value);
        const bool sep = is_separator(value);
        for (std::size_t k = 0; k < kSpan; ++k) {
            const Block b(0, kSpan, 'x');
            b.p[k] = c;
            EXPECT_EQ(t.find(b.p, b.end) - b.p, sep ? k : kSpan) << "byte " << value << " at " << k;
            const Block s(0, kSpan, ' ');
            s.p[k] = c;
            EXPECT_EQ(t.skip(s.p, s.end) - s.p, sep ? kSpan : k) << "byte " << value << " at " << k;
        }
    }
}

// Every two byte values side by side, at the start of a scan and at the
// start of each unit of its first whole block, from a start at every offset
// within a word, the bytes of the word before the start being ones that
// would count if they were looked at: a test on a word's bytes that carries
// or borrows from one byte into the next gets a byte wrong beside another
// one, and on a big-endian processor the byte it spoils can come first.
TEST_P(Scans, FindEveryPairOfByteValuesAtTheStartAndInTheFirstWholeBlock)
{
    const Twin& t = GetParam();
    const Layout& layout = t.layout;
    int wrong = 0;
    for (std::size_t from = 0; from < 8; ++from) {
        const std::size_t block = layout.block(from) - from;
        const std::size_t span = block + 4 * layout.step + 1;
        Block entry(from, span, 'x');
        Block run(from, span, ' ');
        std::fill(entry.front, entry.p, ' ');
        std::fill(run.front, run.p, 'x');
        char* const p = entry.p;
        char* const q = run.p;
        const std::size_t places[] = {0, block, block + layout.step, block + 2 * layout.step,
                                      block + 3 * layout.step};
        for (const std::size_t at : places) {
            for (int first = 0; first < 256; ++first) {
                for (int second = 0; second < 256; ++second) {
                    p[at] = q[at] = static_cast<char>(first);
                    p[at + 1] = q[at + 1] = static_cast<char>(second);
                    const bool a = is_separator(first);
                    const bool b = is_separator(second);
                    const std::size_t found = a ? at : b ? at + 1 : span;
                    const std::size_t ended = a ? b ? span : at + 1 : at;
                    const auto sep = static_cast<std::size_t>(t.find(p, p + span) - p);
                    const auto past = static_cast<std::size_t>(t.skip(q, q + span) - q);
                    if ((sep != found || past != ended) && ++wrong <= 10) {
                        ADD_FAILURE()
                            << "bytes " << first << ", " << second << " at " << at << " from "
                            << from << ": separator at " << sep << " (not " << found
                            << "), run ends at " << past << " (not " << ended << ")";
                    }
                }
            }
            p[at] = p[at + 1] = 'x';
            q[at] = q[at + 1] = ' ';
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Whatever lies past the end, from the last byte a scan may read there to
// all of them, and in the word before the start, a scan ends at the end:
// scans of every length from a start at every offset within a word, so that
// the end falls at every offset of each unit, the listing's inline probe's
// among them.
TEST_P(Scans, StopAtTheEndWhateverLiesPastIt)
{
    const Twin& t = GetParam();
    int wrong = 0;
    for (const Neighbour& n : kNeighbours) {
        const Scan scan = n.find ? t.find : t.skip;
        for (std::size_t from = 0; from < 8; ++from) {
            for (std::size_t size = 0; size <= kSpan; ++size) {
                Block b(from, size, n.inside);
                std::fill(b.front, b.p, n.past);
                // The bytes past the end of `n.past` from `d` bytes on.
                for (std::size_t d = overread;; --d) {
                    const char* const at = scan(b.p, b.end);
                    if (at != b.end && ++wrong <= 10) {
                        ADD_FAILURE() << (n.find ? "find_separator" : "skip_separators") << " over "
                                      << size << " bytes from " << from << ", byte "
                                      << int{static_cast<unsigned char>(n.past)} << " from " << d
                                      << " past the end: ended at " << at - b.p;
                    }
                    if (d == 0) {
                        break;
                    }
                    b.end[d - 1] = n.past;
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// A scan reads no more than `overread` bytes past the end: entries and runs
// of every length that ends in the first two whole blocks of the widest
// scan, up to the last byte a scan may read.
TEST_P(Scans, ReadNoFurtherThanOverreadPastTheEnd)
{
    const Twin& t = GetParam();
    constexpr std::size_t longest = kSpan + 128;
    const Fence fence(longest);
    for (const Neighbour& n : kNeighbours) {
        std::fill(fence.front, fence.end + overread, n.inside);
        const Scan scan = n.find ? t.find : t.skip;
        for (std::size_t size = 0; size <= longest; ++size) {
            EXPECT_EQ(scan(fence.end - size, fence.end), fence.end)
                << (n.find ? "find_separator" : "skip_separators") << " over " << size << " bytes";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Twins, Scans, testing::ValuesIn(twins()),
                         [](const auto& p) { return std::string(p.param.name); });

#ifdef TAVOLOZZA_SCAN_CHOOSES
#if defined(TAVOLOZZA_NO_CPU_SUPPORTS) && defined(__linux__)
// Whether the kernel names `flag` among the first processor's flags in
// /proc/cpuinfo: it leaves out AVX and AVX2 where it does not save their
// registers, as the chooser's XGETBV asks.
bool cpuinfo_has(const char* flag)
{
    std::FILE* const info = std::fopen("/proc/cpuinfo", "r");
    if (info == nullptr) {
        return false;
    }
    const std::string word = std::string(" ") + flag + " ";
    std::vector<char> line(1 << 16);
    bool has = false;
    while (std::fgets(line.data(), static_cast<int>(line.size()), info) != nullptr) {
        const std::string_view text(line.data());
        if (text.rfind("flags", 0) == 0) {
            std::string flags(text.substr(text.find(':') + 1));
            flags.back() = ' ';  // the line's newline
            has = flags.find(word) != std::string::npos;
            break;
        }
    }
    (void)std::fclose(info);
    return has;
}
#endif

// The scan this processor should get, known without the chooser's own code:
// TAVOLOZZA_EXPECT_SCAN where the test run knows the processor (an emulated
// one, whose /proc/cpuinfo would name the host's); otherwise, with GCC and
// clang on x86, the processor's features as the compiler's runtime reads
// them, or where the runtime has no such call (Zig's clang for musl) as the
// Linux kernel names them. Null where nothing else knows.
const char* expected_scan()
{
    if (const char* expected = std::getenv("TAVOLOZZA_EXPECT_SCAN")) {
        return expected;
    }
#if defined(TAVOLOZZA_NO_CPU_SUPPORTS) && defined(__linux__)
#ifdef TAVOLOZZA_SCAN_AVX2
    return cpuinfo_has("avx2") ? "avx2" : "sse2";
#else
    return cpuinfo_has("sse2") ? "sse2" : "word";
#endif
#elif defined(TAVOLOZZA_NO_CPU_SUPPORTS)
    return nullptr;
#elif (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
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

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>  // mkdtemp, where the system has it
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "palette.hpp"
#include "read_policy.hpp"
#include "system.hpp"

namespace {

// One call of realloc: the block it grew (nullptr for a new one), the size
// asked for and the block it gave back.
struct Growth {
    const void* from;
    std::size_t size;
    const void* to;
};

// The calls of realloc made while a test watches, in a fixed array, since
// what records them must not allocate.
struct ReallocWatch {
    bool on = false;
    std::size_t calls = 0;
    std::array<Growth, 64> seen{};
};

ReallocWatch watch;

}  // namespace

#ifdef TAVOLOZZA_WRAPPED_REALLOC
// palette_test is linked with -wrap=realloc (tests/CMakeLists.txt): the
// listing's calls of realloc come here, and go on to the C library's, or
// to the sanitizer's that stands in for it. So the test sees how the block
// grows on every target, also where realloc grows it in place.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the linker's names
extern "C" void* __real_realloc(void* block, std::size_t size);

// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" void* __wrap_realloc(void* block, std::size_t size)
{
    void* const grown = __real_realloc(block, size);
    if (watch.on) {
        if (watch.calls < watch.seen.size()) {
            watch.seen[watch.calls] = {block, size, grown};
        }
        ++watch.calls;
    }
    return grown;
}
#endif

namespace {

using namespace std::string_literals;
using tavolozza::read_policy::first_read;
using tavolozza::read_policy::full_read;
using tavolozza::read_policy::page;

// What one write call does: take at most `take` bytes, or fail with `error`;
// what it took is reported `over` bytes larger, as far as a count goes.
struct Outcome {
    std::size_t take;
    int error = 0;
    bool wait_works = true;  // for EAGAIN: whether waiting for the output works
    std::ptrdiff_t over = 0;
};

Outcome fails(int error, bool wait_works = true)
{
    return {0, error, wait_works};
}

// Takes all it is handed and reports `by` bytes more, as some Windows
// consoles have.
Outcome over_counts(std::ptrdiff_t by)
{
    return {SIZE_MAX, 0, true, by};
}

// The characters of UTF-8 `bytes`: what a console that counts characters
// drawn reports of a write.
std::ptrdiff_t characters(const char* bytes, std::size_t size)
{
    return std::count_if(bytes, bytes + size,
                         [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; });
}

bool is_white(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The listing's input and output: hands out the input at most `step` bytes
// a read, as a pipe delivers what a writer has sent so far, and plays the
// scripted outcomes of the writes before taking each write whole.
class Script final : public tavolozza::io {
public:
    Script(std::string input, std::size_t step) : input_(std::move(input)), step_(step) {}

    std::size_t fail_at = std::string::npos;  // a read from this offset on fails
    bool interrupt_reads = false;             // each read is interrupted once first
    std::deque<Outcome> writes;
    // A console that takes each write whole and reports the characters it drew.
    bool console = false;

    std::string text;  // what went out
    int write_calls = 0;
    int waits = 0;
    std::size_t delivered = 0;
    // What had gone out each time more input was asked for.
    std::vector<std::string> written_before_read;
    // Reads whose destination was not at the input position's offset within a page.
    int out_of_step = 0;
    // Bytes of the open entry that had left where the read before put them
    // by the time of the next read: what keeping reads in step cost.
    std::size_t moved = 0;
    // Reads made once the whole input had been delivered.
    int reads_at_end = 0;
    // The size each read asked for.
    std::vector<std::size_t> asked;

    std::ptrdiff_t read(char* buf, std::size_t size) override
    {
        if (interrupt_reads && !interrupted_) {
            interrupted_ = true;
            errno = EINTR;
            return -1;
        }
        interrupted_ = false;
        asked.push_back(size);
        written_before_read.push_back(text);
        if (delivered > 0 && buf != last_end_) {
            moved += open_;
        }
        if ((reinterpret_cast<std::uintptr_t>(buf) - delivered) % page != 0) {
            ++out_of_step;
        }
        if (delivered >= fail_at) {
            errno = EIO;
            return -1;
        }
        const std::size_t n =
            std::min({size, step_, input_.size() - delivered, fail_at - delivered});
        if (n == 0) {
            ++reads_at_end;
        }
        std::copy_n(input_.data() + delivered, n, buf);
        for (std::size_t i = delivered; i < delivered + n; ++i) {
            open_ = is_white(input_[i]) ? 0 : open_ + 1;
        }
        delivered += n;
        last_end_ = buf + n;
        return static_cast<std::ptrdiff_t>(n);
    }

    std::ptrdiff_t write(const char* buf, std::size_t size) override
    {
        ++write_calls;
        std::size_t n = size;
        std::ptrdiff_t over = 0;
        if (!writes.empty()) {
            const Outcome o = writes.front();
            writes.pop_front();
            if (o.error != 0) {
                errno = o.error;
                wait_works_ = o.wait_works;
                return -1;
            }
            n = std::min(n, o.take);
            over = o.over;
        }
        text.append(buf, n);
        if (console) {
            return characters(buf, n);
        }
        const auto took = static_cast<std::ptrdiff_t>(n);
        return over > PTRDIFF_MAX - took ? PTRDIFF_MAX : took + over;
    }

    bool wait_writable() override
    {
        ++waits;
        return wait_works_;
    }

    // Any other output keeps the default, so that the short writes above
    // also hold the listing to it.
    [[nodiscard]] bool takes_whole_writes() const override
    {
        return console || tavolozza::io::takes_whole_writes();
    }

private:
    std::string input_;
    std::size_t step_;
    bool interrupted_ = false;
    bool wait_works_ = true;
    const char* last_end_ = nullptr;  // just past what the last read brought
    std::size_t open_ = 0;            // length of the entry open at the end of the input so far
};

// The lines owed for the entries that a separator has already closed in `prefix`.
std::string closed_lines(const std::string& prefix)
{
    std::string lines;
    std::string entry;
    for (const char c : prefix) {
        if (!is_white(c)) {
            entry += c;
        } else if (!entry.empty()) {
            lines += entry + '\n';
            entry.clear();
        }
    }
    return lines;
}

struct Case {
    const char* name;
    std::string input;
    std::string expected;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

const Case kCases[] = {
    {"Empty", "", ""},
    {"WhiteSpaceOnly", " \t\n\v\f\r  \r\n", ""},
    {"Space", "rosso verde", "rosso\nverde\n"},
    {"Tab", "rosso\tverde", "rosso\nverde\n"},
    {"LineFeed", "rosso\nverde\n", "rosso\nverde\n"},
    {"VerticalTab", "rosso\vverde", "rosso\nverde\n"},
    {"FormFeed", "rosso\fverde", "rosso\nverde\n"},
    {"CarriageReturn", "rosso\rverde", "rosso\nverde\n"},
    {"MixedRuns", "a \t\n\n\v\f  b\r\n\r\n\tc", "a\nb\nc\n"},
    {"LeadingAndTrailing", "\n\n  \tgiallo \t\r\n \n", "giallo\n"},
    {"NoFinalLineEnd", "blu\nnero", "blu\nnero\n"},
    {"SeveralOnALine", "#ff0000 #00ff00 #0000ff\n", "#ff0000\n#00ff00\n#0000ff\n"},
    {"CrLf", "uno\r\ndue\r\n\r\ntre\r\n", "uno\ndue\ntre\n"},
    {"NulAndHighBytes", "a\0b \x80\xff\xa0x caff\xc3\xa8\n"s,
     "a\0b\n\x80\xff\xa0x\ncaff\xc3\xa8\n"s},
    // Bytes that differ from a separator in one bit, or only in their sign.
    {"NearSeparators", "\x08\x0e\x1f!\x89\x8a\x8d\xa0\x60 \x2a",
     "\x08\x0e\x1f!\x89\x8a\x8d\xa0\x60\n*\n"},
    {"OtherControlBytes", "\x01\x1a\x1f\x7f \x1b[0m", "\x01\x1a\x1f\x7f\n\x1b[0m\n"},
    {"PunctuationIsNoComment", "# titolo\n;nota\n//x", "#\ntitolo\n;nota\n//x\n"},
    {"Duplicates", "ocra ocra\nocra", "ocra\nocra\nocra\n"},
    {"SingleByte", "z", "z\n"},
    // Entries and runs longer than one vector block, and than four.
    {"LongEntriesAndRuns",
     std::string(70, 'e') + std::string(33, ' ') + "\t\r\n" + std::string(150, 'f'),
     std::string(70, 'e') + "\n" + std::string(150, 'f') + "\n"},
};

class Listing : public testing::TestWithParam<std::tuple<Case, std::size_t>> {};

// Splitting and writing must not depend on where the reads of the input
// happen to end: inside an entry, inside a run of white space, or across a
// vector block.
TEST_P(Listing, WritesEachEntryOnALineOfItsOwn)
{
    const auto& [c, step] = GetParam();
    Script io(c.input, step);

    tavolozza::list(io);

    EXPECT_EQ(io.text, c.expected);
    EXPECT_EQ(io.write_calls,
              static_cast<int>(std::count(c.expected.begin(), c.expected.end(), '\n')))
        << "one write per line";
    EXPECT_EQ(io.out_of_step, 0) << "reads landing out of step with the page";
    // Nothing is held back: before each read, every entry already closed by
    // white space has been written.
    for (std::size_t k = 0; k < io.written_before_read.size(); ++k) {
        const std::size_t seen = std::min(k * step, c.input.size());
        EXPECT_EQ(io.written_before_read[k], closed_lines(c.input.substr(0, seen)))
            << "before read " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Reads, Listing,
                         testing::Combine(testing::ValuesIn(kCases),
                                          testing::Values<std::size_t>(1, 2, 3, 7, 15, 16, 17, 31,
                                                                       33, 4096)),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).name) + "_"
                                    + std::to_string(std::get<1>(p.param));
                         });

// A separator that is the last byte a read brings closes its entry at once.
TEST(Listing, SeparatorAtTheEndOfAReadClosesItsEntry)
{
    for (const char sep : "\t\n\v\f\r "s) {
        for (std::size_t k = 0; k <= 64; ++k) {
            const std::string entry(k, 'x');
            Script io(entry + sep + "y", k + 1);
            tavolozza::list(io);
            ASSERT_GE(io.written_before_read.size(), 2U);
            EXPECT_EQ(io.written_before_read[1], k > 0 ? entry + '\n' : "")
                << "separator " << int{sep} << " after " << k << " bytes";
            EXPECT_EQ(io.text, (k > 0 ? entry + '\n' : "") + "y\n");
        }
    }
}

TEST(Listing, InterruptedReadsAreMadeAgain)
{
    for (const std::size_t step : {std::size_t{1}, std::size_t{5}, std::size_t{4096}}) {
        Script io("uno due\ntre", step);
        io.interrupt_reads = true;
        tavolozza::list(io);
        EXPECT_EQ(io.text, "uno\ndue\ntre\n") << "step " << step;
    }
}

TEST(ReadFailure, EndsTheListingAndDropsTheEntryBeingCollected)
{
    for (const std::size_t step : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
        Script io("uno due tre quattro", step);
        io.fail_at = 10;  // inside "tre"
        tavolozza::list(io);
        EXPECT_EQ(io.text, "uno\ndue\n") << "step " << step;
    }
}

TEST(ReadFailure, RightAfterASeparatorKeepsEveryClosedEntry)
{
    Script io("uno due ", 4096);
    io.fail_at = 8;
    tavolozza::list(io);
    EXPECT_EQ(io.text, "uno\ndue\n");
}

struct WriteCase {
    const char* name;
    std::vector<Outcome> writes;  // the first write calls; the rest take all
    std::string expected;
    int calls;  // write calls in all
    int waits;
};

void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.name;
}

const WriteCase kWrites[] = {
    {"ShortWritesGoOn", {{1}, {2}, {1}, {3}, {4}, {1}}, "rosso\nverde\nblu\n", 8, 0},
    {"InterruptedWritesAreMadeAgain",
     {fails(EINTR), fails(EINTR), {3}, fails(EINTR)},
     "rosso\nverde\nblu\n",
     7,
     0},
    {"FullOutputIsWaitedFor",
     {fails(EAGAIN), fails(EAGAIN), {2}, fails(EWOULDBLOCK)},
     "rosso\nverde\nblu\n",
     7,
     3},
    // Each of these would take everything after it: none may be written.
    {"ClosedPipeEndsTheWriting", {{6}, fails(EPIPE)}, "rosso\n", 2, 0},
    {"FullDiskEndsTheWriting", {{6}, fails(ENOSPC)}, "rosso\n", 2, 0},
    {"NothingTakenEndsTheWriting", {{6}, {0}}, "rosso\n", 2, 0},
    {"FailureInsideALineEndsTheWriting", {{6}, {2}, fails(EIO)}, "rosso\nve", 3, 0},
    {"FirstWriteFailing", {fails(EBADF)}, "", 1, 0},
    {"OutputThatCannotBeWaitedForEndsTheWriting", {{6}, fails(EAGAIN, false)}, "rosso\n", 2, 1},
    // A count past what was handed over means the line went: nothing of it,
    // nor of what lies after it, is written again.
    {"OverCountOnce", {over_counts(7)}, "rosso\nverde\nblu\n", 3, 0},
    {"OverCountEveryTime",
     {over_counts(7), over_counts(1), over_counts(7)},
     "rosso\nverde\nblu\n",
     3,
     0},
    {"OverCountByTheMostACountHolds",
     {over_counts(PTRDIFF_MAX), over_counts(PTRDIFF_MAX), over_counts(PTRDIFF_MAX)},
     "rosso\nverde\nblu\n",
     3,
     0},
    {"OverCountAfterAShortWrite", {{2}, over_counts(7)}, "rosso\nverde\nblu\n", 4, 0},
};

class Writes : public testing::TestWithParam<WriteCase> {};

// Every line arrives once, whole and in order, until the output fails for
// good; from then on nothing more is written, so the output is always the
// start of the listing, and the input is still read to its end.
TEST_P(Writes, GoOnUntilTheOutputFails)
{
    const WriteCase& c = GetParam();
    for (const std::size_t step : {std::size_t{1}, std::size_t{4096}}) {
        Script io("rosso verde\nblu", step);
        io.writes.assign(c.writes.begin(), c.writes.end());
        tavolozza::list(io);
        EXPECT_EQ(io.text, c.expected) << "step " << step;
        EXPECT_EQ(io.write_calls, c.calls) << "step " << step;
        EXPECT_EQ(io.waits, c.waits) << "step " << step;
        EXPECT_EQ(io.delivered, 15U) << "step " << step;
        EXPECT_EQ(io.reads_at_end, 1) << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Output, Writes, testing::ValuesIn(kWrites),
                         [](const auto& p) { return std::string(p.param.name); });

// A console that counts the characters it drew, not the bytes, reports less
// than a line of UTF-8 it has taken whole: each line is written once, in
// one write, and an output that fails still ends the writing.
TEST(Console, TakesEachLineWholeWhateverCountItGives)
{
    const std::string input = "\xe2\x82\xac caff\xc3\xa8\n\xe8\x97\x8d rosso";
    const std::string lines = "\xe2\x82\xac\ncaff\xc3\xa8\n\xe8\x97\x8d\nrosso\n";
    for (const std::size_t step : {std::size_t{1}, std::size_t{4096}}) {
        Script io(input, step);
        io.console = true;
        tavolozza::list(io);
        EXPECT_EQ(io.text, lines) << "step " << step;
        EXPECT_EQ(io.write_calls, 4) << "step " << step;

        Script failing(input, step);
        failing.console = true;
        failing.writes.assign({{SIZE_MAX}, fails(EPIPE)});
        tavolozza::list(failing);
        EXPECT_EQ(failing.text, "\xe2\x82\xac\n") << "step " << step;
        EXPECT_EQ(failing.delivered, input.size()) << "step " << step;
    }
}

// The reads ask for a first read's worth until one comes back more than
// half full, and for a full read from then on: a small input costs little,
// a large one is read in few calls.
TEST(Reads, AskForFullReadsOnceAReadComesBackMoreThanHalfFull)
{
    std::string input;
    while (input.size() < 2 * first_read + full_read) {
        input += std::string(100, 'c') + std::to_string(input.size()) + '\n';
    }
    const struct {
        std::size_t step;        // the most a read brings
        std::size_t first_full;  // the first read to ask for a full read, if any
    } cases[] = {
        {std::string::npos, 1},
        {first_read / 2 + 1, 1},
        {first_read / 2, std::string::npos},
        {page, std::string::npos},
    };
    for (const auto& c : cases) {
        Script io(input, c.step);
        tavolozza::list(io);
        ASSERT_EQ(io.delivered, input.size()) << "step " << c.step;
        ASSERT_GE(io.asked.size(), 3U) << "step " << c.step;
        for (std::size_t k = 0; k < io.asked.size(); ++k) {
            EXPECT_EQ(io.asked[k], k < c.first_full ? first_read : full_read)
                << "read " << k << ", step " << c.step;
        }
    }
}

// After the output has failed, the rest of the input is only read: in full
// reads, not of what the listing would scan, and nothing is written.
TEST(WriteFailure, TheRestIsReadInWholeSteps)
{
    std::string input;
    while (input.size() < first_read + 3 * full_read) {
        input += "colore" + std::to_string(input.size()) + '\n';
    }
    Script io(input, std::string::npos);
    io.writes.assign({{1}, fails(EPIPE)});
    tavolozza::list(io);
    EXPECT_EQ(io.text, "c");
    EXPECT_EQ(io.write_calls, 2);
    EXPECT_EQ(io.delivered, input.size());
    EXPECT_EQ(io.reads_at_end, 1);
    EXPECT_EQ(io.out_of_step, 0);
    // The first read, which fails the output, then full reads to the end,
    // and the one that finds the end.
    const std::size_t full_reads = (input.size() - first_read + full_read - 1) / full_read;
    EXPECT_EQ(io.written_before_read.size(), 1 + full_reads + 1);
}

// An entry far larger than one read of the input comes out whole, once,
// with every read in step with the page while the buffer grows around it.
TEST(LongEntry, SpanningManyReadsIsWrittenWhole)
{
    std::string big(3 * 1024 * 1024 + 17, 'q');
    big[0] = '\x80';
    big[big.size() - 1] = '\0';
    for (const std::size_t step : {std::size_t{4093}, std::size_t{65536}, std::size_t{1} << 20}) {
        Script io("a " + big + "\tb", step);
        tavolozza::list(io);
        EXPECT_EQ(io.text, "a\n" + big + "\nb\n") << "step " << step;
        EXPECT_EQ(io.write_calls, 3) << "step " << step;
        EXPECT_EQ(io.out_of_step, 0) << "step " << step;
    }
}

// Keeping reads in step never costs more than a few passes over an entry,
// however many small reads bring it (as from a FIFO): it is moved when the
// buffer grows, not on every read.
TEST(LongEntry, IsNotMovedOnEveryRead)
{
    const std::string big(std::size_t{16} << 20, 'm');
    Script io("a " + big + " b", 4096);
    tavolozza::list(io);
    EXPECT_EQ(io.text, "a\n" + big + "\nb\n");
    EXPECT_EQ(io.out_of_step, 0);
    EXPECT_LE(io.moved, 4 * big.size()) << "moving it on each of 4096 reads would be 8 GiB";
}

// The calls `w` saw grew one block, made by the first, to one that holds
// `need` bytes, each asking for at least half again the size before.
testing::AssertionResult GrowsByHalf(const ReallocWatch& w, std::size_t need)
{
    if (w.calls == 0) {
        return testing::AssertionFailure() << "no call of realloc seen";
    }
    if (w.seen[0].from != nullptr) {
        return testing::AssertionFailure() << "the first call grew a block made elsewhere";
    }
    const std::size_t seen = std::min(w.calls, w.seen.size());
    for (std::size_t i = 1; i < seen; ++i) {
        const Growth& was = w.seen[i - 1];
        const Growth& now = w.seen[i];
        if (now.from != was.to) {
            return testing::AssertionFailure() << "call " << i << " grew another block";
        }
        if (now.size < was.size + was.size / 2) {
            return testing::AssertionFailure()
                   << "call " << i << " asked for " << now.size << " bytes after " << was.size
                   << ": less than half again";
        }
    }
    if (w.calls == seen && w.seen[seen - 1].size < need) {
        return testing::AssertionFailure()
               << "the last block seen, " << w.seen[seen - 1].size << " bytes, is short of " << need
               << ": a call went by unseen";
    }
    return testing::AssertionSuccess();
}

// However many reads bring a long entry, its block grows by at least half
// its size at a time, so that it is grown, and where realloc moves it
// copied, a logarithmic number of times: seen in the sizes asked of
// realloc, the same on every target whether or not realloc moves the block.
TEST(LongEntry, GrowsTheBlockByHalfItsSizeAtATime)
{
#ifndef TAVOLOZZA_WRAPPED_REALLOC
    GTEST_SKIP()
        << "linked without -wrap=realloc (Mach-O's linker has none): the listing's calls of "
           "realloc go unseen";
#endif
    const std::size_t entry = std::size_t{32} << 20;
    const std::string input = "a " + std::string(entry, 'g') + " b";
    // The most calls there can be, each growing the block by half, from the
    // first block (a page and a first read) to one that holds the entry and
    // a full read: 17 after 64 KiB first reads. By a sixteenth it would take
    // a hundred.
    std::size_t most = 1;
    for (std::size_t size = page + first_read; size < page + entry + 2 * full_read;
         size += size / 2) {
        ++most;
    }
    // In reads of a page the listing goes on asking for a first read, in
    // full reads for full reads.
    for (const std::size_t step : {page, full_read}) {
        Script io(input, step);
        watch = {};
        watch.on = true;
        tavolozza::list(io);
        watch.on = false;
        EXPECT_EQ(io.write_calls, 3) << "step " << step;
        EXPECT_EQ(io.text.size(), entry + 5) << "step " << step;  // a, the entry, b
        EXPECT_TRUE(GrowsByHalf(watch, entry)) << "step " << step;
        EXPECT_LE(watch.calls, most) << "step " << step;
    }
}

// The platform's file reading, through the listing with reads cut short at
// every small size, so that a line end or a 0x1A falls on both sides of a
// read boundary. On Windows text mode turns CR LF into LF and ends the input
// at 0x1A; elsewhere the bytes come as they are.
class Capped final : public tavolozza::io {
public:
    Capped(int fd, std::size_t step) : fd_(fd), step_(step) {}
    std::string text;

    std::ptrdiff_t read(char* buf, std::size_t size) override
    {
        return tavolozza::sys::read(fd_, buf, std::min(size, step_));
    }
    std::ptrdiff_t write(const char* buf, std::size_t size) override
    {
        text.append(buf, size);
        return static_cast<std::ptrdiff_t>(size);
    }
    bool wait_writable() override { return false; }

private:
    int fd_;
    std::size_t step_;
};

struct TextCase {
    const char* name;
    std::string file;
    std::string posix;
    std::string windows;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

const TextCase kText[] = {
    {"CrLf", "ab\r\ncd\r\n\r\nef", "ab\ncd\nef\n", "ab\ncd\nef\n"},
    {"LoneCrKeepsTheByteAfterIt", "ab\rcd\r\rx", "ab\ncd\nx\n", "ab\ncd\nx\n"},
    {"CtrlZInsideAnEntry",
     "ab\x1a"
     "cd ef",
     "ab\x1a"
     "cd\nef\n",
     "ab\n"},
    {"CtrlZAfterASeparator",
     "ab \x1a"
     "cd",
     "ab\n\x1a"
     "cd\n",
     "ab\n"},
    {"CtrlZAfterCrLf",
     "ab\r\n\x1a"
     "cd",
     "ab\n\x1a"
     "cd\n",
     "ab\n"},
    {"CtrlZAfterCr",
     "ab\r\x1a"
     "cd",
     "ab\n\x1a"
     "cd\n",
     "ab\n"},
};

// A folder of its own for each test, made under a name no other process
// can take, so that test runs side by side (and under emulators) never
// share a file; removed with what it holds.
class Scratch {
public:
    Scratch()
    {
        const std::filesystem::path base = std::filesystem::temp_directory_path();
#ifdef _WIN32
        // mingw has no mkdtemp: a random name, taken only if nothing has it.
        std::random_device random;
        do {
            path_ = base / ("tavolozza-test-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(path_));
#else
        std::string name = (base / "tavolozza-test-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        }
        path_ = name;
#endif
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    [[nodiscard]] const std::filesystem::path& path() const
    {
        return path_;
    }

private:
    std::filesystem::path path_;
};

class TextMode : public testing::TestWithParam<TextCase> {};

TEST_P(TextMode, ReadsTheSameWhereverAReadEnds)
{
    const TextCase& c = GetParam();
    const Scratch dir;
    const std::filesystem::path path = dir.path() / "tavolozza.txt";
    std::ofstream(path, std::ios::binary) << c.file;
#ifdef _WIN32
    const std::string& expected = c.windows;
#else
    const std::string& expected = c.posix;
#endif
    for (std::size_t step = 1; step <= c.file.size() + 1; ++step) {
        const int fd = tavolozza::sys::open_text(path.string().c_str());
        ASSERT_GE(fd, 0);
        Capped io(fd, step);
        tavolozza::list(io);
        tavolozza::sys::close(fd);
        EXPECT_EQ(io.text, expected) << "reads of " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, TextMode, testing::ValuesIn(kText),
                         [](const auto& p) { return std::string(p.param.name); });

// Only a Windows console, which NUL counts as, takes each write whole;
// a file never does, nor anything on another platform.
TEST(Output, OnlyAWindowsConsoleTakesWritesWhole)
{
    const Scratch dir;
    const std::filesystem::path path = dir.path() / "tavolozza.txt";
    std::ofstream(path, std::ios::binary) << "x";
#ifdef _WIN32
    const std::pair<std::string, bool> outputs[] = {{path.string(), false}, {"NUL", true}};
#else
    const std::pair<std::string, bool> outputs[] = {{path.string(), false}, {"/dev/null", false}};
#endif
    for (const auto& [name, whole] : outputs) {
        const int fd = tavolozza::sys::open_text(name.c_str());
        ASSERT_GE(fd, 0) << name;
        EXPECT_EQ(tavolozza::sys::takes_whole_writes(fd), whole) << name;
        tavolozza::sys::close(fd);
    }
}

TEST(ListFile, MissingFileListsNothing)
{
    const Scratch dir;
    const std::filesystem::path path = dir.path() / "out";
    std::FILE* out = std::fopen(path.string().c_str(), "wb");
    ASSERT_NE(out, nullptr);
    tavolozza::list_file((dir.path() / "no such directory" / "tavolozza.txt").string().c_str(),
                         fileno(out));
    (void)std::fclose(out);
    EXPECT_EQ(std::filesystem::file_size(path), 0U);
}

}  // namespace

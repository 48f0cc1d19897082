#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ios>
#include <ostream>
#include <streambuf>
#include <string>
#include <tuple>
#include <vector>

#include "palette.hpp"

namespace {

using traits = std::char_traits<char>;

// Collects what is written and remembers how much of it had been flushed.
class Sink : public std::streambuf {
public:
    std::string text;
    std::size_t flushed = 0;
    int syncs = 0;
    int rejects = 0;  // how many of the next writes fail

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        if (rejects > 0) {
            --rejects;
            return 0;
        }
        text.append(s, static_cast<std::size_t>(n));
        return n;
    }
    int_type overflow(int_type c) override
    {
        if (traits::eq_int_type(c, traits::eof())) {
            return traits::not_eof(c);
        }
        const char ch = traits::to_char_type(c);
        return xsputn(&ch, 1) == 1 ? c : traits::eof();
    }
    int sync() override
    {
        ++syncs;
        flushed = text.size();
        return 0;
    }
};

// Hands out its bytes `step` at a time, like a pipe that delivers whatever a
// writer has sent so far, and can fail the way libstdc++'s file buffer does.
class Source : public std::streambuf {
public:
    Source(std::string bytes, std::size_t step) : bytes_(std::move(bytes)), step_(step) {}

    std::size_t fail_at = std::string::npos;  // throw when asked for this offset
    std::size_t delivered = 0;
    // What the sink had flushed each time more input was asked for.
    std::vector<std::string> flushed_before_read;
    const Sink* sink = nullptr;

protected:
    int_type underflow() override
    {
        if (gptr() != egptr()) {
            return traits::to_int_type(*gptr());
        }
        if (sink != nullptr) {
            flushed_before_read.push_back(sink->text.substr(0, sink->flushed));
        }
        if (delivered >= fail_at) {
            throw std::ios_base::failure("read error");
        }
        const std::size_t end = std::min({bytes_.size(), delivered + step_, fail_at});
        if (delivered == end) {
            return traits::eof();
        }
        char* base = bytes_.data();
        setg(base + delivered, base + delivered, base + end);
        delivered = end;
        return traits::to_int_type(*gptr());
    }

private:
    std::string bytes_;
    std::size_t step_;
};

bool is_white(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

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

using namespace std::string_literals;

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
    {"OtherControlBytes", "\x01\x1a\x1f\x7f \x1b[0m", "\x01\x1a\x1f\x7f\n\x1b[0m\n"},
    {"PunctuationIsNoComment", "# titolo\n;nota\n//x", "#\ntitolo\n;nota\n//x\n"},
    {"Duplicates", "ocra ocra\nocra", "ocra\nocra\nocra\n"},
    {"SingleByte", "z", "z\n"},
};

class Listing : public testing::TestWithParam<std::tuple<Case, std::size_t>> {};

// Splitting, line ends and flushing must not depend on where the reads of the
// input happen to end: inside an entry, or inside a run of white space.
TEST_P(Listing, WritesEachEntryOnAFlushedLine)
{
    const auto& [c, step] = GetParam();
    Sink out;
    Source in(c.input, step);
    in.sink = &out;

    tavolozza::list(in, out);

    EXPECT_EQ(out.text, c.expected);
    EXPECT_EQ(out.flushed, out.text.size()) << "last line not flushed";
    EXPECT_EQ(out.syncs, static_cast<int>(std::count(c.expected.begin(), c.expected.end(), '\n')))
        << "one flush per line";
    // Nothing is held back: before each read, every entry already closed by
    // white space has been written and flushed.
    for (std::size_t k = 0; k < in.flushed_before_read.size(); ++k) {
        const std::size_t seen = std::min(k * step, c.input.size());
        EXPECT_EQ(in.flushed_before_read[k], closed_lines(c.input.substr(0, seen)))
            << "before read " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Chunks, Listing,
                         testing::Combine(testing::ValuesIn(kCases),
                                          testing::Values<std::size_t>(1, 2, 3, 7, 4096)),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).name) + "_"
                                    + std::to_string(std::get<1>(p.param));
                         });

TEST(ReadFailure, EndsTheListingAndDropsTheEntryBeingCollected)
{
    for (const std::size_t step : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
        Sink out;
        Source in("uno due tre quattro", step);
        in.fail_at = 10;  // inside "tre"
        tavolozza::list(in, out);
        EXPECT_EQ(out.text, "uno\ndue\n") << "step " << step;
        EXPECT_EQ(out.flushed, out.text.size());
    }
}

TEST(ReadFailure, RightAfterASeparatorKeepsEveryClosedEntry)
{
    Sink out;
    Source in("uno due ", 4096);
    in.fail_at = 8;
    tavolozza::list(in, out);
    EXPECT_EQ(out.text, "uno\ndue\n");
}

// A failed write must neither stop the reading nor leave part of a line to
// be sent later with the next one.
TEST(WriteFailure, LosesOnlyTheFailedLinesAndReadsToTheEnd)
{
    for (const std::size_t step : {std::size_t{1}, std::size_t{5}, std::size_t{4096}}) {
        Sink out;
        out.rejects = 2;
        Source in("uno due tre quattro", step);
        tavolozza::list(in, out);
        EXPECT_EQ(out.text, "tre\nquattro\n") << "step " << step;
        EXPECT_EQ(in.delivered, 19U);
    }
}

TEST(WriteFailure, EveryWriteFailingStillReadsToTheEnd)
{
    Sink out;
    out.rejects = 1000;
    const std::string input(100000, 'x');
    Source in(input + " y z", 1000);
    tavolozza::list(in, out);
    EXPECT_EQ(out.text, "");
    EXPECT_EQ(in.delivered, input.size() + 4);
}

// An entry far larger than one read of the input comes out whole, once.
TEST(LongEntry, SpanningManyReadsIsWrittenWhole)
{
    std::string big(3 * 1024 * 1024 + 17, 'q');
    big[0] = '\x80';
    big[big.size() - 1] = '\0';
    Sink out;
    Source in("a " + big + "\tb", 65536);
    tavolozza::list(in, out);
    EXPECT_EQ(out.text, "a\n" + big + "\nb\n");
    EXPECT_EQ(out.syncs, 3);
}

TEST(MissingFile, ListsNothing)
{
    Sink out;
    tavolozza::list_file("no such directory/tavolozza.txt", out);
    EXPECT_EQ(out.text, "");
}

}  // namespace

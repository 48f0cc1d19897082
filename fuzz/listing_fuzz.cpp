// Feeds arbitrary bytes to the listing as a script says, and aborts on
// anything a plain byte-by-byte lister would not have done. The reads hand
// out pieces, as a pipe would: some a chunk repeated into megabytes, some
// interrupted first, the last perhaps failing for good. The writes are cut
// short, interrupted or find the output full, and one may fail for good.
// Every scan the build has and the processor runs is walked over the same
// bytes, their first 64 KiB, and held to the plain byte loop, with the
// fuzzer's bytes past the end.
//
// The fuzzer's bytes, as FuzzedDataProvider takes them: from the back, the
// writes' script (8 bytes), how a write fails for good and which call it is
// (a byte each), then for each step of the input its kind and the length of
// its bytes (and a repeat's count), the bytes themselves from the front.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "palette.hpp"
#include "read_policy.hpp"
#include "scan.hpp"

namespace {

using tavolozza::read_policy::full_read;
using tavolozza::read_policy::page;
// Repeats stop here: entries over several full reads, in a run of tens of
// milliseconds.
constexpr std::size_t longest_input = 4 * full_read;
// The scans are walked over this much of the input: past it, a repeat only
// makes the same walk longer.
constexpr std::size_t walked = std::size_t{64} << 10;

// The byte loops that check the listing are kept out of the fuzzer's
// coverage: a comparison traced for each byte of a repeat would cost more
// than all the rest, and their paths tell nothing of the listing's.
#ifdef __clang__
#define UNTRACED __attribute__((no_sanitize("coverage")))
#else
#define UNTRACED
#endif

void check(bool holds)
{
    if (!holds) {
        std::abort();
    }
}

UNTRACED bool is_white(char c)
{
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

// The listing of `input`, the entry open at its end kept or dropped.
UNTRACED std::string reference(const std::string& input, bool open_entry_kept)
{
    std::string out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (is_white(input[i])) {
            if (i > start) {
                out.append(input, start, i - start);
                out += '\n';
            }
            start = i + 1;
        }
    }
    if (open_entry_kept && input.size() > start) {
        out.append(input, start, input.size() - start);
        out += '\n';
    }
    return out;
}

// One step of the input: the bytes up to `end`, handed out in reads of at
// most what the listing asks for, or a read that fails.
struct Step {
    enum Kind { bytes, interrupted, failed } kind;
    std::size_t end;
};

// How the write that fails for good fails.
enum class Failure { none, broken_pipe, no_space, nothing_taken, cannot_wait };

Failure failure_of(std::uint8_t byte)
{
    switch (byte % 8) {
    case 4:
        return Failure::broken_pipe;
    case 5:
        return Failure::no_space;
    case 6:
        return Failure::nothing_taken;
    case 7:
        return Failure::cannot_wait;
    default:
        return Failure::none;
    }
}

// Plays the input's steps to the reads and the script to the writes, and
// holds each call to what the listing may do at that point. A write after
// the failed one would be taken, but none may come.
class Script final : public tavolozza::io {
public:
    Script(std::string input, std::vector<Step> steps, std::string expected, std::uint64_t writes,
           Failure failure, std::size_t fail_at)
        : input_(std::move(input)), steps_(std::move(steps)), expected_(std::move(expected)),
          line_end_(expected_.find('\n')), writes_(writes), failure_(failure), fail_at_(fail_at)
    {
    }

    // No read after the end or a failed read; each asks for something, never
    // for more than a full read, and lands in step with the input's position
    // within a page. How much it asks for is the listing's own tuning.
    std::ptrdiff_t read(char* buf, std::size_t size) override
    {
        check(!read_ended_);
        check(size > 0 && size <= full_read);
        check(reinterpret_cast<std::uintptr_t>(buf) % page == at_ % page);
        while (next_ < steps_.size() && steps_[next_].kind == Step::bytes
               && steps_[next_].end == at_) {
            ++next_;
        }
        if (next_ == steps_.size()) {
            read_ended_ = true;
            return 0;
        }
        const Step& step = steps_[next_];
        if (step.kind != Step::bytes) {
            ++next_;
            read_ended_ = step.kind == Step::failed;
            errno = read_ended_ ? EIO : EINTR;
            return -1;
        }
        const std::size_t n = std::min(size, step.end - at_);
        std::copy_n(input_.data() + at_, n, buf);
        at_ += n;
        return static_cast<std::ptrdiff_t>(n);
    }

    // No write after the failed one, nor on a full output not waited for;
    // each asks for the rest of the line the listing is at, and what it
    // takes is the reference's next bytes.
    std::ptrdiff_t write(const char* buf, std::size_t size) override
    {
        check(!failed_ && !must_wait_ && written_ < expected_.size());
        if (written_ > line_end_) {
            line_end_ = expected_.find('\n', written_);
        }
        check(size == line_end_ + 1 - written_);
        const auto step = static_cast<unsigned>(writes_ & 7U);
        writes_ = (writes_ >> 3U) | (writes_ << 61U);
        if (calls_++ == fail_at_ && failure_ != Failure::none) {
            return fail();
        }
        if (step == 1 || step == 2) {
            errno = step == 1 ? EINTR : EAGAIN;
            must_wait_ = step == 2;
            return -1;
        }
        const std::size_t n = step == 3 ? std::min<std::size_t>(size, 1 + (writes_ & 15U)) : size;
        check(expected_.compare(written_, n, buf, n) == 0);
        written_ += n;
        return static_cast<std::ptrdiff_t>(n);
    }

    bool wait_writable() override
    {
        check(must_wait_);
        must_wait_ = false;
        failed_ = cannot_wait_;
        return !failed_;
    }

    // The input read to its end, or to its failed read; the whole reference
    // written, or its start up to a write that failed.
    void check_done() const
    {
        check(read_ended_);
        check(failed_ || written_ == expected_.size());
    }

private:
    std::ptrdiff_t fail()
    {
        switch (failure_) {
        case Failure::nothing_taken:
            failed_ = true;
            return 0;
        case Failure::cannot_wait:
            must_wait_ = true;
            cannot_wait_ = true;
            errno = EAGAIN;
            return -1;
        default:
            failed_ = true;
            errno = failure_ == Failure::broken_pipe ? EPIPE : ENOSPC;
            return -1;
        }
    }

    std::string input_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    std::size_t at_ = 0;
    bool read_ended_ = false;

    std::string expected_;
    std::size_t written_ = 0;
    std::size_t line_end_;
    std::uint64_t writes_;
    Failure failure_;
    std::size_t fail_at_;
    std::size_t calls_ = 0;
    bool must_wait_ = false;
    bool cannot_wait_ = false;
    bool failed_ = false;
};

using Scan = tavolozza::scan::function;

// Walks [p, end) from entry to run to entry with `find` and `skip`, and
// checks each stop against the byte loop.
UNTRACED void walk(const char* p, const char* end, Scan find, Scan skip)
{
    for (bool in_entry = p != end && !is_white(*p); p != end; in_entry = !in_entry) {
        const char* expected = p;
        while (expected != end && is_white(*expected) != in_entry) {
            ++expected;
        }
        const char* got = in_entry ? find(p, end) : skip(p, end);
        check(got == expected);
        p = got;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    const auto writes = provider.ConsumeIntegral<std::uint64_t>();
    const Failure failure = failure_of(provider.ConsumeIntegral<std::uint8_t>());
    const std::size_t fail_at = provider.ConsumeIntegral<std::uint8_t>();

    // Each step by its first byte: below 200 a piece of up to 300 bytes;
    // below 224 that piece repeated 2 to 2^22 times, the count's order of
    // magnitude drawn first so that most repeats stay short; below 240 an
    // interrupted read; else a failed one, which is the last.
    std::string input;
    std::vector<Step> steps;
    bool read_fails = false;
    while (provider.remaining_bytes() > 0 && !read_fails) {
        const auto kind = provider.ConsumeIntegral<std::uint8_t>();
        if (kind >= 224) {
            read_fails = kind >= 240;
            steps.push_back({read_fails ? Step::failed : Step::interrupted, input.size()});
            continue;
        }
        const std::string chunk =
            provider.ConsumeBytesAsString(provider.ConsumeIntegralInRange<std::size_t>(0, 300));
        std::size_t times = 1;
        if (kind >= 200 && !chunk.empty()) {
            const auto bits = provider.ConsumeIntegralInRange<unsigned>(1, 22);
            times = provider.ConsumeIntegralInRange<std::size_t>(2, std::size_t{1} << bits);
            const std::size_t room = longest_input - std::min(input.size(), longest_input);
            times = std::min(times, room / chunk.size());
        }
        input.reserve(input.size() + times * chunk.size());
        for (std::size_t i = 0; i < times; ++i) {
            input += chunk;
        }
        steps.push_back({Step::bytes, input.size()});
    }

    // The input's start again, followed by what the scans may read past its
    // end: the input's own bytes from the front, so they vary with it. An
    // allocation of exactly that size, so that AddressSanitizer stops a scan
    // that reads further.
    const std::size_t length = std::min(input.size(), walked);
    const std::size_t readable = length + tavolozza::scan::overread;
    const auto padded = std::make_unique<char[]>(readable);
    std::copy_n(input.data(), length, padded.get());
    for (std::size_t i = length; i < readable; ++i) {
        padded[i] = input.empty() ? ' ' : input[(i - length) % input.size()];
    }

    std::string expected = reference(input, !read_fails);
    Script io(std::move(input), std::move(steps), std::move(expected), writes, failure, fail_at);
    tavolozza::list(io);
    io.check_done();

    const char* const end = padded.get() + length;
    // From the start, and from an offset the fuzzer chose.
    for (const std::size_t from : {std::size_t{0}, static_cast<std::size_t>(writes % 67)}) {
        const char* const p = padded.get() + std::min(from, length);
        for (std::size_t k = 0; k < tavolozza::scan::kernel_count; ++k) {
            const auto& kernel = tavolozza::scan::kernels[k];
            if (kernel.runs_here) {
                walk(p, end, kernel.find_separator, kernel.skip_separators);
            }
        }
    }
    return 0;
}

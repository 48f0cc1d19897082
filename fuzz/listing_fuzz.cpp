// Feeds arbitrary bytes to the listing in reads whose lengths the fuzzer
// chooses, through writes it cuts short, interrupts or finds full, and
// aborts on any difference from a plain byte-by-byte lister. Every scan the
// build has and the processor runs is walked over the same bytes and held
// to the plain byte loop, with the fuzzer's bytes past the end.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "palette.hpp"
#include "scan.hpp"

namespace {

bool is_white(char c)
{
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

std::string reference(const std::string& input)
{
    std::string out;
    std::string entry;
    for (const char c : input) {
        if (is_white(c)) {
            if (!entry.empty()) {
                out += entry;
                out += '\n';
                entry.clear();
            }
        } else {
            entry += c;
        }
    }
    if (!entry.empty()) {
        out += entry;
        out += '\n';
    }
    return out;
}

// Hands out one piece per read, as a pipe would; each write takes what its
// script says, and nothing the output refuses for a moment may be lost.
class Pieces final : public tavolozza::io {
public:
    Pieces(std::vector<std::string> pieces, std::uint64_t script)
        : pieces_(std::move(pieces)), script_(script)
    {
    }
    std::string text;

    std::ptrdiff_t read(char* buf, std::size_t size) override
    {
        while (next_ < pieces_.size() && pieces_[next_].empty()) {
            ++next_;
        }
        if (next_ == pieces_.size()) {
            return 0;
        }
        std::string& piece = pieces_[next_];
        const std::size_t n = std::min(size, piece.size());
        std::copy_n(piece.data(), n, buf);
        piece.erase(0, n);
        return static_cast<std::ptrdiff_t>(n);
    }

    std::ptrdiff_t write(const char* buf, std::size_t size) override
    {
        const auto step = static_cast<unsigned>(script_ & 7U);
        script_ = (script_ >> 3U) | (script_ << 61U);
        if (step == 1 || step == 2) {
            errno = step == 1 ? EINTR : EAGAIN;
            return -1;
        }
        const std::size_t n = step == 3 ? std::min<std::size_t>(size, 1 + (script_ & 15U)) : size;
        text.append(buf, n);
        return static_cast<std::ptrdiff_t>(n);
    }

    bool wait_writable() override { return true; }

private:
    std::vector<std::string> pieces_;
    std::size_t next_ = 0;
    std::uint64_t script_;
};

using Scan = tavolozza::scan::function;

// Walks [p, end) from entry to run to entry with `find` and `skip`, and
// checks each stop against the byte loop.
void walk(const char* p, const char* end, Scan find, Scan skip)
{
    for (bool in_entry = p != end && !is_white(*p); p != end; in_entry = !in_entry) {
        const char* expected = p;
        while (expected != end && is_white(*expected) != in_entry) {
            ++expected;
        }
        const char* got = in_entry ? find(p, end) : skip(p, end);
        if (got != expected) {
            std::abort();
        }
        p = got;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    const auto script = provider.ConsumeIntegral<std::uint64_t>();
    std::vector<std::string> pieces;
    std::string input;
    while (provider.remaining_bytes() > 0) {
        const auto length = provider.ConsumeIntegralInRange<std::size_t>(0, 300);
        pieces.push_back(provider.ConsumeBytesAsString(length));
        input += pieces.back();
    }
    Pieces io(std::move(pieces), script);
    tavolozza::list(io);
    if (io.text != reference(input)) {
        std::abort();
    }

    // The input again, followed by what the scans may read past its end:
    // the input's own bytes from the front, so they vary with it.
    std::string padded = input;
    for (std::size_t i = 0; i < tavolozza::scan::overread; ++i) {
        padded += input.empty() ? ' ' : input[i % input.size()];
    }
    const char* const end = padded.data() + input.size();
    // From the start, and from an offset the fuzzer chose.
    for (const std::size_t from : {std::size_t{0}, static_cast<std::size_t>(script % 67)}) {
        const char* const p = padded.data() + std::min(from, input.size());
        for (std::size_t k = 0; k < tavolozza::scan::kernel_count; ++k) {
            const auto& kernel = tavolozza::scan::kernels[k];
            if (kernel.runs_here) {
                walk(p, end, kernel.find_separator, kernel.skip_separators);
            }
        }
    }
    return 0;
}

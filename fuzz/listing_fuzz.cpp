// Feeds arbitrary bytes to the listing in reads whose lengths the fuzzer
// chooses, and aborts on any difference from a plain byte-by-byte lister.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "palette.hpp"

namespace {

// Hands out one piece per read, as a pipe would.
class Pieces : public std::streambuf {
public:
    explicit Pieces(std::vector<std::string> pieces) : pieces_(std::move(pieces)) {}

protected:
    int_type underflow() override
    {
        if (gptr() != egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        while (next_ < pieces_.size() && pieces_[next_].empty()) {
            ++next_;
        }
        if (next_ == pieces_.size()) {
            return traits_type::eof();
        }
        std::string& piece = pieces_[next_++];
        setg(piece.data(), piece.data(), piece.data() + piece.size());
        return traits_type::to_int_type(*gptr());
    }

private:
    std::vector<std::string> pieces_;
    std::size_t next_ = 0;
};

std::string reference(const std::string& input)
{
    std::string out;
    std::string entry;
    for (const char c : input) {
        if (c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ') {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    std::vector<std::string> pieces;
    std::string input;
    while (provider.remaining_bytes() > 0) {
        const auto length = provider.ConsumeIntegralInRange<std::size_t>(0, 300);
        pieces.push_back(provider.ConsumeBytesAsString(length));
        input += pieces.back();
    }
    Pieces in(std::move(pieces));
    std::stringbuf out;
    tavolozza::list(in, out);
    if (out.str() != reference(input)) {
        std::abort();
    }
    return 0;
}

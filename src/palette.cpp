#include "palette.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ios>
#include <memory>
#include <string>
#include <string_view>

namespace tavolozza {
namespace {

using traits = std::char_traits<char>;

// Bytes taken from the input at a time at most; the file's own buffer is as
// large, so each read of the file asks for about this much.
constexpr std::size_t chunk_size = std::size_t{1} << 20;

struct free_deleter {
    void operator()(char* p) const noexcept { std::free(p); }
};
using buffer = std::unique_ptr<char, free_deleter>;

buffer allocate(std::size_t size) noexcept
{
    return buffer{static_cast<char*>(std::malloc(size))};
}

// The C locale's white space, fixed here so that no locale can change it.
constexpr std::array<bool, 256> separators = [] {
    std::array<bool, 256> table{};
    for (const char c : std::string_view("\t\n\v\f\r ")) {
        table[static_cast<unsigned char>(c)] = true;
    }
    return table;
}();

constexpr bool is_separator(unsigned char c) noexcept
{
    return separators[c];
}

// An entry that runs past the end of a chunk, collected until its end is seen.
struct pending {
    buffer data;
    std::size_t size = 0;
    std::size_t capacity = 0;
};

// Grows with realloc, which can move a large block without copying it, so a
// huge entry costs little more memory than its own size.
bool append(pending& p, const char* bytes, std::size_t n) noexcept
{
    if (n == 0) {
        return true;  // nothing to keep, and no block to keep it in yet
    }
    if (n > p.capacity - p.size) {
        if (n > SIZE_MAX / 2 - p.size) {
            return false;
        }
        const std::size_t capacity = std::max(p.size + n, p.capacity + p.capacity / 2);
        auto* grown = static_cast<char*>(std::realloc(p.data.get(), capacity));
        if (grown == nullptr) {
            return false;
        }
        (void)p.data.release();
        p.data.reset(grown);
        p.capacity = capacity;
    }
    std::memcpy(p.data.get() + p.size, bytes, n);
    p.size += n;
    return true;
}

// Hands one line to `out` in a single call and flushes it. Reports whether
// the line got out; the caller reads on either way.
bool put_line(std::streambuf& out, const char* line, std::size_t size)
{
    const bool written =
        out.sputn(line, static_cast<std::streamsize>(size)) == static_cast<std::streamsize>(size);
    const bool flushed = out.pubsync() == 0;
    return written && flushed;
}

bool put_pending(pending& p, std::streambuf& out)
{
    if (!append(p, "\n", 1)) {
        return false;
    }
    // A lost line is not reported.
    (void)put_line(out, p.data.get(), p.size);
    p.size = 0;
    return true;
}

// Lists the entries that end inside `chunk` and keeps the one still open at
// its end in `p`. The separator after an entry is overwritten with the line
// end, so that the entry and its line end leave in one write straight from
// the chunk. `chunk` holds `size` bytes and a separator past them, which ends
// the scan of an entry without a bound check. Returns false when memory ran out.
bool split(char* chunk, std::size_t size, pending& p, std::streambuf& out)
{
    char* const end = chunk + size;
    const auto entry_end = [](char* at) {
        while (!is_separator(static_cast<unsigned char>(*at))) {
            ++at;
        }
        return at;
    };
    char* at = chunk;
    if (p.size > 0) {
        at = entry_end(at);
        if (!append(p, chunk, static_cast<std::size_t>(at - chunk))) {
            return false;
        }
        if (at == end) {
            return true;
        }
        if (!put_pending(p, out)) {
            return false;
        }
        ++at;
    }
    for (;;) {
        while (at != end && is_separator(static_cast<unsigned char>(*at))) {
            ++at;
        }
        char* const start = at;
        at = entry_end(at);
        if (at == end) {
            return append(p, start, static_cast<std::size_t>(end - start));
        }
        *at = '\n';
        // A lost line is not reported.
        (void)put_line(out, start, static_cast<std::size_t>(at - start) + 1);
        ++at;
    }
}

}  // namespace

void list(std::streambuf& in, std::streambuf& out) noexcept
{
    try {
        buffer chunk;
        std::size_t room = 0;  // what chunk takes, not counting the separator after it
        pending p;
        // sgetc waits for at most one read of the input; what that read brought
        // is then taken whole, so entries are listed as soon as they are complete.
        while (!traits::eq_int_type(in.sgetc(), traits::eof())) {
            const std::streamsize ready = std::max<std::streamsize>(in.in_avail(), 1);
            const auto want = std::min(static_cast<std::size_t>(ready), chunk_size);
            if (want > room) {
                // As large as the largest read so far: a small input costs little.
                chunk.reset();
                chunk = allocate(want + 1);
                if (!chunk) {
                    return;
                }
                room = want;
            }
            const std::streamsize got = in.sgetn(chunk.get(), static_cast<std::streamsize>(want));
            if (got <= 0) {
                return;
            }
            chunk.get()[got] = ' ';
            if (!split(chunk.get(), static_cast<std::size_t>(got), p, out)) {
                return;
            }
        }
        if (p.size > 0) {
            (void)put_pending(p, out);
        }
    } catch (...) {
        // libstdc++'s file buffer throws on a read error; like memory running
        // out, it ends the listing as the end of the file would.
    }
}

void list_file(const char* name, std::streambuf& out) noexcept
{
    try {
        const buffer storage = allocate(chunk_size);
        std::filebuf file;
        if (storage) {
            file.pubsetbuf(storage.get(), static_cast<std::streamsize>(chunk_size));
        }
        if (file.open(name, std::ios_base::in) != nullptr) {
            list(file, out);
        }
    } catch (...) {
        // Memory running out on opening: nothing to list.
    }
}

}  // namespace tavolozza

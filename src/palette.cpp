#include "palette.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ios>
#include <memory>
#include <string>

namespace tavolozza {
namespace {

using traits = std::char_traits<char>;

// Bytes taken from the input at a time; the file's own buffer is as large,
// so each read of the file asks for this much.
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
constexpr bool is_separator(unsigned char c) noexcept
{
    return c == ' ' || (c >= '\t' && c <= '\r');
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
    const bool written = out.sputn(line, static_cast<std::streamsize>(size))
                         == static_cast<std::streamsize>(size);
    const bool flushed = out.pubsync() == 0;
    return written && flushed;
}

bool put_pending(pending& p, std::streambuf& out)
{
    if (!append(p, "\n", 1)) {
        return false;
    }
    (void)put_line(out, p.data.get(), p.size);  // a lost line is not reported
    p.size = 0;
    return true;
}

// Lists the entries that end inside `chunk` and keeps the one still open at
// its end in `p`. The separator after an entry is overwritten with the line
// end, so that the entry and its line end leave in one write straight from
// the chunk. Returns false when memory ran out.
bool split(char* chunk, std::size_t size, pending& p, std::streambuf& out)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(chunk);
    std::size_t i = 0;
    if (p.size > 0) {
        while (i < size && !is_separator(bytes[i])) {
            ++i;
        }
        if (!append(p, chunk, i)) {
            return false;
        }
        if (i == size) {
            return true;
        }
        if (!put_pending(p, out)) {
            return false;
        }
        ++i;
    }
    for (;;) {
        while (i < size && is_separator(bytes[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < size && !is_separator(bytes[i])) {
            ++i;
        }
        if (i == size) {
            return append(p, chunk + start, size - start);
        }
        chunk[i] = '\n';
        (void)put_line(out, chunk + start, i - start + 1);  // a lost line is not reported
        ++i;
    }
}

}  // namespace

void list(std::streambuf& in, std::streambuf& out) noexcept
{
    try {
        const buffer chunk = allocate(chunk_size);
        if (!chunk) {
            return;
        }
        pending p;
        // sgetc waits for at most one read of the input; what that read brought
        // is then taken whole, so entries are listed as soon as they are complete.
        while (!traits::eq_int_type(in.sgetc(), traits::eof())) {
            const std::streamsize ready = std::max<std::streamsize>(in.in_avail(), 1);
            const std::streamsize got = in.sgetn(
                chunk.get(), std::min(ready, static_cast<std::streamsize>(chunk_size)));
            if (got <= 0 || !split(chunk.get(), static_cast<std::size_t>(got), p, out)) {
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

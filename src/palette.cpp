#include "palette.hpp"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "scan.hpp"
#include "system.hpp"

namespace tavolozza {
namespace {

// The first read asks for a little, so a small input costs little; once a
// read brings more than half of what it asked for, each asks for 1 MiB.
// (Not all of it: on Windows text mode hands back one byte for each CR LF.)
constexpr std::size_t first_read = std::size_t{64} << 10;
constexpr std::size_t full_read = std::size_t{1} << 20;
// Past the bytes read: the line end of an entry open at the end of the
// input, and what the scans may read beyond their end.
constexpr std::size_t slack = 1 + scan::overread;

// The bytes of one read, after the first bytes of the entry still open when
// the read before ended. It grows with realloc, which can move a large block
// without copying it, so a huge entry costs little more memory than its size.
class buffer {
public:
    buffer() = default;
    buffer(const buffer&) = delete;
    buffer& operator=(const buffer&) = delete;
    ~buffer() { std::free(data_); }

    [[nodiscard]] char* data() const noexcept { return data_; }

    bool reserve(std::size_t size) noexcept
    {
        if (size <= capacity_) {
            return true;
        }
        if (size > SIZE_MAX / 2) {
            return false;
        }
        const std::size_t capacity = std::max(size, capacity_ + capacity_ / 2);
        auto* grown = static_cast<char*>(std::realloc(data_, capacity));
        if (grown == nullptr) {
            return false;
        }
        data_ = grown;
        capacity_ = capacity;
        return true;
    }

private:
    char* data_ = nullptr;
    std::size_t capacity_ = 0;
};

bool would_block(int error) noexcept
{
    return error == EAGAIN || error == EWOULDBLOCK;
}

// The one place that knows how a write can fall short. A line that fails
// for any other reason is lost, unreported, and the listing goes on.
void put_line(io& via, const char* line, std::size_t size) noexcept
{
    while (size > 0) {
        const std::ptrdiff_t n = via.write(line, size);
        if (n > 0) {
            line += n;
            size -= static_cast<std::size_t>(n);
        } else if (n == 0 || (errno != EINTR && !(would_block(errno) && via.wait_writable()))) {
            return;
        }
    }
}

std::ptrdiff_t read_some(io& via, char* buf, std::size_t size) noexcept
{
    for (;;) {
        const std::ptrdiff_t n = via.read(buf, size);
        if (n >= 0 || errno != EINTR) {
            return n;
        }
    }
}

class descriptors final : public io {
public:
    descriptors(int in, int out) noexcept : in_(in), out_(out) {}

    std::ptrdiff_t read(char* buf, std::size_t size) override { return sys::read(in_, buf, size); }
    std::ptrdiff_t write(const char* buf, std::size_t size) override
    {
        return sys::write(out_, buf, size);
    }
    bool wait_writable() override { return sys::wait_writable(out_); }

private:
    int in_;
    int out_;
};

}  // namespace

void list(io& via) noexcept
{
    buffer buf;
    std::size_t held = 0;  // the open entry's first bytes, at the front of buf
    std::size_t want = first_read;
    for (;;) {
        if (!buf.reserve(held + want + slack)) {
            return;
        }
        char* const base = buf.data();
        const std::ptrdiff_t got = read_some(via, base + held, want);
        if (got <= 0) {
            if (got == 0 && held > 0) {
                base[held] = '\n';
                put_line(via, base, held + 1);
            }
            return;
        }
        char* const end = base + held + got;
        std::memset(end, 0, slack);  // what the scans read past the end is never garbage
        // Whatever the read brought is listed now: the separator after an
        // entry becomes its line end, and the two leave in one write.
        char* start = base;
        char* at = end - got;
        if (held == 0) {
            at += scan::skip_separators(at, end) - at;
            start = at;
        }
        for (;;) {
            at += scan::find_separator(at, end) - at;
            if (at == end) {
                break;
            }
            *at = '\n';
            put_line(via, start, static_cast<std::size_t>(at + 1 - start));
            ++at;
            at += scan::skip_separators(at, end) - at;
            start = at;
        }
        held = static_cast<std::size_t>(end - start);
        if (start != base) {
            std::memmove(base, start, held);
        }
        if (static_cast<std::size_t>(got) > want / 2) {
            want = full_read;
        }
    }
}

void list_file(const char* name, int out) noexcept
{
    const int in = sys::open_text(name);
    if (in < 0) {
        return;
    }
    descriptors via(in, out);
    list(via);
    sys::close(in);
}

}  // namespace tavolozza

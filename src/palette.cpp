#include "palette.hpp"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "read_policy.hpp"
#include "scan.hpp"
#include "system.hpp"

namespace tavolozza {
namespace {

using read_policy::first_read;
using read_policy::full_read;
using read_policy::page;
// Past the bytes read: the line end of an entry open at the end of the
// input, and what the scans may read beyond their end.
constexpr std::size_t slack = 1 + scan::overread;

// The bytes of one read, after the first bytes of the entry still open when
// the read before ended, placed so that the read lands in step with the
// input. It grows with realloc, which can move a large block without copying
// it, so a huge entry costs little more memory than its size.
class window {
public:
    window() = default;
    window(const window&) = delete;
    window& operator=(const window&) = delete;
    ~window() { std::free(data_); }

    // The open entry's first bytes, if any.
    [[nodiscard]] char* front() const noexcept { return data_ + front_; }
    [[nodiscard]] std::size_t held() const noexcept { return held_; }

    // Where a read of up to `size` bytes goes, with `slack` bytes of room
    // after it, in step with `phase` (the input's position within a page);
    // nullptr if there is no memory for it. The open entry is moved only if
    // it is out of step: after an entry has ended in the read before, which
    // moves at most what that read brought, or after realloc has moved the
    // block to another offset within a page, which happens at most once each
    // time the block grows.
    char* prepare(std::size_t size, std::size_t phase) noexcept
    {
        if (!reserve(page + held_ + size + slack)) {
            return nullptr;
        }
        const auto where = reinterpret_cast<std::uintptr_t>(data_) + held_;
        const std::size_t lead = (phase + page - where % page) % page;
        if (lead != front_) {
            std::memmove(data_ + lead, data_ + front_, held_);
            front_ = lead;
        }
        return data_ + front_ + held_;
    }

    // After a read: the open entry is the `size` bytes at `from`.
    void keep(const char* from, std::size_t size) noexcept
    {
        front_ = static_cast<std::size_t>(from - data_);
        held_ = size;
    }

private:
    // Room for `size` bytes, growing by at least half the block at a time,
    // so that an entry brought by many reads grows it, and where realloc
    // moves it is copied, a logarithmic number of times. realloc is the one
    // call that grows it: palette_test sees each size asked for by wrapping
    // it (--wrap=realloc), wherever realloc grows the block in place.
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

    char* data_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t front_ = 0;
    std::size_t held_ = 0;
};

bool would_block(int error) noexcept
{
    return error == EAGAIN || error == EWOULDBLOCK;
}

// The one place that knows how a write can fall short: false once the
// output has failed for any other reason, which is never reported. The rest
// of the line is lost then, and every line after it, so that what was
// written is always the start of the listing, never one with holes. A count
// is trusted only as far as the line goes: one at or past what was handed
// over (some Windows consoles report more) means the line went, and an
// output that takes whole writes took the line with any count it gives.
bool put_line(io& via, bool whole_writes, const char* line, std::size_t size) noexcept
{
    for (;;) {
        const std::ptrdiff_t n = via.write(line, size);
        if (n > 0) {
            const auto went = static_cast<std::size_t>(n);
            if (whole_writes || went >= size) {
                return true;
            }
            line += went;
            size -= went;
        } else if (n == 0 || (errno != EINTR && !(would_block(errno) && via.wait_writable()))) {
            return false;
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

// Once the output has failed, the rest of the input is read to its end, as
// a writer feeding it through a FIFO expects, and nothing else is done with
// it: no scan, no line, no write. The reads take a full read at a time, or
// a first read's worth if there is no memory for that; the buffer that held
// the first read always has room for another.
void drain(io& via, window& buf, std::size_t phase) noexcept
{
    buf.keep(buf.front(), 0);
    std::size_t want = full_read;
    for (;;) {
        char* const to = buf.prepare(want, phase);
        if (to == nullptr) {
            if (want == first_read) {
                return;
            }
            want = first_read;
            continue;
        }
        const std::ptrdiff_t got = read_some(via, to, want);
        if (got <= 0) {
            return;
        }
        phase = (phase + static_cast<std::size_t>(got)) % page;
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
    [[nodiscard]] bool takes_whole_writes() const override { return whole_writes_; }

private:
    int in_;
    int out_;
    bool whole_writes_ = sys::takes_whole_writes(out_);
};

}  // namespace

void list(io& via) noexcept
{
    const bool whole_writes = via.takes_whole_writes();
    window buf;
    std::size_t want = first_read;
    std::size_t phase = 0;  // the input's position within a page
    for (;;) {
        char* const to = buf.prepare(want, phase);
        if (to == nullptr) {
            return;
        }
        const std::ptrdiff_t got = read_some(via, to, want);
        if (got <= 0) {
            if (got == 0 && buf.held() > 0) {
                *to = '\n';
                (void)put_line(via, whole_writes, buf.front(), buf.held() + 1);
            }
            return;
        }
        phase = (phase + static_cast<std::size_t>(got)) % page;
        char* const end = to + got;
        // The scans may look at the bytes past the end, and what they find
        // there never changes their result (scan.hpp); written, those bytes
        // keep a tool that flags a branch on a byte never written
        // (valgrind's memcheck) from reporting that look.
        std::memset(end, 0, slack);
        // Whatever the read brought is listed now: the separator after an
        // entry becomes its line end, and the two leave in one write.
        char* start = buf.front();
        char* at = to;
        if (buf.held() == 0) {
            at += scan::skip_separators(at, end) - at;
            start = at;
        }
        for (;;) {
            at += scan::find_separator(at, end) - at;
            if (at == end) {
                break;
            }
            *at = '\n';
            if (!put_line(via, whole_writes, start, static_cast<std::size_t>(at + 1 - start))) {
                drain(via, buf, phase);
                return;
            }
            ++at;
            at += scan::skip_separators(at, end) - at;
            start = at;
        }
        buf.keep(start, static_cast<std::size_t>(end - start));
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

#include "system.hpp"

#include <algorithm>
#include <cerrno>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <chrono>
#include <thread>
#else
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace tavolozza::sys {

#ifdef _WIN32

// msvcrt's descriptors keep the C library's text mode: CR LF read as LF, the
// input ending at 0x1A, each LF written as CR LF. Counts are unsigned ints.
namespace {
constexpr std::size_t most = std::size_t{1} << 30;
}

int open_text(const char* name) noexcept
{
    return _open(name, _O_RDONLY | _O_TEXT);
}

void close(int fd) noexcept
{
    (void)_close(fd);
}

std::ptrdiff_t read(int fd, char* buf, std::size_t size) noexcept
{
    return _read(fd, buf, static_cast<unsigned>(std::min(size, most)));
}

std::ptrdiff_t write(int fd, const char* buf, std::size_t size) noexcept
{
    return _write(fd, buf, static_cast<unsigned>(std::min(size, most)));
}

// Windows has no poll for a descriptor; a moment's pause stands in for it.
bool wait_writable(int /*fd*/) noexcept
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

// msvcrt's word for a console is a character device, which NUL is too.
bool takes_whole_writes(int fd) noexcept
{
    return _isatty(fd) != 0;
}

#else

int open_text(const char* name) noexcept
{
    // O_NOCTTY: a palette that is a terminal must not become ours, nor its hang-up kill us.
    return ::open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY);
}

void close(int fd) noexcept
{
    (void)::close(fd);
}

std::ptrdiff_t read(int fd, char* buf, std::size_t size) noexcept
{
    return static_cast<std::ptrdiff_t>(::read(fd, buf, size));
}

std::ptrdiff_t write(int fd, const char* buf, std::size_t size) noexcept
{
    return static_cast<std::ptrdiff_t>(::write(fd, buf, size));
}

bool wait_writable(int fd) noexcept
{
    pollfd out{fd, POLLOUT, 0};
    int ready = 0;
    do {
        ready = ::poll(&out, 1, -1);
    } while (ready < 0 && errno == EINTR);
    // A hang-up or an error shows as ready too: the next write reports it.
    return ready > 0;
}

// A terminal here can take part of a write, as a pipe can.
bool takes_whole_writes(int /*fd*/) noexcept
{
    return false;
}

#endif

}  // namespace tavolozza::sys

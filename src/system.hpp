#pragma once

// The platform's descriptor-level calls, the only part of the program that
// differs between POSIX and Windows. Results and errno are those of the
// underlying calls.

#include <cstddef>

namespace tavolozza::sys {

// Opens `name` read-only in text mode, as fopen's mode "r" does; -1 if it cannot.
int open_text(const char* name) noexcept;
void close(int fd) noexcept;

// One read of at most `size` bytes: how many came, 0 at the end, -1 on error.
std::ptrdiff_t read(int fd, char* buf, std::size_t size) noexcept;

// One write of at most `size` bytes: how many went, or -1 on error.
std::ptrdiff_t write(int fd, const char* buf, std::size_t size) noexcept;

// Waits until `fd` can take more output; false if that cannot be waited for.
bool wait_writable(int fd) noexcept;

// Whether a write to `fd` that takes anything has taken all it was handed,
// whatever count it reports: true for a Windows console (and NUL), which
// waits until it has drawn the whole buffer, and some of which count the
// characters drawn rather than the bytes; false everywhere else, where a
// write can stop part way.
bool takes_whole_writes(int fd) noexcept;

}  // namespace tavolozza::sys

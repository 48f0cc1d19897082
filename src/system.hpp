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

}  // namespace tavolozza::sys

#pragma once

#include <cstddef>

namespace tavolozza {

// What the listing reads from and writes to. Each call stands for one call
// of the platform's, with its result and, on failure, errno.
class io {
public:
    io(const io&) = delete;
    io& operator=(const io&) = delete;

    // One read of at most `size` bytes into `buf`: how many came, 0 at the
    // end of the input, or -1.
    virtual std::ptrdiff_t read(char* buf, std::size_t size) = 0;
    // One write of at most `size` bytes: how many went, or -1.
    virtual std::ptrdiff_t write(const char* buf, std::size_t size) = 0;
    // Waits until the output, having failed with EAGAIN, can take more;
    // false if it cannot be waited for.
    virtual bool wait_writable() = 0;
    // Whether a write that takes anything takes it all, whatever count it
    // reports (a Windows console), asked once, as the listing starts.
    [[nodiscard]] virtual bool takes_whole_writes() const { return false; }

protected:
    io() = default;
    ~io() = default;  // never owned through this base
};

// Writes each entry of the input (a run of bytes other than tab, LF, VT, FF,
// CR and space) to the output as a line of its own, in one write where the
// output takes it whole, before reading on. A read that fails, or memory
// running out, ends the listing as the end of the input would, dropping the
// entry it was collecting. A short write goes on from where it stopped, an
// interrupted call is made again and a full output is waited for; a write
// that reports as much as it was handed, or more, took the line. A write
// that fails otherwise is the last: the rest of the input is read to its
// end and nothing more is written. Each read lands at the same offset
// within a 4 KiB page as the input's position.
void list(io& via) noexcept;

// Lists the file `name`, opened read-only in text mode, on descriptor `out`.
// A file that cannot be opened lists like an empty one.
void list_file(const char* name, int out) noexcept;

}  // namespace tavolozza

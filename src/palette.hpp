#pragma once

#include <streambuf>

namespace tavolozza {

// Writes each entry of `in` (a run of bytes other than tab, LF, VT, FF, CR
// and space) to `out` as a line of its own, and flushes `out` after every
// line, before reading on. Never throws: a read that fails, or memory running
// out, ends the listing as the end of the input would, dropping the entry it
// was collecting; a failed write loses its line and the listing goes on.
void list(std::streambuf& in, std::streambuf& out) noexcept;

// Lists the file `name`, opened for reading in text mode, on `out`.
// A file that cannot be opened lists like an empty one.
void list_file(const char* name, std::streambuf& out) noexcept;

}  // namespace tavolozza

#pragma once

// How much the listing asks of each read, and where it puts it: the
// listing's own tuning (palette.cpp), which its tests and the fuzz target
// take from here rather than repeat, so that tuning it changes this file
// alone.

#include <cstddef>

namespace tavolozza::read_policy {

// The first read asks for a little, so a small input costs little; once a
// read brings more than half of what it asked for, each asks for
// `full_read`, as does every read once the output has failed. (Not all of
// it: on Windows text mode hands back one byte for each CR LF.)
inline constexpr std::size_t first_read = std::size_t{64} << 10;
inline constexpr std::size_t full_read = std::size_t{1} << 20;
// After a failed write the listing falls back to a first read's room, which
// its block has had since the first read.
static_assert(first_read <= full_read);

// The kernel copies a file's bytes from the page cache fastest into a
// destination with the same offset within a page as their position in the
// file: on some x86-64 hosts a read that lands 1 to 31 bytes out of step
// copies several times slower (bench/run measures the host it runs on).
// malloc's large blocks start 16 bytes into a page, so every read is placed
// in step with the input's position within a page of this size.
inline constexpr std::size_t page = 4096;

}  // namespace tavolozza::read_policy

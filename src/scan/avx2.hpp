#pragma once

// 32 and 128 bytes at a time with AVX2, for x86-64 processors that have it:
// compiled for AVX2 function by function, so nothing else in the program
// is, and called only where choose.cpp found it.

namespace tavolozza::scan::avx2 {

const char* find_separator(const char* p, const char* end) noexcept;
const char* skip_separators(const char* p, const char* end) noexcept;

}  // namespace tavolozza::scan::avx2

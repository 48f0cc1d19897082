#pragma once

// A byte at a time against the C locale's white space, fixed here so that no
// locale can change it. Every target has this one.

#include <array>
#include <string_view>

namespace tavolozza::scan::portable {

inline constexpr std::array<bool, 256> separators = [] {
    std::array<bool, 256> table{};
    for (const char c : std::string_view("\t\n\v\f\r ")) {
        table[static_cast<unsigned char>(c)] = true;
    }
    return table;
}();

constexpr bool is_separator(char c) noexcept
{
    return separators[static_cast<unsigned char>(c)];
}

inline const char* find_separator(const char* p, const char* end) noexcept
{
    while (p != end && !is_separator(*p)) {
        ++p;
    }
    return p;
}

inline const char* skip_separators(const char* p, const char* end) noexcept
{
    while (p != end && is_separator(*p)) {
        ++p;
    }
    return p;
}

}  // namespace tavolozza::scan::portable

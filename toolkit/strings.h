// String and number routines shared by every program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace toolkit {

// Spaces appended until s has n characters (nothing when it is already as long or longer).
void PadTo(std::string& s, std::size_t n);
// Decimal text of value right-aligned in width characters; a wider number takes more room.
std::string NumText(std::int64_t value, int width = 1);
// Two upper-case hexadecimal digits.
std::string HexByte(std::uint8_t b);
// s without the leading and trailing characters in set; an empty set means the space alone.
std::string TrimSet(std::string_view s, std::string_view set = {});
// "a".."z" to "A".."Z"; every other byte unchanged.
std::string UpperCase(std::string_view s);
// The first n characters of s (all of s when it is shorter): a value kept in a string of that
// maximum length.
inline std::string_view CutTo(std::string_view s, std::size_t n) {
    return s.substr(0, n);
}

} // namespace toolkit

// Fixed-length, blank-padded text fields and the small operations on them that every part uses.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace support {

// s cut to n characters or padded with blanks to n.
std::string pad(std::string_view s, std::size_t n);
// s without its trailing blanks.
std::string_view trim_right(std::string_view s);
// ASCII a..z to A..Z over the whole text; every other character stays.
std::string upper(std::string_view s);
std::string lower(std::string_view s);
// True when s holds only blanks (or is empty).
bool blank(std::string_view s);

}  // namespace support

/*
 * ASCII-only text helpers that keep no state; trim_right returns a view into its argument, so that
 * text must outlive the result.
 */
#include "support/text.h"

namespace support {

std::string pad(std::string_view s, std::size_t n) {
  std::string r(s.substr(0, n));
  // Only a text shorter than n grows here: pad("RS", 4) gives RS and two blanks.
  r.resize(n, ' ');
  return r;
}

std::string_view trim_right(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

std::string upper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace support

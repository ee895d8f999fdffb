// The keyword file and the lookups in the keyword string. A key counts only at the start of
// the string or after a blank.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zol {

// Reads the keyword file into keywrd and prints it; may end the run.
void read_keywords(const std::string& path);

bool findk(std::string_view key);
bool findi(std::string_view key, std::int32_t& value);
bool findr(std::string_view key, double& value);
// Stores at most values.size() entries; count is the number of list entries found.
bool findmr(std::string_view key, std::int32_t& count, std::span<double> values);
// field keeps its own length.
bool findc(std::string_view key, std::string& field);
// The same lookup, giving the whole text value (up to the first blank, however long): for a
// file name, which is opened as written.
bool find_text(std::string_view key, std::string& value);

// Position (1-based) of the last non-blank character, 1 for an all-blank text.
int longx(std::string_view s);
// True for a line whose first character is '#' or that is all blank.
bool empty(std::string_view line);

}  // namespace zol

// Reads the tables of the user documentation, so that tests can hold them against the
// programs' own tables.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace doc_test {

// One table row: its cells without the surrounding blanks.
using Row = std::vector<std::string>;

inline std::string strip(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The body rows of the table that follows the line "<!-- <marker>" in docs/<file>; empty when
// the file or the marker is missing.
inline std::vector<Row> table(const std::string& file, const std::string& marker) {
  std::ifstream in(std::string(DOCS_DIR) + "/" + file);
  std::string line;
  while (std::getline(in, line) && line.rfind("<!-- " + marker, 0) != 0) {
  }
  std::vector<Row> rows;
  int header = 2;  // the column titles and the |---| line
  while (std::getline(in, line) && !line.empty() && line[0] == '|') {
    if (header > 0) {
      --header;
      continue;
    }
    Row row;
    std::stringstream cells(line.substr(1));
    std::string cell;
    while (std::getline(cells, cell, '|')) row.push_back(strip(cell));
    rows.push_back(row);
  }
  return rows;
}

// The keys of a cell such as "`H2O`, `WATER`"; `""` stands for the empty name.
inline std::vector<std::string> keys(const std::string& cell) {
  std::vector<std::string> out;
  for (std::size_t b = cell.find('`'); b != std::string::npos; b = cell.find('`', b + 1)) {
    const std::size_t e = cell.find('`', b + 1);
    if (e == std::string::npos) break;
    const std::string k = cell.substr(b + 1, e - b - 1);
    out.push_back(k == "\"\"" ? "" : k);
    b = e;
  }
  return out;
}

}  // namespace doc_test

// Test solutes for the surface benchmarks: copies of the shipped molecules placed on a grid.
#pragma once

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

struct Atom {
  int z;
  double x, y, zc;
};

inline std::vector<Atom> read_atoms(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  std::vector<Atom> atoms;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!inside) {
      inside = line.find("Atomic coordinates") != std::string::npos;
      continue;
    }
    double v[4];
    int n = 0;
    const char* p = line.data();
    const char* end = line.data() + line.size();
    while (n < 4) {
      while (p < end && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
      if (p >= end) break;
      const auto r = std::from_chars(p, end, v[n]);
      if (r.ec != std::errc()) break;
      p = r.ptr;
      ++n;
    }
    if (n < 4) break;
    atoms.push_back({static_cast<int>(v[0]), v[1], v[2], v[3]});
  }
  return atoms;
}

inline double radius(int z) {
  switch (z) {
    case 1:
      return 1.2;
    case 6:
      return 1.7;
    case 7:
      return 1.55;
    case 8:
      return 1.52;
    case 9:
      return 1.47;
    case 16:
      return 1.8;
    case 17:
      return 1.75;
    case 35:
      return 1.85;
    default:
      return 2.0;
  }
}

// Copies of the shipped molecules, in name order, on a cubic grid of the given spacing with row
// copies to a row, until at least the given number of atoms.
inline std::vector<Atom> solute(double spacing, std::size_t atoms, int row) {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(EXAMPLES_DIR))
    if (e.path().extension() == ".charges") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::vector<Atom> all;
  for (int m = 0; all.size() < atoms; ++m) {
    const auto mol = read_atoms(files[static_cast<std::size_t>(m) % files.size()]);
    const double ox = spacing * (m % row), oy = spacing * ((m / row) % row),
                 oz = spacing * (m / (row * row));
    for (const auto& a : mol) all.push_back({a.z, a.x + ox, a.y + oy, a.zc + oz});
  }
  return all;
}

}  // namespace bench

// Small helpers shared by the surface tests: sphere set-up, a build, atoms from a molecule file
// and standard output capture.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/format.h"
#include "surface/steps.h"

namespace surftest {

struct Ball {
  double x, y, z, r;
  // A sphere is visible unless the test names another state.
  int state = surf::kVisible;
};

template <class C>
void load(const std::vector<Ball>& balls) {
  using real = typename C::real;
  auto& s = surf::csfe<C>;
  // The arrays are global and filled from index 1. Without this clearing, spheres left by an
  // earlier, longer load would stay in the table.
  for (auto* a : {&s.xe, &s.ye, &s.ze, &s.re}) a->fill(0);
  s.iuse.fill(0);
  s.iz.fill(0);
  int i = 0;
  for (const auto& b : balls) {
    ++i;
    s.xe[i] = static_cast<real>(b.x);
    s.ye[i] = static_cast<real>(b.y);
    s.ze[i] = static_cast<real>(b.z);
    s.re[i] = static_cast<real>(b.r);
    s.iuse[i] = static_cast<typename C::state>(b.state);
  }
}

template <class C>
void clear_pun() {
  auto& t = surf::pun<C>;
  for (auto* a : {&t.ito, &t.iso, &t.isa}) a->fill(0);
  for (auto* a : {&t.xp, &t.yp, &t.zp, &t.ap}) a->fill(0);
}

struct Result {
  std::int32_t np = 0;
  double area = 0, volume = 0;
};

// tes, divide, geocav and volare over the loaded spheres.
template <class C>
Result build(std::int32_t ns, std::int32_t ndiv, bool hidden = false) {
  Result r;
  // The order is fixed: divide splits the triangles set up by tes, geocav tests the leaves from
  // divide, and volare sums the np rows that geocav wrote.
  clear_pun<C>();
  surf::tes<C>(false);
  surf::divide<C>(ndiv, false);
  surf::geocav<C>(ns, r.np, ndiv, hidden, false);
  surf::volare<C>(r.np, false, hidden, r.area, r.volume);
  return r;
}

// Text that does not start with a number gives 0, since from_chars then leaves v alone.
inline double number(std::string_view s) {
  double v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

struct Atom {
  int z;
  // z_ is the third coordinate, as z is taken by the atomic number.
  double x, y, z_;
};

// The atoms of a molecule file: the lines after "Atomic coordinates" up to the blank line.
inline std::vector<Atom> read_atoms(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::vector<Atom> atoms;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!inside) {
      inside = line.find("Atomic coordinates") != std::string::npos;
      continue;
    }
    std::vector<std::string_view> w;
    std::string_view v(line);
    while (!v.empty()) {
      const auto b = v.find_first_not_of(" \t");
      if (b == std::string_view::npos) break;
      v.remove_prefix(b);
      // The last word has no blank after it: find_first_of gives npos, and min cuts that to the
      // rest of the line.
      const auto e = std::min(v.find_first_of(" \t"), v.size());
      w.push_back(v.substr(0, e));
      v.remove_prefix(e);
    }
    // A blank line has no words and so ends the list, as does a line of one to three words.
    if (w.size() < 4) break;
    atoms.push_back({static_cast<int>(number(w[0])), number(w[1]), number(w[2]), number(w[3])});
  }
  return atoms;
}

inline void start_capture() { testing::internal::CaptureStdout(); }
inline std::string end_capture() {
  // Text still held by TextOut has to be flushed before the capture closes, or it would be missing
  // from the result.
  support::TextOut::out().flush();
  return testing::internal::GetCapturedStdout();
}

}  // namespace surftest

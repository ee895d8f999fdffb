/*
 * Checks how keywords and charge type select the atomic radii, and how those radii become the
 * spheres of a solute's atoms. The tests write their settings into zol's global blocks, capture
 * what a step prints and then read the radius table or the sphere block. xatomrd fills the table
 * on its own; xcoord applies the radius keywords too and then gives each atom a radius and a
 * state. The blocks outlive a test, so the helpers rewrite the inputs they depend on before each
 * call.
 */
#include "surface/radii.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/errors.h"
#include "support/text.h"
#include "surface/surface_helpers.h"
#include "surface/tables.h"
#include "zol/globals.h"
#include "zol/keywords.h"

namespace {

using Z = surf::ZolConfig;

void set_keywords(const std::string& k, const std::string& qtype = "CM5") {
  zol::keywrd = support::pad(k, 800);
  zol::solvent.qtype = support::pad(qtype, 20);
}

// xatomrd with the given keywords; returns what it printed.
std::string radii_for(const std::string& k, const std::string& qtype = "CM5") {
  set_keywords(k, qtype);
  surftest::start_capture();
  surf::xatomrd();
  return surftest::end_capture();
}

// Expected values written through this carry single-precision rounding: 1.82f widened to double is
// not 1.82, and the comparisons are exact.
double f(float x) { return static_cast<double>(x); }

TEST(Radii, SetsScalesAndReplacements) {
  // A replacement is not scaled: R6=1.9 stays 1.9 under VDW_SCALE=1.2. With MCM5 atom 1 ends at
  // 0.92 although R1=1.0 was printed. Messages follow the atomic number, not the keyword order,
  // and -1.520 overflows its field into stars while the value is kept.
  const struct Case {
    const char* keys;
    const char* qtype;
    const char* printed;
    std::vector<std::pair<int, double>> expect;
  } cases[] = {
      {"", "CM5", "", {{1, 1.2}, {2, 1.2}, {3, f(1.82f)}, {6, 1.7}, {34, 0.0}, {86, f(2.2f)}}},
      {"R34=1.9", "CM5", " R of 34 is replaced by 1.900\n", {{34, 1.9}}},
      {"VDW_SCALE=1.2 R6=1.9",
       "CM5",
       " The radii scaled by 1.200\n R of 6 is replaced by 1.900\n",
       {{1, 1.2 * 1.2}, {6, 1.9}, {3, f(1.82f) * 1.2}}},
      {"R1=1.0", "MCM5", " R of 1 is replaced by 1.000\n", {{1, 0.92}, {6, 1.58}, {3, f(1.82f)}}},
      {"RADII=RS",
       "CM5",
       "\n COSMO-RS radii for H,C,N,O,S and halogens\n",
       {{1, f(1.3f)}, {6, f(2.0f)}, {3, f(1.82f) * f(1.17f)}, {14, f(2.1f) * f(1.17f)}}},
      {"RADII=BONDI2", "CM5", "", {{1, f(1.1f)}, {6, f(1.7f)}}},
      {"RADII=UFF VDW_SCALE=2",
       "CM5",
       " The radii scaled by 2.000\n",
       {{6, 2 * f(1.9255f)}, {4, 2 * 1.87}, {2, 2 * f(0.6f)}}},
      {"R8=-1.52", "CM5", " R of 8 is replaced by *****\n", {{8, -1.52}}},
      {"R86=3 R9=1",
       "CM5",
       " R of 9 is replaced by 1.000\n R of 86 is replaced by 3.000\n",
       {{9, 1.0}, {86, 3.0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(radii_for(c.keys, c.qtype), c.printed);
    for (const auto& [z, r] : c.expect) EXPECT_EQ(surf::radii[z], r) << z;
  }
}

// The keyword file's lines are upper-cased, so a lower-case set name selects its set.
TEST(Radii, SetNameFromTheKeywordFile) {
  const std::string path = testing::TempDir() + "radii_rs_" + std::to_string(::getpid()) + ".kw";
  {
    // The inner scope closes the stream, so the text is on disk before it is read.
    std::ofstream f(path);
    f << " radii=rs\n";
  }
  set_keywords("");
  // This first capture only swallows the echo of the keywords, leaving the radius message alone
  // for the second.
  surftest::start_capture();
  zol::read_keywords(path);
  surftest::end_capture();
  surftest::start_capture();
  surf::xatomrd();
  EXPECT_EQ(surftest::end_capture(), "\n COSMO-RS radii for H,C,N,O,S and halogens\n");
  EXPECT_EQ(surf::radii[7], f(1.83f));
  std::remove(path.c_str());
}

// rd and ra go into table slots 87 and 88, from which a two-atom solute with an atomic number 0
// takes its radii.
struct Solute {
  std::vector<int> iz;
  double rd = 3.0, ra = 3.0;
};

// xcoord over atoms with the given atomic numbers.
bool spheres(const std::string& keys, const Solute& s) {
  set_keywords(keys);
  auto& c = surf::csfe<Z>;
  c.re.fill(0);
  c.iuse.fill(0);
  for (std::size_t i = 0; i < s.iz.size(); ++i) c.iz[i + 1] = s.iz[i];
  surf::radii[87] = s.rd;
  surf::radii[88] = s.ra;
  // Starts as true, so a false result must have been set by xcoord.
  bool hidden = true;
  surftest::start_capture();
  surf::xcoord(static_cast<std::int32_t>(s.iz.size()), hidden);
  surftest::end_capture();
  return hidden;
}

TEST(Radii, SphereStatesAndTheTwoSphereCase) {
  const auto& c = surf::csfe<Z>;
  // Element 34 has radius 0 unless a keyword supplies one, so its atom takes no part.
  EXPECT_FALSE(spheres("", {{34, 6}}));
  EXPECT_EQ(c.re[1], 0);
  EXPECT_EQ(c.iuse[1], surf::kZeroRadius);
  EXPECT_EQ(c.re[2], 1.7);
  EXPECT_EQ(c.iuse[2], surf::kVisible);

  // A negative radius marks the atom as hidden, and its magnitude becomes the sphere's radius.
  EXPECT_TRUE(spheres("R8=-1.52", {{8, 6, 8}}));
  EXPECT_EQ(c.re[1], 1.52);
  EXPECT_EQ(c.iuse[1], surf::kHidden);
  EXPECT_EQ(c.iuse[2], surf::kVisible);
  EXPECT_EQ(c.iuse[3], surf::kHidden);

  EXPECT_FALSE(spheres("R6=0", {{6, 1}}));
  EXPECT_EQ(c.iuse[1], surf::kZeroRadius);
  EXPECT_EQ(c.iuse[2], surf::kVisible);

  // Radii within single-precision 1e-5 of zero take no part, whatever their sign.
  EXPECT_FALSE(spheres("R6=0.000009 R1=-0.000009", {{6, 1}}));
  EXPECT_EQ(c.iuse[1], surf::kZeroRadius);
  EXPECT_EQ(c.iuse[2], surf::kZeroRadius);
  EXPECT_EQ(c.re[2], 0);

  // With two atoms, a 0 in second place gives the first atom rd even if it is a 6, whereas a 0 in
  // first place leaves the second atom its own 1.7. With three atoms the 0 simply gets radius 0.
  const struct {
    Solute s;
    double r1, r2, r3;
  } cases[] = {
      {{{0, 0}, 2.5, 1.5}, 2.5, 1.5, 0},
      {{{0, 6}, 2.5, 1.5}, 2.5, 1.7, 0},
      {{{6, 0}, 2.5, 1.5}, 2.5, 1.5, 0},
      {{{6, 0, 1}, 2.5, 1.5}, 1.7, 0, 1.2},
  };
  for (const auto& k : cases) {
    spheres("", k.s);
    EXPECT_EQ(c.re[1], k.r1);
    EXPECT_EQ(c.re[2], k.r2);
    EXPECT_EQ(c.re[3], k.r3);
  }
  EXPECT_EQ(c.iuse[2], surf::kZeroRadius);
}

TEST(Radii, IllAtomicNumbersEndTheRun) {
  // 87 is rejected as an atomic number although its table slot is in use.
  for (int bad : {87, 99, -1}) {
    set_keywords("R1=1.0");
    auto& c = surf::csfe<Z>;
    c.re.fill(0);
    c.iz[1] = 1;
    c.iz[2] = 6;
    c.iz[3] = bad;
    c.iz[4] = 8;
    bool hidden = false;
    surftest::start_capture();
    EXPECT_THROW(surf::xcoord(4, hidden), support::Stop);
    EXPECT_EQ(surftest::end_capture(), " R of 1 is replaced by 1.000\n Atom 3 has ill NI\n");
    // Atoms are handled in order: the second already has its radius when the third stops the run,
    // and the fourth is still untouched.
    EXPECT_EQ(c.re[2], 1.7);
    EXPECT_EQ(c.re[4], 0);
  }
}

}  // namespace

/*
 * Checks the printed sphere census, the radius histogram and the sphere file, character for
 * character. A test fills the shared sphere table through load, runs the reporting routine between
 * start_capture and end_capture, and compares the captured text. The file tests also fill the
 * shared tesserae table, because the areas in the file are summed from it, and read the written
 * file back from a temporary directory. The tables are global, so a test has to load its own
 * spheres before it reports.
 */
#include "surface/reports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/errors.h"
#include "support/text.h"
#include "surface/tables.h"
#include "surface_helpers.h"

namespace {

using surftest::load;
using Z = surf::ZolConfig;

std::string census(std::int32_t natom, std::int32_t ns, const std::string& kind, bool prt) {
  surftest::start_capture();
  surf::pcount(natom, ns, kind, prt);
  return surftest::end_capture();
}

TEST(Reports, CensusAndHistogram) {
  // Spheres 1 to 4 are the atoms and 5 and 6 the added ones, as set by natom 4 and ns 6 in the
  // calls below.
  load<Z>({{0, 0, 0, 1.0},
           {0, 0, 0, 1.5},
           {0, 0, 0, 1.5, surf::kZeroArea},
           {0, 0, 0, 0, surf::kZeroRadius},
           {0, 0, 0, 1.2},
           {0, 0, 0, 1.3, surf::kEngulfed}});
  // The bin width is 0.1 in single precision, slightly above 0.1, so radius 1.0 is below 10 widths
  // (1.0000000149) and counts in the row 0.9 to 1.0. Rows run from the first filled bin to the
  // last, with the empty ones between them; the engulfed sphere of radius 1.3 is in neither
  // column.
  const std::string rows =
      "\n ==> Start subroutine STAT\n"
      " RADII .GE. and .LT.    TYPE 4    TYPE 6\n"
      "   0.90000   1.00000         0         1\n"
      "   1.00000   1.10000         0         0\n"
      "   1.10000   1.20000         0         1\n"
      "   1.20000   1.30000         0         0\n"
      "   1.30000   1.40000         0         0\n"
      "   1.40000   1.50000         1         1\n";
  const std::string atoms =
      "\n ===> Start Subroutine Pcount \n"
      " MORE INFORMATION ABOUT INITIAL SET OF COORDINATES\n"
      " Number of coordinates with IUSE  1=      1\n"
      " Number of coordinates with IUSE  4=      1\n"
      " Number of coordinates with IUSE  6=      2\n";
  EXPECT_EQ(census(4, 6, "ESURF", true), atoms +
                                             " MORE INFORMATION ABOUT NEW SET OF COORDINATES\n"
                                             " Number of coordinates with IUSE  2=      1\n"
                                             " Number of coordinates with IUSE  6=      1\n" +
                                             rows);
  // Other kinds never print the added-sphere block; no added sphere, no block either.
  EXPECT_EQ(census(4, 6, "WSURF", true), atoms + rows);
  const std::string only_atoms = census(4, 4, "ESURF", true);
  EXPECT_EQ(only_atoms.find("NEW SET"), std::string::npos);
  EXPECT_EQ(census(4, 6, "ESURF", false), "");
}

TEST(Reports, HistogramEdges) {
  const double w = static_cast<double>(0.1f);
  // 9.9 is in the last bin, 99 w and beyond in none; a state code outside 1..6 is not counted.
  load<Z>({{0, 0, 0, 9.9}, {0, 0, 0, 99 * w}, {0, 0, 0, 12.0}, {0, 0, 0, 0.05, 7}});
  surftest::start_capture();
  surf::stat(4);
  EXPECT_EQ(surftest::end_capture(),
            "\n ==> Start subroutine STAT\n"
            " RADII .GE. and .LT.    TYPE 4    TYPE 6\n"
            "   9.80000   9.90000         0         1\n");
  // Neither sphere reaches a column, the first because of its radius and the second because of its
  // state, so the headings stand alone.
  load<Z>({{0, 0, 0, 12.0}, {0, 0, 0, 1.0, surf::kHidden}});
  surftest::start_capture();
  surf::stat(2);
  EXPECT_EQ(surftest::end_capture(),
            "\n ==> Start subroutine STAT\n"
            " RADII .GE. and .LT.    TYPE 4    TYPE 6\n");
}

class SphereFile : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("sph" +
            std::to_string(static_cast<long>(::testing::UnitTest::GetInstance()->random_seed())) +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "gepol.sph").string();
    load<Z>({{1, 2, 3, 1.5}, {-1, 0, 0.5, 1.2}, {0.25, 0.5, 0.75, 0.6}});
    surftest::clear_pun<Z>();
    auto& t = surf::pun<Z>;
    // Areas are summed by the owner in isa: sphere 1 gets 1.25 + 0.5 = 1.75 and sphere 2 gets 2.5.
    // Owners 0 and 7 match no sphere here, so their 9s must not show up in the file.
    const int isa[] = {1, 2, 1, 0, 7};
    const double ap[] = {1.25, 2.5, 0.5, 9, 9};
    for (int k = 0; k < 5; ++k) {
      t.isa[k + 1] = isa[k];
      t.ap[k + 1] = ap[k];
    }
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string contents() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::filesystem::path dir_;
  std::string path_;
};

const char* const kAtoms =
    "   1.00000   2.00000   3.00000   1.50000   1.75000\n"
    "  -1.00000   0.00000   0.50000   1.20000   2.50000\n";

TEST_F(SphereFile, AllSpheres) {
  { std::ofstream(path_) << "old contents that must go\n\n\n\n\n\n"; }
  surftest::start_capture();
  surf::prisph(2, 3, 5, false, support::pad(path_, 80), true);
  EXPECT_EQ(surftest::end_capture(),
            "\n ===> Start Subroutine PRISPH \n"
            " Printing Information of Spheres in file:\n " +
                support::pad(path_, 80) + "\n");
  const std::string added =
      "   0.25000   0.50000   0.75000   0.60000       3 NEW       0 NEW   0 NEW    0.00000";
  // The line is 40 characters of position and radius, 12 and 12 for the first two numbers marked
  // NEW, 8 for the third and 11 for the area.
  EXPECT_EQ(added.size(), 83u);
  EXPECT_EQ(contents(), "       3\n" + std::string(kAtoms) + added + "\n");
}

TEST_F(SphereFile, ReduceListsOnlyAtoms) {
  surftest::start_capture();
  surf::prisph(2, 3, 5, true, support::pad(path_, 80), false);
  EXPECT_EQ(surftest::end_capture(),
            " Printing Information of Spheres in file:\n " + support::pad(path_, 80) + "\n");
  EXPECT_EQ(contents(), "       2\n" + std::string(kAtoms));
}

TEST_F(SphereFile, UncreatableFileIsARunError) {
  surftest::start_capture();
  EXPECT_THROW(surf::prisph(2, 3, 5, false, support::pad((dir_ / "no/such/x").string(), 80), false),
               support::RunError);
  // The capture has to be closed although the call threw, because gtest allows one stdout capture
  // at a time.
  surftest::end_capture();
}

}  // namespace

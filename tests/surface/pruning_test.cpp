#include <gtest/gtest.h>

#include <string>

#include "surface/solvent_excluded.h"
#include "surface/tables.h"
#include "surface_helpers.h"

namespace {

using surftest::load;
using Z = surf::ZolConfig;

const auto& S() { return surf::csfe<Z>; }

class Pruning : public testing::Test {
 protected:
  void SetUp() override {
    surf::tes<Z>(false);
    surf::divide<Z>(3, false);
  }
};

TEST_F(Pruning, Mzero5RemovesEngulfedAddedSpheresInOrder) {
  // Atom 1 engulfed, added spheres 3 (old) and 5 (new) engulfed; 4 and 6 survive.
  load<Z>({{0, 0, 0, 1.0, surf::kEngulfed},
           {50, 0, 0, 1.0},
           {20, 0, 0, 0.5, surf::kEngulfed},
           {30, 0, 0, 0.6},
           {40, 0, 0, 0.7, surf::kEngulfed},
           {60, 0, 0, 0.8}});
  std::int32_t ns = 6, nprev = 4;
  surftest::start_capture();
  surf::mzero5(2, ns, nprev, 3, true, Z::mc);
  EXPECT_EQ(surftest::end_capture(),
            "\n ==> Start subroutine MZERO5\n"
            " New spheres in last generation       =      2\n"
            " Final new spheres in last generation =      1\n"
            " Spheres discarded (engulfed)         =      2\n"
            " Spheres marked with zero area        =      0\n");
  EXPECT_EQ(ns, 4);
  EXPECT_EQ(nprev, 3);
  EXPECT_EQ(S().iuse[1], surf::kEngulfed);
  EXPECT_EQ(S().xe[3], 30);
  EXPECT_EQ(S().re[3], 0.6);
  EXPECT_EQ(S().xe[4], 60);
  EXPECT_EQ(S().re[4], 0.8);
  EXPECT_EQ(S().iuse[4], surf::kVisible);

  // Nothing engulfed: nprev stays.
  ns = 4;
  nprev = 3;
  surf::mzero5(2, ns, nprev, 3, false, Z::mc);
  EXPECT_EQ(ns, 4);
  EXPECT_EQ(nprev, 3);
}

TEST_F(Pruning, Mzero5MarksSpheresCoveredByTheUnionOfNeighbours) {
  // A new sphere at the centre of six spheres that together, not singly, cover it; the six
  // are examined because they touch it, and keep their area.
  load<Z>({{0.8, 0, 0, 1.5},
           {-0.8, 0, 0, 1.5},
           {0, 0.8, 0, 1.5},
           {0, -0.8, 0, 1.5},
           {0, 0, 0.8, 1.5},
           {0, 0, -0.8, 1.5},
           {0, 0, 0, 1.5},
           {0.8, 0, 0, 1.0}});
  std::int32_t ns = 8, nprev = 6;
  surf::mzero5(6, ns, nprev, 3, false, Z::mc);
  EXPECT_EQ(S().iuse[7], surf::kZeroArea);
  EXPECT_EQ(S().iuse[8], surf::kZeroArea);  // inside atom 1
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(S().iuse[k], surf::kVisible) << k;

  // An atom that only older spheres cover is not examined.
  load<Z>({{0, 0, 0, 1.0}, {0, 0, 0, 2.0}, {10, 0, 0, 1.0}});
  ns = 3;
  nprev = 2;
  surf::mzero5(1, ns, nprev, 3, false, Z::mc);
  EXPECT_EQ(S().iuse[1], surf::kVisible);
}

TEST_F(Pruning, Clean5KeepsTheLowerNumberedOfTwoNeededCovers) {
  load<Z>({{0, 0, 0, 1.0},
           {1.0, 0, 0, 0.5, surf::kZeroArea},
           {1.0, 0, 0, 0.45, surf::kZeroArea},
           {0, 0.95, 0, 0.02, surf::kZeroArea},
           {5, 0, 0, 0.3},
           {5, 0, 0, 0.2, surf::kZeroArea}});
  std::int32_t ns = 6;
  surftest::start_capture();
  surf::clean5(1, ns, 3, true, Z::mc);
  EXPECT_EQ(surftest::end_capture(),
            "\n ==> Start subroutine CLEAN5  \n"
            " Spheres discarded (not useful)       =      3\n");
  ASSERT_EQ(ns, 3);
  // Sphere 2 covers points of the atom; 3 covers only what 2 covers; 4 lies inside the atom and
  // covers none of its points; 5 is kept whatever covers it; 6 covers nobody's points.
  EXPECT_EQ(S().xe[2], 1.0);
  EXPECT_EQ(S().iuse[2], surf::kZeroArea);
  EXPECT_EQ(S().xe[3], 5.0);
  EXPECT_EQ(S().re[3], 0.3);
}

TEST_F(Pruning, Clean5AtomsStayWhateverTheirState) {
  load<Z>({{0, 0, 0, 1.0, surf::kZeroArea}, {0, 0, 0, 2.0}, {0, 0, 0, 1.5, surf::kZeroArea}});
  std::int32_t ns = 3;
  surf::clean5(2, ns, 3, false, Z::mc);
  EXPECT_EQ(ns, 2);
  EXPECT_EQ(S().iuse[1], surf::kZeroArea);
}

}  // namespace

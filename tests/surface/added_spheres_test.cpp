#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/errors.h"
#include "support/text.h"
#include "surface/solvent_excluded.h"
#include "surface/tables.h"
#include "surface_helpers.h"

namespace {

using surf::ZolConfig;
using surftest::Ball;
using surftest::load;
using Z = ZolConfig;

// tes has to run before divide, the order a full build follows too; callers pass the same level on
// to bulk and crea.
void leaves(int ndiv) {
  surf::tes<Z>(false);
  surf::divide<Z>(ndiv, false);
}

// Returns a reference, so a read after a call sees the table as that call left it.
const auto& S() { return surf::csfe<Z>; }

// Six spheres of radius 1.5 at +-0.8 on the axes: a bulk sphere at the origin is out of the
// probe's reach, and their union covers it wholly.
std::vector<Ball> octahedron(double cx = 0) {
  // A centred ball of radius 1.5 is covered only jointly: one sphere would need 0.8 + 1.5 <= 1.5,
  // yet even its diagonal point (0.866, 0.866, 0.866) lies 1.23 from the nearest centres.
  return {{cx + 0.8, 0, 0, 1.5}, {cx - 0.8, 0, 0, 1.5}, {cx, 0.8, 0, 1.5},
          {cx, -0.8, 0, 1.5},    {cx, 0, 0.8, 1.5},     {cx, 0, -0.8, 1.5}};
}

// Turns the switch back on in the destructor, so a failed ASSERT or an exception cannot leave
// later tests with it off.
struct QuickSearches {
  explicit QuickSearches(bool on) { surf::quick_searches = on; }
  ~QuickSearches() { surf::quick_searches = true; }
};

TEST(AddedSpheres, OneAtomMakesOneEmptyGeneration) {
  leaves(3);
  load<Z>({{0.5, -1, 2, 1.7}});
  std::int32_t ns = 1;
  surftest::start_capture();
  // The first argument is the number of atoms, and rows above it count as added spheres. bulk
  // takes the subdivision level third and crea takes it last; 0.8 is the overlap factor and 1.4
  // the probe radius.
  surf::bulk(1, ns, 3, 0.8, 1.4, true);
  surf::crea(1, ns, 0.5, 0.8, 1.4, true, 3);
  EXPECT_EQ(surftest::end_capture(),
            "\n ===> Start Subroutine BULK \n"
            " Number of generations       =         1\n"
            "\n ===> Start Subroutine CREA \n"
            " Number of generations     =         1\n");
  EXPECT_EQ(ns, 1);
  EXPECT_EQ(S().re[1], 1.7);
  EXPECT_EQ(S().iuse[1], surf::kVisible);

  surftest::start_capture();
  surf::bulk(1, ns, 3, 0.8, 1.4, false);
  EXPECT_EQ(surftest::end_capture(), "");
}

// The first generation's count, whatever later generations do.
std::string first_generation(double d, double rmin) {
  load<Z>({{0, 0, 0, 1.5}, {d, 0, 0, 1.5}});
  std::int32_t ns = 2;
  surftest::start_capture();
  // Such a low rmin can let later generations run until the table is full. The Stop is swallowed
  // because the first generation's text is already captured by then.
  try {
    surf::crea(2, ns, rmin, 0.8, 1.0, true, 3);
  } catch (const support::Stop&) {
  }
  const std::string out = surftest::end_capture();
  // The output of a run that creates nothing has 69 characters, so the cut at 120 leaves it whole
  // and it can be compared in full.
  return out.substr(0, std::min(out.size(), std::size_t{120}));
}

TEST(AddedSpheres, PairsOnlyCloserThanBothRadiiAndTwoProbes) {
  leaves(3);
  // R1 + R2 + 2 r = 5 exactly; with t = 0.5 a pair at d near 5 passes the rule (V near 1).
  const double rmin = std::sqrt(0.5) - 1.0;
  const std::string none =
      "\n ===> Start Subroutine CREA \n Number of generations     =         1\n";
  // The distance test is strict: at exactly 5 the pair is already refused, while 4.999 gives one
  // sphere. The 107 characters compared there end just after the count of new spheres.
  EXPECT_EQ(first_generation(5.0, rmin), none);
  EXPECT_EQ(first_generation(5.5, rmin), none);
  EXPECT_EQ(first_generation(4.999, rmin).substr(0, 107),
            "\n ===> Start Subroutine CREA \n"
            "\n ==> Start subroutine MZERO5\n"
            " New spheres in last generation       =      1\n");
}

TEST(AddedSpheres, CreaBridgesSeparateSpheresAtTheMidpoint) {
  leaves(3);
  // d = 4, radii 1.5, probe 1: the probe resting on both sits 2 above the midpoint, which lies
  // 2.5 from its centre: the bridge has radius 0.5 and touches both spheres.
  load<Z>({{0, 0, 0, 1.5}, {4, 0, 0, 1.5}, {2, 0, 0, 0.49, surf::kZeroArea}});
  // RMIN plus the probe is -1 + 1 = 0, so the threshold t is 0 and the pair takes the midpoint
  // placement. The obstacle has the same centre, which leaves the radii to decide: 0.5 exceeds
  // 0.49 by only 0.01.
  std::int32_t ns = 3;
  surf::crea(3, ns, -1.0, 0.8, 1.0, false, 3);
  EXPECT_EQ(ns, 3) << "engulfing an obstacle smaller by less than 0.02 is refused";

  load<Z>({{0, 0, 0, 1.5}, {4, 0, 0, 1.5}, {2, 0, 0, 0.5, surf::kZeroArea}});
  ns = 3;
  surf::crea(3, ns, -1.0, 0.8, 1.0, false, 3);
  EXPECT_EQ(ns, 3) << "a candidate inside an obstacle of equal radius is refused";

  load<Z>({{0, 0, 0, 1.5}, {4, 0, 0, 1.5}, {2, 0, 0, 0.47, surf::kZeroArea}});
  ns = 3;
  surftest::start_capture();
  surf::crea(3, ns, -1.0, 0.8, 1.0, true, 3);
  const std::string out = surftest::end_capture();
  // Later generations may add more spheres, so only the first new row, 4, is pinned down.
  ASSERT_GE(ns, 4);
  EXPECT_EQ(S().iuse[3], surf::kEngulfed) << "an engulfed atom stays in the table";
  EXPECT_EQ(S().xe[4], 2.0);
  EXPECT_EQ(S().ye[4], 0.0);
  // The probe centre is 2.5 from each sphere centre and 2 along the axis, hence 1.5 off it; 1.5
  // less the probe radius 1 gives 0.5.
  EXPECT_EQ(S().re[4], 0.5);
  EXPECT_NE(out.find(" New spheres in last generation       =      1\n"
                     " Final new spheres in last generation =      1\n"
                     " Spheres discarded (engulfed)         =      0\n"),
            std::string::npos)
      << out;
}

TEST(AddedSpheres, CreaPutsTheSphereOnTheLowerNumberedSurface) {
  leaves(3);
  // d = 4.99, radii 1.5, probe 1, RMIN 0 (t = 1): Y = 0.025 <= t < V = 1.015.
  const double d = 4.99;
  load<Z>({{0, 0, 0, 1.5}, {d, 0, 0, 1.5}});
  std::int32_t ns = 2;
  surf::crea(2, ns, 0.0, 0.8, 1.0, false, 3);
  ASSERT_GE(ns, 3);
  // With equal radii x is just d * d, but the cancelling terms stay because they can change the
  // last bits and the radius is compared exactly.
  const double x = d * d + 2.5 * 2.5 - 2.5 * 2.5;
  const double v = 1.5 * 1.5 + 2.5 * 2.5 - (1.5 / d) * x;
  // h = 1.5 / 3.49 puts the centre at 1.5, on the surface of sphere 1. The radius is sqrt(1.015) -
  // 1, about 0.0075, just above the RMIN of 0.
  const double h = 1.5 / (d - 1.5);
  EXPECT_EQ(S().xe[3], (0 + h * d) / (1 + h));
  EXPECT_NEAR(S().xe[3], 1.5, 1e-15);
  EXPECT_EQ(S().re[3], std::sqrt(v) - 1.0);
  EXPECT_EQ(S().iuse[3], surf::kVisible);
}

TEST(AddedSpheres, BulkNeedsAtomsAroundTheCandidate) {
  leaves(3);
  load<Z>(octahedron());
  std::int32_t ns = 6;
  surftest::start_capture();
  surf::bulk(6, ns, 3, 0.8, 1.4, true);
  const std::string out = surftest::end_capture();
  ASSERT_EQ(ns, 7);
  EXPECT_EQ(S().xe[7], 0.0);
  EXPECT_EQ(S().ye[7], 0.0);
  EXPECT_EQ(S().re[7], 1.5);
  // Its surface lies wholly inside the six spheres, none of which contains it.
  EXPECT_EQ(S().iuse[7], surf::kZeroArea);
  // The second generation is the one that finds nothing more to create and ends the loop.
  EXPECT_NE(out.find(" Spheres marked with zero area        =      1\n"
                     " Number of generations       =         2\n"),
            std::string::npos)
      << out;

  // The same spheres as added ones: no atom for the probe test, so nothing is created.
  load<Z>(octahedron());
  ns = 6;
  surf::bulk(0, ns, 3, 0.8, 1.4, false);
  EXPECT_EQ(ns, 6);
}

// Spheres 2 and 3 are exactly 4 from sphere 1, so it stays hidden; 5 is 3.999 from sphere 4 and
// promotes it. Spheres 6 and 7 are only 3 apart, but neither is visible, so neither promotes the
// other.
TEST(AddedSpheres, ShellPromotesHiddenSpheresStrictlyNearVisibleOnes) {
  // Sum of radii and two probes is 4 exactly.
  load<Z>({{0, 0, 0, 1, surf::kHidden},
           {4, 0, 0, 1},
           {0, 4, 0, 1},
           {10, 0, 0, 1, surf::kHidden},
           {10, 3.999, 0, 1},
           {20, 0, 0, 1, surf::kHidden},
           {20, 3, 0, 1, surf::kHidden}});
  surftest::start_capture();
  surf::shell(7, true, 1.0);
  EXPECT_EQ(surftest::end_capture(), "\n ===> Start Subroutine SHELL \n");
  EXPECT_EQ(S().iuse[1], surf::kHidden);
  EXPECT_EQ(S().iuse[4], surf::kHiddenNear);
  EXPECT_EQ(S().iuse[6], surf::kHidden);
  EXPECT_EQ(S().iuse[7], surf::kHidden);
  EXPECT_EQ(S().iuse[5], surf::kVisible);
}

TEST(AddedSpheres, NegativeRadiusCandidateInsideAnObstacleIsRefused) {
  leaves(3);
  // Probe 0.55 and RMIN -0.3: the bridge of the pair has radius about -0.1 at x = 2, where a
  // zero-area sphere of radius 0.05 sits. The bridge lies inside it and is no larger: refused,
  // with or without the distance shortcut (which reads negative radius sums as no contact).
  for (const bool quick : {true, false}) {
    QuickSearches q(quick);
    load<Z>({{0, 0, 0, 1.5}, {4, 0, 0, 1.5}, {2, 0, 0, 0.05, surf::kZeroArea}});
    std::int32_t ns = 3;
    // The probe rests sqrt(2.05 * 2.05 - 4) = 0.45 off the axis, so the bridge radius is 0.45 -
    // 0.55 = -0.1. That is above RMIN, which leaves the obstacle as the reason for the refusal.
    surf::crea(3, ns, -0.3, 0.8, 0.55, false, 3);
    EXPECT_EQ(ns, 3) << quick;
  }
}

// 997 atoms of zero radius, then a bridged pair: the bridge is sphere 1000, the next
// generation's first candidate would be the 1001st.
TEST(AddedSpheres, CreaStopsAtTheThousandAndFirstSphere) {
  leaves(3);
  std::vector<Ball> balls;
  for (int k = 0; k < 997; ++k) balls.push_back({100.0 + k, 0, 0, 0, surf::kZeroRadius});
  balls.push_back({0, 0, 0, 1.5});
  balls.push_back({4, 0, 0, 1.5});
  load<Z>(balls);
  std::int32_t ns = 999;
  surftest::start_capture();
  // The message appears although printing is off, and ns stays at 1000 with that last row
  // complete.
  EXPECT_THROW(surf::crea(999, ns, -1.0, 0.8, 1.0, false, 3), support::Stop);
  EXPECT_EQ(surftest::end_capture(), " TOO MANY SPHERES CREATED  1001\n");
  EXPECT_EQ(ns, 1000);
  EXPECT_EQ(S().re[1000], 0.5);
  EXPECT_EQ(S().iuse[1000], surf::kVisible);
}

TEST(AddedSpheres, BulkStopsAtTheThousandAndFirstSphere) {
  leaves(3);
  std::vector<Ball> balls;
  for (int k = 0; k < 987; ++k) balls.push_back({100.0 + k, 0, 0, 0, surf::kZeroRadius});
  // 987 fillers and two groups of six make 999 atoms. The group at the origin yields sphere 1000
  // and the one at x = 30 would yield the next.
  for (const auto& b : octahedron()) balls.push_back(b);
  for (const auto& b : octahedron(30)) balls.push_back(b);
  load<Z>(balls);
  std::int32_t ns = 999;
  surftest::start_capture();
  EXPECT_THROW(surf::bulk(999, ns, 3, 0.8, 1.4, false), support::Stop);
  EXPECT_EQ(surftest::end_capture(), "TOO MANY SPHERES CREATED:  1001\n");
  EXPECT_EQ(ns, 1000);
  EXPECT_EQ(S().xe[1000], 0.0);
  EXPECT_EQ(S().re[1000], 1.5);
}

TEST(AddedSpheres, OfacOfOneOrMoreEndsTheRun) {
  leaves(3);
  // NaN must stop the run as well, so the check cannot be a plain ofac >= 1, which is false for
  // NaN. Both routines stop before printing their own header.
  for (const double ofac : {1.0, 2.5, std::nan("")}) {
    load<Z>({{0, 0, 0, 1.5}, {0.5, 0, 0, 1.0}});
    std::int32_t ns = 2;
    surftest::start_capture();
    EXPECT_THROW(surf::bulk(2, ns, 3, ofac, 1.4, true), support::Stop);
    EXPECT_THROW(surf::crea(2, ns, 0.5, ofac, 1.4, true, 3), support::Stop);
    const std::string line = " OFAC must be less than 1 for the solvent-excluding surface: stop\n";
    EXPECT_EQ(surftest::end_capture(), line + line);
    EXPECT_EQ(ns, 2);
  }
}

}  // namespace

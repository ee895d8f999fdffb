/*
 * Checks how spheres are cut into surface pieces (tesserae), with their centres, areas and owning
 * spheres, and the total area and volume, in two configurations. Typically a test loads spheres
 * into a shared table, calls build to run the stages in order, and reads the shared tesserae
 * table, whose rows count from 1. Expected values come from closed formulas, geometry built by
 * hand, a full scan over the spheres or a sampled surface. The tables are global, so a result that
 * is needed after the next build has to be copied first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/errors.h"
#include "surface/steps.h"
#include "surface_helpers.h"

namespace {

using surf::OrvuConfig;
using surf::ZolConfig;
using surftest::Ball;
using surftest::build;
using surftest::load;

// This is about 1.1e-7 above 4 pi in relative terms. Where real is not float the area tolerance is
// 1e-12, so the checks pass only if the code under test uses the same digits; a more exact value
// here would fail.
constexpr double kFourPi = 12.566372;

template <class C>
class Tessellation : public testing::Test {
 protected:
  // Relative tolerance for quantities summed over a surface in the configuration's precision.
  static double tol() { return std::is_same_v<typename C::real, float> ? 2e-6 : 1e-12; }
};
using Configs = testing::Types<ZolConfig, OrvuConfig>;
TYPED_TEST_SUITE(Tessellation, Configs);

TYPED_TEST(Tessellation, OneSphereGivesSixtyTesseraeAtEveryLevel) {
  using C = TypeParam;
  const double r = 1.7;
  for (int ndiv = 1; ndiv <= 5; ++ndiv) {
    SCOPED_TRACE(ndiv);
    load<C>({{0.75, -2.5, 3.25, r}});
    const auto res = build<C>(1, ndiv);
    ASSERT_EQ(res.np, 60);
    const auto& t = surf::pun<C>;
    // Leaves are merged back into their main triangle, so the count stays 60 at each level and
    // just the number of leaves per tessera grows. For r = 1.7 a share is 12.566372 * 2.89 / 60,
    // about 0.6053.
    const double share = kFourPi * r * r / 60;
    for (int k = 1; k <= 60; ++k) {
      EXPECT_EQ(t.ito[k], k);
      EXPECT_EQ(t.iso[k], 1);
      EXPECT_EQ(t.isa[k], 1);
      EXPECT_NEAR(t.ap[k], share, share * this->tol());
      // Every centre lies on the sphere.
      const double dx = t.xp[k] - 0.75, dy = t.yp[k] + 2.5, dz = t.zp[k] - 3.25;
      EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), r, 4 * r * this->tol());
    }
    EXPECT_NEAR(res.area, kFourPi * r * r, kFourPi * r * r * this->tol());
    EXPECT_NEAR(res.volume, kFourPi * r * r * r / 3, kFourPi * r * r * r * 10 * this->tol());
  }
}

TYPED_TEST(Tessellation, LeafCountsAndUnitLength) {
  using C = TypeParam;
  surf::tes<C>(false);
  auto& p = surf::poli<C>;
  // The leaf count is 60 * 4^(ndiv - 1), so level 3 gives 60 * 16 = 960. Levels below 1 give the
  // same 60 leaves as level 1.
  const struct {
    int ndiv, leaves;
  } cases[] = {{1, 60}, {3, 960}, {5, 15360}, {0, 60}, {-2, 60}, {2, 240}, {4, 3840}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ndiv);
    // Zeroing first turns the slot after the last leaf into a test of how far divide writes.
    // Without it, leaves from level 5 would still be there when level 0 is checked.
    p.xc1.fill(0);
    p.yc1.fill(0);
    p.zc1.fill(0);
    surf::divide<C>(c.ndiv, false);
    for (int k = 1; k <= c.leaves; ++k) {
      const double len = std::sqrt(double(p.xc1[k]) * p.xc1[k] + double(p.yc1[k]) * p.yc1[k] +
                                   double(p.zc1[k]) * p.zc1[k]);
      ASSERT_NEAR(len, 1.0, 3e-7) << k;
      // Stored rounded to single precision in both configurations.
      ASSERT_EQ(double(p.xc1[k]), double(static_cast<float>(p.xc1[k])));
    }
    if (c.leaves < surf::max_leaves) {
      EXPECT_EQ(p.xc1[c.leaves + 1], 0);
      EXPECT_EQ(p.zc1[c.leaves + 1], 0);
    }
  }
}

// Hand-built geometry, independent of the implementation's tables.
struct V {
  double x, y, z;
};
V unit(V a) {
  const double l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  return {a.x / l, a.y / l, a.z / l};
}
// The midpoint of the chord lies inside the sphere, so it is pushed out to unit length.
V mid(V a, V b) { return unit({(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}); }
// The sum needs no division by 3, as unit removes the scale.
V cen(V a, V b, V c) { return unit({a.x + b.x + c.x, a.y + b.y + c.y, a.z + b.z + c.z}); }
V ring(double theta, double phi) {
  return {std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
}

// The tabulated vertices are those of the math library on this platform, from the polar angles
// and the running azimuths; all 32 are unit vectors.
TEST(TessellationZol, VerticesMatchTheirAngles) {
  const double thev[6] = {0.6523581397843682, 1.1071487177940904, 1.3820857960113344,
                          1.7595068575784587, 2.0344439357957027, 2.489234513805425};
  const double fiv[6] = {0.6283185307179586, 0, 0.6283185307179586, 0, 0.6283185307179586, 0};
  double v[3];
  surf::vertex(1, v);
  EXPECT_EQ(v[2], 1.0);
  surf::vertex(32, v);
  EXPECT_EQ(v[2], -1.0);
  for (int ring = 0; ring < 6; ++ring) {
    double fi = fiv[ring];
    for (int pos = 0; pos < 5; ++pos) {
      // Vertices 1 and 32 are the poles, so ring 0 holds 2 to 6 and ring 5 holds 27 to 31.
      const int k = 2 + 5 * ring + pos;
      surf::vertex(k, v);
      EXPECT_EQ(v[0], std::sin(thev[ring]) * std::cos(fi)) << k;
      EXPECT_EQ(v[1], std::sin(thev[ring]) * std::sin(fi)) << k;
      EXPECT_EQ(v[2], std::cos(thev[ring])) << k;
      EXPECT_NEAR(v[0] * v[0] + v[1] * v[1] + v[2] * v[2], 1.0, 1e-15);
      // The azimuth is built up by repeated addition, since pos times the step could round
      // differently and break the exact comparisons above.
      fi = fi + 1.2566370614359172;
    }
  }
}

TYPED_TEST(Tessellation, LeavesFollowTheDepthFirstOrder) {
  using C = TypeParam;
  const double pi = 3.14159265358979323846;
  const double t1 = 0.6523581397843682, t2 = std::atan(2.0);
  const V v1{0, 0, 1};
  // Vertices 2 to 6 start at pi / 5 and are 2 pi / 5 apart, so vertex 6 is at pi / 5 + 8 pi / 5 =
  // 9 pi / 5.
  const V v2 = ring(t1, pi / 5), v3 = ring(t1, 3 * pi / 5), v6 = ring(t1, 9 * pi / 5);
  const V v7 = ring(t2, 0);
  surf::tes<C>(false);
  const auto& p = surf::poli<C>;
  // The leaves are rounded to single precision in both configurations, hence one tolerance of 3e-7
  // for both.
  const auto check = [&](int k, V e) {
    EXPECT_NEAR(p.xc1[k], e.x, 3e-7) << k;
    EXPECT_NEAR(p.yc1[k], e.y, 3e-7) << k;
    EXPECT_NEAR(p.zc1[k], e.z, 3e-7) << k;
  };
  // Level 1: main triangles 1 = (1, 6, 2), 2 = (1, 2, 3), 6 = (7, 2, 6).
  surf::divide<C>(1, false);
  check(1, cen(v1, v6, v2));
  check(2, cen(v1, v2, v3));
  check(6, cen(v7, v2, v6));
  // Level 2: triangle 1's sub-triangles (1,5,4), (5,2,6), (4,6,3), (6,4,5) of points
  // 1 = v1, 2 = v6, 3 = v2, 4 = mid(1,3), 5 = mid(1,2), 6 = mid(2,3).
  surf::divide<C>(2, false);
  const V p4 = mid(v1, v2), p5 = mid(v1, v6), p6 = mid(v6, v2);
  check(1, cen(v1, p5, p4));
  check(2, cen(p5, v6, p6));
  check(3, cen(p4, p6, v2));
  check(4, cen(p6, p4, p5));
  check(5, cen(v1, mid(v1, v2), mid(v1, v3)));  // first leaf of triangle 2
  // Level 3: leaf 6 is the second sub-triangle of triangle 1's second sub-triangle
  // (5, 2, 6): points 1 = p5, 2 = v6, 3 = p6, and its sub-triangle (5, 2, 6).
  surf::divide<C>(3, false);
  check(6, cen(mid(p5, v6), v6, mid(v6, p6)));
  // Levels 4 and 5: leaf 1 keeps taking sub-triangle (1, 5, 4) of triangle 1; deeper levels
  // stop at 5.
  for (const int ndiv : {4, 5, 7}) {
    V a = v1, b = v6, c = v2;
    // Level n takes n - 1 splits. The cap stops at 4 splits, so level 7 must give the same leaf as
    // level 5.
    for (int l = 1; l < std::min(ndiv, 5); ++l) {
      const V b2 = mid(a, b), c2 = mid(a, c);
      b = b2;
      c = c2;
    }
    surf::divide<C>(ndiv, false);
    check(1, cen(a, b, c));
  }
}

TYPED_TEST(Tessellation, TwoDistantSpheresComeInIndexOrder) {
  using C = TypeParam;
  // The centres are about 4.03 apart and the radii add up to 3.5, so nothing is covered and each
  // sphere keeps its 60 tesserae.
  load<C>({{0, 0, 0, 1.5}, {4.0, 0.5, 0, 2.0}});
  const auto res = build<C>(2, 3);
  ASSERT_EQ(res.np, 120);
  const auto& t = surf::pun<C>;
  for (int k = 1; k <= 120; ++k) {
    EXPECT_EQ(t.iso[k], k <= 60 ? 1 : 2);
    EXPECT_EQ(t.ito[k], (k - 1) % 60 + 1);
  }
  const double a = kFourPi * (1.5 * 1.5 + 2.0 * 2.0);
  EXPECT_NEAR(res.area, a, a * this->tol());
}

TYPED_TEST(Tessellation, EnclosedHiddenAndZeroLevelSpheresCarryNothing) {
  using C = TypeParam;
  // A sphere inside another.
  load<C>({{0, 0, 0, 2.0}, {0.3, 0, 0, 1.0}});
  // The small sphere reaches no further than 0.3 + 1.0 = 1.3 from the origin, well inside the
  // radius of 2, so it loses all its leaves and covers none.
  auto res = build<C>(2, 3);
  EXPECT_EQ(res.np, 60);
  for (int k = 1; k <= res.np; ++k) EXPECT_EQ(surf::pun<C>.iso[k], 1);

  // A hidden sphere covers its neighbour but carries nothing; the volume is then 0.
  load<C>({{0, 0, 0, 1.5, surf::kHidden}, {2.0, 0, 0, 1.5}});
  res = build<C>(2, 3, true);
  ASSERT_GT(res.np, 0);
  EXPECT_LT(res.np, 60);
  double area = 0;
  for (int k = 1; k <= res.np; ++k) {
    EXPECT_EQ(surf::pun<C>.iso[k], 2);
    area += surf::pun<C>.ap[k];
  }
  EXPECT_LT(res.area, kFourPi * 1.5 * 1.5);
  EXPECT_NEAR(res.area, area, area * 1e-6);
  EXPECT_EQ(res.volume, 0);

  // Zero-radius (1) and zero-area (4) states: only 4 occludes, neither carries tesserae.
  load<C>({{0, 0, 0, 1.5, surf::kZeroRadius}, {1.0, 0, 0, 1.5, surf::kZeroArea}});
  EXPECT_EQ(build<C>(2, 3).np, 0);

  // NDIV 0: no leaf per main triangle, so nothing at all.
  load<C>({{0, 0, 0, 1.5}});
  // LeafCountsAndUnitLength shows that divide still writes 60 leaves for level 0, so the empty
  // result arises in geocav.
  res = build<C>(1, 0);
  EXPECT_EQ(res.np, 0);
  EXPECT_EQ(res.area, 0);
  EXPECT_EQ(res.volume, 0);
}

TYPED_TEST(Tessellation, AccessibleSurfaceOfOneAtom) {
  using C = TypeParam;
  load<C>({{1, 2, 3, 1.52}, {9, 9, 9, 0.0, surf::kZeroRadius}});
  // SUMA grows the radius from 1.52 to 2.92, and REST takes the 1.4 off again, within rounding. An
  // unknown keyword such as SUMX ends the run.
  surf::sum<C>(2, 1.4, "SUMA", false);
  EXPECT_EQ(surf::csfe<C>.re[2], 0);  // zero-radius spheres stay out
  const auto res = build<C>(2, 3);
  const double a = kFourPi * (1.52 + 1.4) * (1.52 + 1.4);
  EXPECT_EQ(res.np, 60);
  EXPECT_NEAR(res.area, a, a * this->tol());
  surf::sum<C>(2, 1.4, "REST", false);
  EXPECT_NEAR(surf::csfe<C>.re[1], 1.52, 1e-6);
  EXPECT_THROW(surf::sum<C>(2, 1.4, "SUMX", false), support::Stop);
}

// The window search over neighbours must give exactly what a scan of every sphere gives.
TYPED_TEST(Tessellation, NeighbourSearchMatchesAFullScan) {
  using C = TypeParam;
  using real = typename C::real;
  std::vector<Ball> balls;
  unsigned seed = 12345;
  const auto rnd = [&] {
    seed = seed * 1103515245u + 12345u;
    return double((seed >> 8) & 0xffff) / 65535.0;
  };
  // Half of the spheres are visible. States 3, 4 and 5 cover others but carry no tesserae, and
  // state 1 does neither.
  const int states[] = {6, 6, 6, 6, 3, 4, 5, 1};
  for (int i = 0; i < 80; ++i)
    balls.push_back(
        {37.5 + 12 * rnd(), -20 + 6 * rnd(), 6 * rnd(), 1.0 + 1.2 * rnd(), states[i % 8]});
  load<C>(balls);
  for (const int ndiv : {3, 5}) {
    SCOPED_TRACE(ndiv);
    const int per = ndiv == 3 ? 16 : 256;
    const auto res = build<C>(80, ndiv);

    const auto& s = surf::csfe<C>;
    const auto& p = surf::poli<C>;
    std::vector<std::pair<int, int>> expect;  // (sphere, main triangle) with uncovered leaves
    std::vector<int> counts;
    for (int i = 1; i <= 80; ++i) {
      if (s.iuse[i] != 6) continue;
      for (int d = 1; d <= 60; ++d) {
        int l = 0;
        for (int q = 1; q <= per; ++q) {
          // The leaves of one main triangle are stored together: with 16 each, triangle 2 starts
          // at leaf 17.
          const int leaf = (d - 1) * per + q;
          // The scan works in the configuration's own type and in a fixed order of operations,
          // since a leaf close to another sphere's surface could otherwise be judged differently
          // and change the counts.
          const real px = s.xe[i] + s.re[i] * p.xc1[leaf];
          const real py = s.ye[i] + s.re[i] * p.yc1[leaf];
          const real pz = s.ze[i] + s.re[i] * p.zc1[leaf];
          bool covered = false;
          for (int j = 1; j <= 80 && !covered; ++j) {
            if (j == i || s.iuse[j] < 3) continue;
            const real dx = px - s.xe[j], dy = py - s.ye[j], dz = pz - s.ze[j];
            // The comparison is strict, so a leaf exactly on another sphere counts as uncovered.
            covered = s.re[j] * s.re[j] > (dx * dx + dy * dy) + dz * dz;
          }
          l += covered ? 0 : 1;
        }
        // A main triangle without an uncovered leaf yields no row in the table.
        if (l > 0) {
          expect.emplace_back(i, d);
          counts.push_back(l);
        }
      }
    }
    ASSERT_EQ(res.np, static_cast<int>(expect.size()));
    const auto& t = surf::pun<C>;
    for (int k = 1; k <= res.np; ++k) {
      const int i = expect[k - 1].first;
      EXPECT_EQ(t.iso[k], i);
      EXPECT_EQ(t.ito[k], expect[k - 1].second);
      // The area of a tessera is its number of uncovered leaves times the area of one leaf. The
      // order of the products matters because the comparison below is exact.
      const real fac = (C::four_pi * s.re[i]) * s.re[i] / static_cast<real>(60 * per);
      EXPECT_EQ(t.ap[k], static_cast<real>(counts[k - 1]) * fac);
    }
  }
}

// A centre that is not a number overlaps nothing and leaves the others' tesserae as they are.
TYPED_TEST(Tessellation, CentreNotANumberOverlapsNothing) {
  using C = TypeParam;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  load<C>({{0, 0, 0, 1.5}, {2.0, 0.5, 0, 1.2}});
  const auto two = build<C>(2, 4);
  // A copy is needed because the next build overwrites the table. It includes index 0, so ap can
  // be read with the same one-based row numbers.
  const std::vector<double> ap(surf::pun<C>.ap.begin(), surf::pun<C>.ap.begin() + two.np + 1);
  load<C>({{0, 0, 0, 1.5}, {nan, 0, 0, 1.5}, {2.0, 0.5, 0, 1.2}});
  const auto three = build<C>(3, 4);
  // An ordered comparison with NaN is false, so no leaf of that sphere counts as covered and it
  // adds a full 60.
  ASSERT_EQ(three.np, two.np + 60);
  const auto& t = surf::pun<C>;
  // k runs over the three-sphere table and m over the saved areas; m stands still on the rows of
  // the sphere in between.
  for (int k = 1, m = 1; k <= three.np; ++k) {
    if (t.iso[k] == 2) continue;
    EXPECT_EQ(double(t.ap[k]), ap[static_cast<std::size_t>(m)]);
    ++m;
  }
}

TEST(TessellationZol, TooManyTesseraeEndTheRun) {
  std::vector<Ball> balls;
  // 201 separate spheres of 60 tesserae make 12060, just over the limit of 12000; 200 of them
  // would fill it exactly.
  for (int i = 0; i < 201; ++i) balls.push_back({10.0 * i, 0, 0, 1.0});
  load<ZolConfig>(balls);
  surf::tes<ZolConfig>(false);
  surf::divide<ZolConfig>(1, false);
  std::int32_t np = 0;
  surftest::start_capture();
  EXPECT_THROW(surf::geocav<ZolConfig>(201, np, 1, false, false), support::Stop);
  const std::string out = surftest::end_capture();
  EXPECT_EQ(out, " More than 12000 tesserae: stop\n");
}

TEST(TessellationZol, ProgressLines) {
  load<ZolConfig>({{0, 0, 0, 1.0}});
  std::int32_t np = 0;
  double a = 0, v = 0;
  surftest::start_capture();
  surf::tes<ZolConfig>(true);
  surf::divide<ZolConfig>(2, true);
  surf::sum<ZolConfig>(1, 0.0, "SUMA", true);
  surf::geocav<ZolConfig>(1, np, 2, false, true);
  surf::assign1<ZolConfig>(np, 1, false, true);
  surf::volare<ZolConfig>(np, true, false, a, v);
  EXPECT_EQ(surftest::end_capture(),
            "\n ===> Start Subroutine TES \n"
            "\n ===> Start Subroutine DIVIDE \n"
            "\n ==> Start subroutine SUM\n Adding the radius of the solvent\n"
            "\n ===> Start Subroutine GEOCAV \n"
            "\n ===> Start Subroutine ASSIGN1 \n"
            "\n ===> Start Subroutine VOLARE \n");
}

TEST(TessellationOrvu, VolarePrintsTheTotals) {
  load<OrvuConfig>({{0, 0, 0, 1.0}});
  surftest::start_capture();
  // build passes false for printing, yet the totals must still appear in this configuration.
  const auto res = build<OrvuConfig>(1, 3);
  EXPECT_EQ(surftest::end_capture(),
            "\n Total cavity area =        12.566\n"
            " Total cavity volume =       4.189\n"
            " Number of induced surface charges =     60\n\n\n");
  EXPECT_EQ(res.np, 60);
  // Zol returns the totals silently.
  load<ZolConfig>({{0, 0, 0, 1.0}});
  surftest::start_capture();
  build<ZolConfig>(1, 3);
  EXPECT_EQ(surftest::end_capture(), "");
}

// Tesserae of added spheres go to the nearest atom surface; with hidden spheres the table is
// compacted.
TEST(TessellationZol, Assign1NearestAtomAndCompaction) {
  using C = ZolConfig;
  load<C>({{0, 0, 0, 1.0},
           {3, 0, 0, 1.0, surf::kHidden},
           {0, 3, 0, 1.0, surf::kZeroArea},
           {9, 9, 9, 0.0, surf::kZeroRadius},
           {0, 0, 0, 0.5}});
  surftest::clear_pun<C>();
  auto& t = surf::pun<C>;
  // Nearness is the distance to an atom's centre less its radius. The point at 1.6 gives 0.6 for
  // atom 1 and 0.4 for atom 2; the one at 1.4 gives 0.4 and 0.6. The last point is about 9.0 from
  // atom 4 and 9.98 from the surface of atom 3, so it goes to atom 3 because atoms of zero radius
  // are left out.
  const double pts[4][3] = {{1.6, 0, 0}, {1.4, 0, 0}, {0, 2.0, 0}, {0, 9, 9.2}};
  for (int k = 1; k <= 4; ++k) {
    t.iso[k] = 5;
    t.isa[k] = 5;
    t.ito[k] = k;
    t.xp[k] = pts[k - 1][0];
    t.yp[k] = pts[k - 1][1];
    t.zp[k] = pts[k - 1][2];
    t.ap[k] = k;
  }
  t.iso[5] = t.isa[5] = 1;
  t.ito[5] = 5;
  std::int32_t np = 5;
  surf::assign1<C>(np, 4, false, false);
  ASSERT_EQ(np, 5);
  // 1.6 is 0.6 from atom 1 and 0.4 from atom 2; 1.4 is 0.4 from both: the lower index wins.
  EXPECT_EQ(t.isa[1], 2);
  EXPECT_EQ(t.isa[2], 1);
  EXPECT_EQ(t.isa[3], 3);
  EXPECT_EQ(t.isa[4], 3);  // the zero-radius atom is never chosen
  EXPECT_EQ(t.isa[5], 1);

  // np goes in and out: the first row is removed, the later ones move up together with their areas
  // and numbers, and np drops from 5 to 4.
  surf::assign1<C>(np, 4, true, false);
  ASSERT_EQ(np, 4);  // the tessera given to hidden atom 2 is dropped
  const int ito[] = {2, 3, 4, 5};
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(t.ito[k], ito[k - 1]);
  EXPECT_EQ(t.ap[1], 2);
  // Atom 3 was loaded as zero-area and is visible now that it has been given tesserae.
  EXPECT_EQ(surf::csfe<C>.iuse[3], surf::kVisible);
  EXPECT_EQ(surf::csfe<C>.iuse[2], surf::kHidden);
}

// Union-of-spheres area by sampling each sphere on a dense spiral lattice.
double sampled_area(const std::vector<Ball>& b, int n) {
  const double golden = 3.14159265358979323846 * (3 - std::sqrt(5.0));
  double area = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    int free = 0;
    for (int k = 0; k < n; ++k) {
      // z steps through the middles of n slabs of equal height, which cut equal areas from a
      // sphere, so each point stands for 4 pi r^2 / n. Turning by the golden angle spreads the
      // points around the axis.
      const double z = 1 - (2 * k + 1.0) / n, rho = std::sqrt(1 - z * z), phi = golden * k;
      const double x = b[i].x + b[i].r * rho * std::cos(phi);
      const double y = b[i].y + b[i].r * rho * std::sin(phi);
      const double zz = b[i].z + b[i].r * z;
      bool covered = false;
      for (std::size_t j = 0; j < b.size() && !covered; ++j) {
        const double dx = x - b[j].x, dy = y - b[j].y, dz = zz - b[j].z;
        covered = j != i && dx * dx + dy * dy + dz * dz < b[j].r * b[j].r;
      }
      free += covered ? 0 : 1;
    }
    area += 4 * 3.14159265358979323846 * b[i].r * b[i].r * free / n;
  }
  return area;
}

TYPED_TEST(Tessellation, MoleculeAreaConvergesToTheUnionOfSpheres) {
  using C = TypeParam;
  const auto atoms = surftest::read_atoms(std::string(EXAMPLES_DIR) + "/phenol.charges");
  ASSERT_EQ(atoms.size(), 13u);
  std::vector<Ball> balls;
  for (const auto& a : atoms) {
    // An element other than H, C or O gets 0 and fails the next check.
    const double r = a.z == 1 ? 1.2 : a.z == 6 ? 1.7 : a.z == 8 ? 1.52 : 0;
    ASSERT_GT(r, 0);
    balls.push_back({a.x, a.y, a.z_, r});
  }
  load<C>(balls);
  const auto a4 = build<C>(13, 4);
  load<C>(balls);
  const auto a5 = build<C>(13, 5);
  EXPECT_NEAR(a5.area, a4.area, 0.005 * a5.area);
  const double ref = sampled_area(balls, 40000);
  EXPECT_NEAR(a5.area, ref, 0.01 * ref);
  EXPECT_GT(a5.volume, 0);
}

}  // namespace

#include "surface/neighbours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "surface_helpers.h"

namespace {

using surftest::Ball;

template <class C>
class NeighbourSearch : public testing::Test {};
using Configs = testing::Types<surf::ZolConfig, surf::OrvuConfig>;
TYPED_TEST_SUITE(NeighbourSearch, Configs);

// The window over the x order must give exactly what a scan of every member gives, for radii of
// either sign, centres and radii that are not finite, and query balls outside the table.
TYPED_TEST(NeighbourSearch, MatchesAFullScan) {
  using C = TypeParam;
  using real = typename C::real;
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<Ball> balls;
  unsigned seed = 2024;
  const auto rnd = [&] {
    seed = seed * 1103515245u + 12345u;
    return double((seed >> 8) & 0xffff) / 65535.0;
  };
  for (int i = 0; i < 300; ++i)
    balls.push_back({-40 + 80 * rnd(), 8 * rnd(), 8 * rnd(), -1.0 + 3.5 * rnd(), 1 + i % 6});
  balls[10] = {nan, 1, 1, 1.5};
  balls[20] = {3, nan, 1, 1.5};
  balls[30] = {inf, 1, 1, 1.5};
  balls[40] = {-5, 1, 1, -2.5};
  balls[50] = {5, 1, 1, 40};
  surftest::load<C>(balls);
  const auto n = static_cast<std::int32_t>(balls.size());
  const auto& s = surf::csfe<C>;
  const auto member = [&](std::int32_t j) { return s.iuse[j] >= surf::kHidden; };
  const surf::Neighbours<C> around(n, member);

  const auto scan = [&](real x, real y, real z, real r, std::int32_t self) {
    std::vector<std::int32_t> out;
    for (std::int32_t j = 1; j <= n; ++j) {
      if (j == self || !member(j)) continue;
      const real dx = s.xe[j] - x, dy = s.ye[j] - y, dz = s.ze[j] - z;
      const real rr = r + s.re[j];
      if (rr * rr > (dx * dx + dy * dy) + dz * dz) out.push_back(j);
    }
    return out;
  };
  std::vector<std::int32_t> got;
  std::size_t found = 0;
  for (std::int32_t k = 1; k <= n; ++k) {
    SCOPED_TRACE(k);
    around.overlapping(s.xe[k], s.ye[k], s.ze[k], s.re[k], k, got);
    EXPECT_EQ(got, scan(s.xe[k], s.ye[k], s.ze[k], s.re[k], k));
    found += got.size();
  }
  EXPECT_GT(found, 300u);  // the table is dense enough for the comparison to mean something
  for (const Ball& q :
       std::vector<Ball>{{0, 4, 4, 3}, {0, 4, 4, -3}, {nan, 0, 0, 1}, {0, 0, 0, inf}}) {
    const auto x = static_cast<real>(q.x), y = static_cast<real>(q.y), z = static_cast<real>(q.z),
               r = static_cast<real>(q.r);
    around.overlapping(x, y, z, r, 0, got);
    EXPECT_EQ(got, scan(x, y, z, r, 0));
  }
}

}  // namespace

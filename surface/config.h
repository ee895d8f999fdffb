// The two configurations the surface generator is built in: double precision for zol, single
// precision with large capacities for orvu.
#pragma once

#include <cstdint>

namespace surf {

struct ZolConfig {
  using real = double;
  using state = std::int32_t;
  static constexpr int mc = 1000;   // spheres: atoms and added spheres together
  static constexpr int mp = 12000;  // tesserae
  static constexpr bool has_iz = true;
  static constexpr bool prints_totals = false;
  static constexpr real four_pi = 12.566372;
};

struct OrvuConfig {
  using real = float;
  using state = std::int16_t;
  static constexpr int mc = 100000;
  static constexpr int mp = 100000;
  static constexpr bool has_iz = false;
  static constexpr bool prints_totals = true;
  static constexpr real four_pi = 12.566372f;
};

// The deepest subdivision level: a deeper NDIV is refused by zol, and divides no further.
constexpr int max_ndiv = 5;

// Leaves of one of the 60 main triangles at level ndiv (none at 0 or below).
constexpr std::int32_t leaves_per_main(std::int32_t ndiv) {
  if (ndiv <= 0) return 0;
  std::int32_t c = 1;
  for (std::int32_t l = 1; l < (ndiv < max_ndiv ? ndiv : max_ndiv); ++l) c *= 4;
  return c;
}

// Leaves of the whole unit sphere at level ndiv.
constexpr std::int32_t leaf_count(std::int32_t ndiv) { return 60 * leaves_per_main(ndiv); }

constexpr int max_leaves = leaf_count(max_ndiv);
static_assert(max_leaves == 15360);

}  // namespace surf

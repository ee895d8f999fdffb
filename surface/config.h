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

constexpr int max_ndiv = 5;
constexpr int max_leaves = 15360;  // 60 * 4^(max_ndiv - 1)

}  // namespace surf

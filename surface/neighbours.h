// The spheres of the table that overlap a ball: one search for the tessellation, the pruning and
// the added spheres.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "surface/tables.h"

namespace surf {

// The members (spheres 1..n that passed a filter when it was built) ordered by x, so that the
// candidates of one search are a window of this order instead of a scan of the whole table; the
// exact test decides, and the result is in index order.
template <class C>
class Neighbours {
 public:
  using real = typename C::real;

  template <class F>
  Neighbours(std::int32_t n, F member) {
    const auto& s = csfe<C>;
    byx_.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (std::int32_t j = 1; j <= n; ++j)
      if (member(j)) {
        byx_.push_back(j);
        rmax_ = std::max(rmax_, std::abs(static_cast<double>(s.re[j])));
      }
    std::sort(byx_.begin(), byx_.end(), [&](std::int32_t a, std::int32_t b) {
      return key(a) < key(b) || (key(a) == key(b) && a < b);
    });
    xs_.resize(byx_.size());
    for (std::size_t m = 0; m < byx_.size(); ++m) xs_[m] = key(byx_[m]);
  }

  // Into out, in index order: the members j other than self with
  // (r + re_j)^2 > (dx^2 + dy^2) + dz^2 for the ball of centre (x, y, z) and radius r.
  void overlapping(real x, real y, real z, real r, std::int32_t self,
                   std::vector<std::int32_t>& out) const {
    const auto& s = csfe<C>;
    // A generous window: a true overlap has |dx| < |r + r_j| <= |r| + rmax, and the slack is far
    // above any rounding of the exact test.
    const double reach = (std::abs(static_cast<double>(r)) + rmax_) * (1.0 + 1e-6) + 1e-6;
    const auto lo = std::lower_bound(xs_.begin(), xs_.end(), static_cast<double>(x) - reach);
    const auto hi = std::upper_bound(xs_.begin(), xs_.end(), static_cast<double>(x) + reach);
    out.clear();
    for (auto it = lo; it != hi; ++it) {
      const std::int32_t j = byx_[static_cast<std::size_t>(it - xs_.begin())];
      if (j == self) continue;
      const real dx = s.xe[j] - x, dy = s.ye[j] - y, dz = s.ze[j] - z;
      const real rr = r + s.re[j];
      if (rr * rr > (dx * dx + dy * dy) + dz * dz) out.push_back(j);
    }
    std::sort(out.begin(), out.end());
  }

 private:
  // A centre that is not a number overlaps nothing; it sorts last so the order stays strict.
  static double key(std::int32_t j) {
    const double x = csfe<C>.xe[j];
    return std::isnan(x) ? std::numeric_limits<double>::infinity() : x;
  }

  std::vector<std::int32_t> byx_;
  std::vector<double> xs_;
  double rmax_ = 0;
};

}  // namespace surf

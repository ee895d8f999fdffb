// Pruning of the added spheres: engulfed spheres leave the table, wholly covered spheres get
// zero area (mzero5), and covered added spheres that no surface point needs leave (clean5).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "support/format.h"
#include "surface/config.h"
#include "surface/neighbours.h"
#include "surface/solvent_excluded.h"
#include "surface/tables.h"

namespace surf {

namespace {

using Z = ZolConfig;

bool pairable(int state) { return state > kZeroArea; }

// The spheres 1..ns that can cover others: states 3 to 6. The pruning changes no state in or out
// of this set while it searches.
Neighbours<Z> coverers(std::int32_t ns) {
  return Neighbours<Z>(ns, [](std::int32_t l) { return csfe<Z>.iuse[l] > kEngulfed; });
}

// The coverers l != k that overlap sphere k, in index order.
void neighbours(const Neighbours<Z>& around, std::int32_t k, std::vector<std::int32_t>& list) {
  const auto& s = csfe<Z>;
  around.overlapping(s.xe[k], s.ye[k], s.ze[k], s.re[k], k, list);
}

bool covers(std::int32_t l, double px, double py, double pz) {
  const auto& s = csfe<Z>;
  const double dx = px - s.xe[l], dy = py - s.ye[l], dz = pz - s.ze[l];
  return s.re[l] * s.re[l] > dx * dx + dy * dy + dz * dz;
}

struct Point {
  double x, y, z;
};

Point sample(std::int32_t k, std::int32_t n) {
  const auto& s = csfe<Z>;
  const auto& p = poli<Z>;
  return {s.xe[k] + s.re[k] * p.xc1[n], s.ye[k] + s.re[k] * p.yc1[n], s.ze[k] + s.re[k] * p.zc1[n]};
}

// Finds a listed sphere that passes `eligible` and covers p, starting at position pos (the last
// success) and wrapping around; pos moves to the one found.
template <class F>
bool find_cover(const std::vector<std::int32_t>& list, std::size_t& pos, const Point& p,
                F eligible) {
  if (!quick_searches) pos = 0;
  const std::size_t n = list.size();
  for (std::size_t t = 0; t < n; ++t) {
    const std::size_t at = (pos + t) % n;
    const std::int32_t l = list[at];
    if (eligible(l) && covers(l, p.x, p.y, p.z)) {
      pos = at;
      return true;
    }
  }
  return false;
}

// Keeps the added spheres natom+1..ns for which keep(k) holds, in order; returns how many left.
template <class F>
std::int32_t compact(std::int32_t natom, std::int32_t& ns, F keep) {
  auto& s = csfe<Z>;
  std::int32_t w = natom;
  for (std::int32_t k = natom + 1; k <= ns; ++k) {
    if (!keep(k)) continue;
    ++w;
    s.xe[w] = s.xe[k];
    s.ye[w] = s.ye[k];
    s.ze[w] = s.ze[k];
    s.re[w] = s.re[k];
    s.iuse[w] = s.iuse[k];
  }
  const std::int32_t removed = ns - w;
  ns = w;
  return removed;
}

}  // namespace

void mzero5(std::int32_t natom, std::int32_t& ns, std::int32_t& nprev, std::int32_t ndiv, bool prt,
            std::int32_t mc) {
  if (prt) support::print("(/A)", {" ==> Start subroutine MZERO5"});
  auto& s = csfe<Z>;
  const std::int32_t created = ns - nprev;
  std::int32_t dropped_old = 0;
  for (std::int32_t k = natom + 1; k <= std::min(ns, nprev); ++k)
    if (s.iuse[k] == kEngulfed) ++dropped_old;
  const std::int32_t dropped =
      compact(natom, ns, [&](std::int32_t k) { return s.iuse[k] != kEngulfed; });
  nprev -= dropped_old;
  if (prt) {
    support::print("(A,I7)", {" New spheres in last generation       =", created});
    support::print("(A,I7)",
                   {" Final new spheres in last generation =", created - (dropped - dropped_old)});
    support::print("(A,I7)", {" Spheres discarded (engulfed)         =", dropped});
  }

  const auto room = static_cast<std::size_t>(std::max(mc, ns)) + 1;
  std::vector<char> check(room, 0);
  std::vector<std::int32_t> sc;
  for (std::int32_t k = nprev + 1; k <= ns; ++k) check[k] = pairable(s.iuse[k]);
  const std::int32_t nts = leaf_count(ndiv);
  const Neighbours<Z> around = coverers(ns);
  std::int32_t marked = 0;
  for (std::int32_t k = ns; k >= 1; --k) {
    if (!check[k]) continue;
    neighbours(around, k, sc);
    // Older spheres touching a new one may have lost their surface to it.
    if (k > nprev)
      for (const std::int32_t l : sc)
        if (pairable(s.iuse[l])) check[l] = 1;
    if (sc.empty()) continue;
    std::size_t pos = 0;
    bool all = true;
    for (std::int32_t m = 1; m <= nts && all; ++m)
      all = find_cover(sc, pos, sample(k, m), [](std::int32_t) { return true; });
    if (all) {
      s.iuse[k] = kZeroArea;
      ++marked;
    }
  }
  if (prt) support::print("(A,I7)", {" Spheres marked with zero area        =", marked});
}

void clean5(std::int32_t natom, std::int32_t& ns, std::int32_t ndiv, bool prt, std::int32_t mc) {
  const auto room = static_cast<std::size_t>(std::max(mc, ns)) + 1;
  std::vector<char> useful(room, 0);
  std::vector<std::int32_t> list;
  if (prt) support::print("(/A)", {" ==> Start subroutine CLEAN5  "});
  auto& s = csfe<Z>;
  for (std::int32_t k = 1; k <= ns; ++k) useful[k] = k <= natom || s.iuse[k] != kZeroArea;
  const std::int32_t nts = leaf_count(ndiv);
  const Neighbours<Z> around = coverers(ns);
  for (std::int32_t j = 1; j <= ns; ++j) {
    if (s.iuse[j] <= kHidden) continue;
    neighbours(around, j, list);
    // Once every neighbour is useful, no point of this sphere can make another one useful.
    std::int32_t idle = 0;
    for (const std::int32_t l : list) idle += useful[l] == 0;
    std::size_t pos = 0;
    for (std::int32_t m = 1; m <= nts && (idle > 0 || !quick_searches); ++m) {
      const Point p = sample(j, m);
      if (find_cover(list, pos, p, [&](std::int32_t l) { return useful[l] != 0; })) continue;
      // The lowest-numbered cover becomes useful.
      for (std::size_t t = 0; t < list.size(); ++t) {
        const std::int32_t l = list[t];
        if (covers(l, p.x, p.y, p.z)) {
          useful[l] = 1;
          --idle;
          pos = t;
          break;
        }
      }
    }
  }
  const std::int32_t removed = compact(natom, ns, [&](std::int32_t k) { return useful[k] != 0; });
  if (prt) support::print("(A,I7)", {" Spheres discarded (not useful)       =", removed});
}

}  // namespace surf

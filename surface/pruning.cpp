// Pruning of the added spheres: engulfed spheres leave the table, wholly covered spheres get
// zero area (mzero5), and covered added spheres that no surface point needs leave (clean5).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "support/format.h"
#include "surface/config.h"
#include "surface/solvent_excluded.h"
#include "surface/tables.h"

namespace surf {

namespace {

using Z = ZolConfig;

bool pairable(int state) { return state > kZeroArea; }

std::int32_t leaf_count(std::int32_t ndiv) {
  if (ndiv <= 0) return 0;
  std::int32_t c = 60;
  for (std::int32_t l = 1; l < std::min(ndiv, max_ndiv); ++l) c *= 4;
  return c;
}

// The spheres l != k in states 3 to 6 that overlap sphere k, in index order.
std::int32_t neighbours(std::int32_t k, std::int32_t ns, std::vector<std::int32_t>& list) {
  const auto& s = csfe<Z>;
  std::int32_t n = 0;
  for (std::int32_t l = 1; l <= ns; ++l) {
    if (l == k || s.iuse[l] <= kEngulfed) continue;
    const double dx = s.xe[k] - s.xe[l], dy = s.ye[k] - s.ye[l], dz = s.ze[k] - s.ze[l];
    const double reach = s.re[k] + s.re[l];
    if (reach * reach > (dx * dx + dy * dy) + dz * dz) list[static_cast<std::size_t>(++n)] = l;
  }
  return n;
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
bool find_cover(const std::vector<std::int32_t>& list, std::int32_t n, std::int32_t& pos,
                const Point& p, F eligible) {
  if (!quick_searches) pos = 1;
  for (std::int32_t t = 0; t < n; ++t) {
    const std::int32_t at = (pos - 1 + t) % n + 1;
    const std::int32_t l = list[static_cast<std::size_t>(at)];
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
  std::vector<std::int32_t> sc(room);
  for (std::int32_t k = nprev + 1; k <= ns; ++k) check[k] = pairable(s.iuse[k]);
  const std::int32_t nts = leaf_count(ndiv);
  std::int32_t marked = 0;
  for (std::int32_t k = ns; k >= 1; --k) {
    if (!check[k]) continue;
    const std::int32_t n = neighbours(k, ns, sc);
    // Older spheres touching a new one may have lost their surface to it.
    if (k > nprev)
      for (std::int32_t t = 1; t <= n; ++t)
        if (pairable(s.iuse[sc[t]])) check[sc[t]] = 1;
    if (n == 0) continue;
    std::int32_t pos = 1;
    bool all = true;
    for (std::int32_t m = 1; m <= nts && all; ++m)
      all = find_cover(sc, n, pos, sample(k, m), [](std::int32_t) { return true; });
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
  std::vector<std::int32_t> list(room);
  if (prt) support::print("(/A)", {" ==> Start subroutine CLEAN5  "});
  auto& s = csfe<Z>;
  for (std::int32_t k = 1; k <= ns; ++k) useful[k] = k <= natom || s.iuse[k] != kZeroArea;
  const std::int32_t nts = leaf_count(ndiv);
  for (std::int32_t j = 1; j <= ns; ++j) {
    if (s.iuse[j] <= kHidden) continue;
    const std::int32_t n = neighbours(j, ns, list);
    // Once every neighbour is useful, no point of this sphere can make another one useful.
    std::int32_t idle = 0;
    for (std::int32_t t = 1; t <= n; ++t) idle += useful[list[t]] == 0;
    std::int32_t pos = 1;
    for (std::int32_t m = 1; m <= nts && (idle > 0 || !quick_searches); ++m) {
      const Point p = sample(j, m);
      if (find_cover(list, n, pos, p, [&](std::int32_t l) { return useful[l] != 0; })) continue;
      // The lowest-numbered cover becomes useful.
      for (std::int32_t t = 1; t <= n; ++t) {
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

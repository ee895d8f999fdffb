// The added spheres of the solvent-excluding surface: hidden spheres made pairable (shell),
// spheres filling space no probe reaches (bulk) and spheres bridging pairs (crea).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "support/errors.h"
#include "support/format.h"
#include "surface/config.h"
#include "surface/neighbours.h"
#include "surface/solvent_excluded.h"
#include "surface/tables.h"

namespace surf {

namespace {

using Z = ZolConfig;

// A zero-area sphere fails this test yet passes obstacle, so it opens no more pairs but still
// keeps new spheres from crowding it.
bool pairable(int state) { return state > kZeroArea; }
bool obstacle(int state) { return state > kHidden; }

// With OFAC at 1 or more the pair tests no longer keep concentric pairs out, and the centre
// formulas would divide by zero.
void check_ofac(double ofac) {
  // The comparison is also false for a NaN, so that stops the run too.
  if (ofac < 1.0) return;
  support::print("(A)", {" OFAC must be less than 1 for the solvent-excluding surface: stop"});
  throw support::Stop{};
}

struct Candidate {
  double x, y, z, r;
  double a;  // distance from the centre of the sphere that opened the pair
};

enum class Rule { bulk, crea };

// One search serves both rules. run repeats pass until no new sphere survives; pass opens the
// pairs, make_bulk or make_crea places a candidate, acceptable holds it against the obstacles,
// bulk also asks probe_hidden, and store appends it. di and keng carry results from one step to
// the next, so the order inside pass matters.
struct Generator {
  Rule rule;
  std::int32_t natom;
  std::int32_t ndiv;
  double o;      // overlap factor 1 - 2 OFAC
  double rslv;   // probe radius
  double t = 0;  // crea: (RMIN + RSLV)^2
  bool prt;
  // Distances from the sphere i that pass is working on to each sphere, indexed from 1 like the
  // sphere table; store extends it as spheres are added.
  std::vector<double> di = std::vector<double>(Z::mc + 1);
  std::vector<std::int32_t> keng = std::vector<std::int32_t>(Z::mc + 1);
  std::int32_t nkeng = 0;
  // bulk: the atoms that take part, built at the first probe test. No step of the generator
  // makes an atom take part or stop taking part, nor moves it.
  std::optional<Neighbours<Z>> atoms{};
  std::vector<std::int32_t> near{};

  bool make_bulk(std::int32_t i, std::int32_t j, double d, Candidate& c) const {
    const auto& s = csfe<Z>;
    const double ri = s.re[i], rj = s.re[j];
    const double l = std::max(ri, rj), sm = std::min(ri, rj);
    // With OFAC 0.8, o is -0.6, so radii 2 and 1 need d of at least 1.4. Since o stays above -1, d
    // also exceeds l - sm for positive radii, which keeps the divisor below positive.
    if (d < l + o * sm) return false;
    // h puts the centre midway between the facing surfaces of the two spheres. With ri = 2, rj = 1
    // and d = 4 they lie 2 and 3 from i; h is 5/3 and the centre lands 2.5 from i, the value kept
    // in c.a.
    const double h = (d - rj + ri) / (d + rj - ri);
    c.x = (s.xe[i] + h * s.xe[j]) / (1 + h);
    c.y = (s.ye[i] + h * s.ye[j]) / (1 + h);
    c.z = (s.ze[i] + h * s.ze[j]) / (1 + h);
    c.r = l;
    c.a = (d - rj + ri) * 0.5;
    return true;
  }

  bool make_crea(std::int32_t i, std::int32_t j, double d, Candidate& c) const {
    const auto& s = csfe<Z>;
    const double ri = s.re[i], rj = s.re[j];
    // Equal radii make j, the lower-numbered sphere, the larger one.
    const bool i_larger = ri > rj;
    const std::int32_t kl = i_larger ? i : j, ks = i_larger ? j : i;
    const double l = s.re[kl], sm = s.re[ks];
    const double r = rslv;
    const double x = d * d + (l + r) * (l + r) - (sm + r) * (sm + r);
    const double w = (d - sm + l) * 0.5;
    // By the law of cosines, y is the squared distance from the point w along the axis to the
    // centre of a probe touching both spheres. Two radii of 2, RSLV 1.4 and d = 5 give w = 2.5 and
    // y = 5.31, hence a radius of about 0.90.
    const double y = (l + r) * (l + r) + w * (w - x / d);
    bool at_w = true;
    double h = 0;
    if (d <= l + sm) {
      if (d < l + o * sm || y <= t) return false;
    } else {
      // v is the same squared distance for a centre on the surface of the larger sphere. That
      // centre is the fallback for separated spheres when the midway one would give a radius of
      // RMIN or less.
      const double v = l * l + (l + r) * (l + r) - (l / d) * x;
      if (v <= t) return false;
      if (y <= t) {
        at_w = false;
        h = l / (d - l);
        c.r = std::sqrt(v) - r;
        // h counts from the larger sphere but c.a must count from i, because acceptable and store
        // use it together with di.
        c.a = i_larger ? l : d - l;
      }
    }
    if (at_w) {
      h = (d - sm + l) / (d + sm - l);
      c.r = std::sqrt(y) - r;
      c.a = (d - rj + ri) * 0.5;
    }
    c.x = (s.xe[kl] + h * s.xe[ks]) / (1 + h);
    c.y = (s.ye[kl] + h * s.ye[ks]) / (1 + h);
    c.z = (s.ze[kl] + h * s.ze[ks]) / (1 + h);
    return true;
  }

  // Fills keng with the obstacles the candidate engulfs; false when an obstacle rejects it.
  bool acceptable(const Candidate& c, std::int32_t ns) {
    const auto& s = csfe<Z>;
    // The list starts afresh for each candidate, and only store acts on it, so a rejected
    // candidate marks nothing as engulfed.
    nkeng = 0;
    for (std::int32_t l = 1; l <= ns; ++l) {
      // Exact only when the radius sum is not negative (the contact test compares squares).
      if (quick_searches && s.re[l] + c.r >= 0 && di[l] >= s.re[l] + c.r + std::abs(c.a)) continue;
      if (!obstacle(s.iuse[l])) continue;
      const double dx = c.x - s.xe[l], dy = c.y - s.ye[l], dz = c.z - s.ze[l];
      const double d2 = dx * dx + dy * dy + dz * dz;
      const double rl = s.re[l];
      if (d2 >= (c.r + rl) * (c.r + rl)) continue;
      if (d2 <= (c.r - rl) * (c.r - rl)) {
        // Here one sphere contains the other. The candidate loses if it is the inner one or less
        // than 0.02 larger; otherwise the obstacle is noted as engulfed.
        if (c.r <= rl || (c.r - rl) * (c.r - rl) < 0.0004) return false;
        keng[static_cast<std::size_t>(++nkeng)] = l;
        continue;
      }
      const double xo = rl + o * c.r;
      // Squaring would lose the sign: with rl = 1, c.r = 2 and o = -0.6, xo is -0.2 and no
      // distance is too close.
      if (xo < 0) continue;
      if (d2 <= xo * xo) return false;
    }
    return true;
  }

  // Every point of the candidate enlarged by the probe radius must lie inside an atom enlarged
  // by the probe radius.
  bool probe_hidden(const Candidate& c) {
    const auto& s = csfe<Z>;
    const auto& p = poli<Z>;
    if (!atoms) atoms.emplace(natom, [&](std::int32_t m) { return s.iuse[m] != kZeroRadius; });
    // Sample points lie c.r + rslv from the centre and atoms are enlarged by rslv, so adding the
    // probe radius twice finds every atom that can cover one. Index 0 excludes none, as spheres
    // count from 1.
    atoms->overlapping(c.x, c.y, c.z, c.r + 2 * rslv, 0, near);
    if (near.empty()) return false;
    const std::size_t nn = near.size();
    const double rp = c.r + rslv;
    const std::int32_t nts = leaf_count(ndiv);
    std::size_t pos = 0;
    for (std::int32_t k = 1; k <= nts; ++k) {
      const double px = c.x + rp * p.xc1[k], py = c.y + rp * p.yc1[k], pz = c.z + rp * p.zc1[k];
      if (!quick_searches) pos = 0;
      bool covered = false;
      for (std::size_t n = 0; n < nn && !covered; ++n) {
        // Starting at the atom that covered the previous point only shortens the search; the wrap
        // still tries all of them.
        const std::size_t at = (pos + n) % nn;
        const std::int32_t m = near[at];
        const double dx = px - s.xe[m], dy = py - s.ye[m], dz = pz - s.ze[m];
        const double rm = s.re[m] + rslv;
        if (rm * rm > dx * dx + dy * dy + dz * dz) {
          covered = true;
          pos = at;
        }
      }
      if (!covered) return false;
    }
    return true;
  }

  void store(const Candidate& c, std::int32_t& ns) {
    // The capacity is checked before anything is marked or written.
    if (ns + 1 > Z::mc) {
      if (rule == Rule::crea) {
        support::print("(A,I6)", {" TOO MANY SPHERES CREATED", ns + 1});
      } else {
        support::print("(A,I6)", {"TOO MANY SPHERES CREATED:", ns + 1});
      }
      throw support::Stop{};
    }
    auto& s = csfe<Z>;
    for (std::int32_t k = 1; k <= nkeng; ++k) s.iuse[keng[static_cast<std::size_t>(k)]] = kEngulfed;
    ++ns;
    s.xe[ns] = c.x;
    s.ye[ns] = c.y;
    s.ze[ns] = c.z;
    s.re[ns] = c.r;
    s.iuse[ns] = kVisible;
    di[static_cast<std::size_t>(ns)] = c.a;
  }

  void pass(std::int32_t i0, std::int32_t& ns) {
    auto& s = csfe<Z>;
    // The bound is fixed here, so spheres made in this pass open pairs only in the next
    // generation, though they act as obstacles at once.
    const std::int32_t n_end = ns;
    for (std::int32_t i = i0; i <= n_end; ++i) {
      if (!pairable(s.iuse[i])) continue;
      for (std::int32_t k = 1; k <= ns; ++k) {
        const double dx = s.xe[i] - s.xe[k], dy = s.ye[i] - s.ye[k], dz = s.ze[i] - s.ze[k];
        di[static_cast<std::size_t>(k)] = std::sqrt(dz * dz + (dy * dy + dx * dx));
      }
      for (std::int32_t j = 1; j < i; ++j) {
        if (!pairable(s.iuse[j])) continue;
        const double d = di[static_cast<std::size_t>(j)];
        // A wider gap lets the probe pass between the spheres. The negated form also drops a NaN
        // distance.
        if (!(d < s.re[i] + s.re[j] + 2 * rslv)) continue;
        Candidate c{};
        const bool made = rule == Rule::bulk ? make_bulk(i, j, d, c) : make_crea(i, j, d, c);
        if (!made || !acceptable(c, ns)) continue;
        if (rule == Rule::bulk && !probe_hidden(c)) continue;
        store(c, ns);
      }
    }
  }

  void run(std::int32_t& ns, const char* count_label) {
    std::int32_t generations = 0;
    std::int32_t nprev = ns;
    std::int32_t i0 = 2;
    for (;;) {
      const std::int32_t n_end = ns;
      pass(i0, ns);
      ++generations;
      if (ns == n_end) break;
      // mzero5 compacts the table and lowers nprev by the older spheres it removed, so nprev + 1
      // is again the first new sphere. From 10 spheres and 4 new ones, losing one old one leaves
      // nprev 9 and ns 13, and the next pass starts at 10.
      mzero5(natom, ns, nprev, ndiv, prt, Z::mc);
      if (ns == nprev) break;
      i0 = nprev + 1;
      nprev = ns;
    }
    if (prt) support::print("(A,I10)", {count_label, generations});
  }
};

}  // namespace

void shell(std::int32_t ns, bool prt, double rslv) {
  if (prt) support::print("(/A)", {" ===> Start Subroutine SHELL "});
  auto& s = csfe<Z>;
  for (std::int32_t i = 1; i < ns; ++i) {
    for (std::int32_t j = i + 1; j <= ns; ++j) {
      // The states are read again for each pair because the loop changes them. A sphere turned
      // kHiddenNear is no longer kVisible, so it cannot promote further hidden ones.
      const int a = s.iuse[i], b = s.iuse[j];
      const bool mixed = (a == kHidden && b == kVisible) || (a == kVisible && b == kHidden);
      if (!mixed) continue;
      const double dx = s.xe[i] - s.xe[j], dy = s.ye[i] - s.ye[j], dz = s.ze[i] - s.ze[j];
      const double reach = s.re[i] + s.re[j] + 2 * rslv;
      if (reach * reach > dx * dx + dy * dy + dz * dz) s.iuse[a == kHidden ? i : j] = kHiddenNear;
    }
  }
}

void bulk(std::int32_t natom, std::int32_t& ns, std::int32_t ndiv, double ofac, double rslv,
          bool prt) {
  check_ofac(ofac);
  if (prt) support::print("(/A)", {" ===> Start Subroutine BULK "});
  Generator g{Rule::bulk, natom, ndiv, 1 - 2 * ofac, rslv, 0, prt};
  g.run(ns, " Number of generations       =");
}

void crea(std::int32_t natom, std::int32_t& ns, double rmin, double ofac, double rslv, bool prt,
          std::int32_t ndiv) {
  check_ofac(ofac);
  if (prt) support::print("(/A)", {" ===> Start Subroutine CREA "});
  // The squared limit spares a root per test: RMIN 0.5 and RSLV 1.4 give 3.61.
  Generator g{Rule::crea, natom, ndiv, 1 - 2 * ofac, rslv, (rmin + rslv) * (rmin + rslv), prt};
  g.run(ns, " Number of generations     =");
}

}  // namespace surf

// The empirical correction: per-atom area and charge terms, the saturating term of XCM5, the
// scaled electrostatic energy and the energy report.
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "support/format.h"
#include "support/text.h"
#include "zol/globals.h"
#include "zol/interfaces.h"
#include "zol/keywords.h"

namespace zol {

namespace {

// The fits used this factor in single precision.
constexpr double kFitFactor = static_cast<double>(23.061f);
// Smallest exposed area for which a charge-to-area ratio is formed; it keeps zero out of the
// divisor and stops a sliver of surface from dominating the terms.
constexpr double kMinArea = 3.0;

// Coefficients exist for atomic numbers 1..86 only.
double coef(const std::array<double, 87>& table, std::int32_t z) {
  // Dummy atoms (99) and unrecognised ones (0) get 0.0 here, so they add nothing to the per-atom
  // sums.
  return z >= 1 && z <= 86 ? table[static_cast<std::size_t>(z)] : 0.0;
}

}  // namespace

// Gathers the charge and area of the np surface segments onto their atoms, turns these into energy
// terms and adds the scaled electrostatic energy e. Segment and atom arrays are 1-based. dg
// receives the total, e_scaled the electrostatic part alone.
void zolcor(std::int32_t natom, std::int32_t np, const double* qs, double e,
            const std::string& qtype, double& dg, double& e_scaled) {
  if (!findr(key("P_SCALE"), spgf.p_scale)) spgf.p_scale = 1.0;
  zolprm();

  const std::size_t na = natom > 0 ? static_cast<std::size_t>(natom) : 0;
  std::vector<double> q(na + 1, 0.0), s(na + 1, 0.0);
  const bool list = findk(key("QS_PRINT"));
  const auto& p = pun;
  for (std::int32_t k = 1; k <= np; ++k) {
    if (list) {
      support::print("(1X,a,4I4,3F8.4)",
                     {"i,ito,iso,isa,ap,qs", k, p.ito[k], p.iso[k], p.isa[k], p.ap[k], qs[k]});
    }
    // A segment whose sphere number is not an atom's is left out of both sums.
    const std::int32_t sph = p.iso[k];
    if (sph >= 1 && sph <= natom) {
      q[static_cast<std::size_t>(sph)] = q[static_cast<std::size_t>(sph)] + qs[k];
      s[static_cast<std::size_t>(sph)] = s[static_cast<std::size_t>(sph)] + p.ap[k];
    }
  }

  double smin = 0;
  double qmin = 0;
  findr(key("SMIN"), smin);
  findr(key("QMIN"), qmin);

  const bool xcm5 = support::pad(qtype, 20) == support::pad("XCM5", 20);
  double e_area = 0;
  double e_q = 0;
  double r_max = -10.0;
  double r_min = 10.0;
  for (std::size_t i = 1; i <= na; ++i) {
    const std::int32_t z = csfe.iz[i];
    const double qi = q[i];
    const double si = s[i];
    // The comparison is strict, so even with smin at 0 a fully buried atom adds no area term.
    if (si > smin) e_area = coef(spgf.area_coef, z) * si + e_area;
    if (!xcm5) {
      if (std::abs(qi) > qmin) e_q = coef(spgf.charge_coef, z) * qi + e_q;
      if (si >= kMinArea) {
        // For a charge of 0.5 on an area of 10 the ratio is 0.025, before the coefficient and the
        // factor are applied.
        const double t = ((qi * qi) / si) * coef(spgf.charge_area_coef, z) * kFitFactor;
        e_q = e_q - t;
      }
    } else {
      // Quadratic in the charge where the other models are linear, so its sign does not matter;
      // qmin is not applied here.
      e_q = (qi * qi) * coef(spgf.charge_coef, z) + e_q;
      if (si >= kMinArea) {
        const double r = qi / si;
        if (r > r_max) {
          r_max = r;
        } else if (r < r_min) {
          r_min = r;
        }
      }
    }
  }

  double e_x = 0;
  if (xcm5) {
    const double g = std::abs(r_min) * 20.0;
    const double h = std::abs(r_max) * 20.0;
    // Index 10 is a fixed slot holding constants of this term, not the atomic number of an atom in
    // the loop.
    const double c = spgf.charge_coef[10];
    e_x = (g * (g * g)) * spgf.charge_area_coef[10] + (h * (h * h)) * spgf.extra_coef[10];
    // Without a saturation constant (no XCM5 set for this solvent) the term is 0, its limit,
    // rather than 0 / 0.
    if (c != 0) {
      // Damps large values and keeps the sign: with c = 2, an e_x of 2 becomes 1, while 20 becomes
      // 20 / 101, about 0.2. The magnitude peaks at c / 2.
      const double u = std::abs(e_x) / c;
      e_x = e_x / (u * u + 1.0);
    } else {
      e_x = 0;
    }
  }

  const double e_s = e * spgf.p_scale;
  dg = (e_x + (e_q + e_area)) + e_s;
  e_scaled = e_s;

  support::print("(1X,a,F8.3,a)", {"Free solvation energy ", dg, " kcal/mol"});
  // XCM5 matches neither branch, so only the energy line is printed for it.
  if (support::pad(qtype, 20) == support::pad("ICM5", 20)) {
    support::print("(/1X,a,/1x,a,/1x,a,/1x,a)",
                   {"It is estimated using the I-ZOL method:",
                    "Model: COSMO screening charges with an empirical correction for ions"});
  } else if (!xcm5) {
    support::print("(/1X,a,/1x,a,/1x,a,/1x,a)",
                   {"It is estimated using the ZOL method:", "Cavity: GEPOL93 surface algorithm",
                    "Electrostatics: conductor-like screening model (COSMO)",
                    "Correction: empirical area and surface-charge terms by element"});
  }
}

}  // namespace zol

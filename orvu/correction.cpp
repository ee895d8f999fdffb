/*
 * Computes the empirical correction that is added to the electrostatic energy. Tessera charges are
 * first summed per owner atom; one pass over the atoms then builds sums weighted by the element
 * coefficients in parametry, and the solvent class picks which sums enter the result.
 * install_class must have filled parametry, and gepol must hold the finished surface.
 */
#include <cfloat>
#include <cmath>
#include <vector>

#include "orvu/alloc.h"
#include "orvu/data.h"
#include "orvu/orvu.h"

namespace orvu {

void correction_term(std::int32_t natom, const float* area, const float* q, float& result) {
  const auto na = static_cast<std::size_t>(std::max(natom, 0));
  std::vector<float> qa;
  check_error(allocate(qa, atom_entries(natom)) ? 0 : 1,
              " Atomic screening charges could not be allocated");
  // isa can name an atom beyond natom, hence the atom_entries size; such charges are collected but
  // left out of the sums below.
  for (std::int32_t k = 0; k < gepol.np; ++k) {
    const std::size_t a = static_cast<std::size_t>(gepol.isa[k] - 1);
    qa[a] = qa[a] + q[k];
  }

  const Parametry& p = parametry;
  float sk = 0, skx = 0, pq2 = 0, pq1 = 0, gq = 0, sv = 0;
  for (std::size_t a = 0; a < na; ++a) {
    const std::int32_t z = chargegeoms.atomicnumber[a];
    const float s = area[a], qv = qa[a];
    sk = sk + p.kappa_a[z] * s;
    skx = skx + (p.kappa_a[z] + p.xi_solv) * s;
    pq2 = pq2 + (qv * qv) * p.p_a[z];
    pq1 = pq1 + std::fabs(qv) * p.p_a[z];
    gq = gq + p.g_a[z] * qv;
    sv = sv + gepol.volume[a];
  }

  float t = 0;
  if (p.solvclass == 'A' || p.solvclass == 'B') {
    float dmin = FLT_MAX, dmax = FLT_MAX;
    if (na > 0) {
      bool any = false;
      float lo = 0, hi = 0;
      for (std::size_t a = 0; a < na; ++a) {
        const float r = qa[a] / area[a];
        // 0/0, from an atom with neither area nor charge, must not reach min and max.
        if (std::isnan(r)) continue;
        if (!any) {
          lo = hi = r;
          any = true;
        } else {
          lo = std::min(lo, r);
          hi = std::max(hi, r);
        }
      }
      // The extremes are taken with their signs, before fabs: ratios -0.02 and 0.01 give dmin 0.02
      // and dmax 0.01.
      dmin = any ? std::fabs(lo) : NAN;
      dmax = any ? std::fabs(hi) : NAN;
    }
    const float dmin3 = dmin * dmin * dmin, dmax3 = dmax * dmax * dmax;
    t = erff(dmax3 * p.abc[2] + dmin3 * p.abc[1]) * p.abc[3];
  }

  switch (p.solvclass) {
    case 'A':
      result = t + (sk + pq2);
      break;
    case 'B':
      result = p.zeta * sv + (t + (sk + pq2));
      break;
    case 'C':
      result = p.zeta * sv + (gq + (pq2 + skx));
      break;
    default:
      result = p.zeta * sv + (skx + pq1);
      break;
  }
}

}  // namespace orvu

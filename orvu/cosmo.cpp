// The screening charges of the surface: the surface and solute matrices, their solution and the
// electrostatic energy.
#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "orvu/alloc.h"
#include "orvu/data.h"
#include "orvu/orvu.h"
#include "support/cpus.h"
#include "support/format.h"
#include "support/text.h"

namespace orvu {

// Solves a q = v, where v is minus the solute's potential at the tesserae, then turns q and v into
// an energy in kcal/mol. q needs room for np_in floats and is filled here.
void cosmo_energy(const std::string& filename, std::int32_t natom, const float* x, const float* y,
                  const float* z, const float* cha, std::int32_t np_in, float* q, float& energy) {
  const auto np = static_cast<std::size_t>(std::max(np_in, 0));
  const auto na = static_cast<std::size_t>(std::max(natom, 0));
  std::vector<float> a, bm, v;
  const bool ok = allocate(a, np * np) && allocate(bm, np * na) && allocate(v, np);
  check_error(ok ? 0 : 1, " Work arrays of COSMO could not be allocated");

  // Command-line values replace the class's eps and xprefac here, before the energy factor at the
  // end reads them.
  findepsilon();

  const std::vector<float>& xp = gepol.xp;
  const std::vector<float>& yp = gepol.yp;
  const std::vector<float>& zp = gepol.zp;
  for (std::size_t at = 0; at < na; ++at) {
    for (std::size_t k = 0; k < np; ++k) {
      const float dx = xp[k] - x[at], dy = yp[k] - y[at], dz = zp[k] - z[at];
      bm[k * na + at] = 1.0f / std::sqrt(dz * dz + (dy * dy + dx * dx));
    }
  }
  // Whole rows, each on its own: d(i, j) and d(j, i) come out bit for bit the same, since the
  // differences only change sign, so no row waits for another.
  auto rows = [&](std::size_t r0, std::size_t r1) {
    for (std::size_t i = r0; i < r1; ++i) {
      float* ai = a.data() + i * np;
      for (std::size_t j = 0; j < np; ++j) {
        const float dx = xp[i] - xp[j], dy = yp[i] - yp[j], dz = zp[i] - zp[j];
        ai[j] = 1.0f / std::sqrt(dz * dz + (dy * dy + dx * dx));
      }
      // The loop left 1/0, infinity, on the diagonal; a self term from the tessera's area replaces
      // it.
      ai[i] = 3.79f / std::sqrt(gepol.ap[i]);
    }
  };
  const unsigned nt = np < 1024 ? 1u : std::min(support::cpu_count(), 64u);
  if (nt == 1) {
    rows(0, np);
  } else {
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < nt; ++t) {
      // Neighbouring bounds use the same formula, so the blocks meet without gap or overlap: np
      // 1030 with 4 threads gives 0-257, 257-515, 515-772 and 772-1030.
      const std::size_t r0 = np * t / nt, r1 = np * (t + 1) / nt;
      // A thread that cannot start has its rows done here, so the matrix is complete either way.
      if (!start_thread(pool, rows, r0, r1)) rows(r0, r1);
    }
    rows(0, np / nt);
    for (std::thread& th : pool) th.join();
  }
  for (std::size_t k = 0; k < np; ++k) {
    float s = 0;
    for (std::size_t at = 0; at < na; ++at) s = s + bm[k * na + at] * cha[at];
    v[k] = -s;
  }
  // bm is spent; freeing it first lowers the peak while gauss allocates its own arrays.
  release(bm);

  gauss(a.data(), v.data(), q, np_in);
  release(a);

  float sq = 0, sc = 0;
  for (std::size_t k = 0; k < np; ++k) sq += q[k];
  for (std::size_t at = 0; at < na; ++at) sc += cha[at];
  // The charges should balance the solute: with SUM(Q) 1, a SUM(q) of -0.95 passes and -0.85 does
  // not. The fallback then spreads -1 evenly, -0.0025 on each of 400 tesserae.
  if (std::fabs(sq + sc) > 0.1f) {
    const std::string head =
        std::string(support::trim_right(filename)) + ": inconstistent screening charges: SUM(q)=";
    support::write_free(support::TextOut::out(), {head, sq, " SUM(Q)=", sc});
    support::TextOut::out().flush();
    support::write_free(support::TextOut::err(), {head, sq, " SUM(Q)=", sc});
    support::write_free(support::TextOut::out(), {" The results may be erroneous"});
    support::write_free(support::TextOut::out(),
                        {" Using a uniform charge distribution instead of COSMO. May be wrong."});
    const float u = -sc / static_cast<float>(np);
    for (std::size_t k = 0; k < np; ++k) q[k] = u;
  }

  float s = 0;
  for (std::size_t k = 0; k < np; ++k) s = s + q[k] * v[k];
  const float eps = parametry.eps, xprefac = parametry.xprefac;
  // With eps 78.36 and xprefac 0 the factor is 77.36/78.36, about 0.987. The two units turn charge
  // squared per angstrom into kcal/mol, about 332.06 together.
  energy = -(((eps - 1.0f) / (eps + xprefac)) * 0.5f * s * lxlylz.unitlength * lxlylz.unitenergy);
}

}  // namespace orvu

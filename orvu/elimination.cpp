#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "orvu/alloc.h"
#include "orvu/data.h"
#include "orvu/orvu.h"
#include "support/format.h"
#include "support/text.h"

namespace orvu {

namespace {

// Pivot columns handled together: their row operations reach each trailing element in one
// pass, so the trailing matrix is streamed once per block instead of once per pivot.
constexpr std::size_t kBlock = 64;
// Columns of one trailing tile: the block's pivot rows over a tile stay in cache.
constexpr std::size_t kTile = 512;

struct Panel {
  float* a;
  std::size_t n;
  std::size_t i0, i1;          // pivot columns i0..i1-1 (0-based)
  const std::size_t* piv;      // row exchanged with row i0 + t
  const float* pivval;         // pivot of row i0 + t before its scaling
};

// Applies the block's exchanges, pivot-row updates and scaling, and trailing updates to the
// columns c0..c1-1. Every element sees the same operations in the same order as in the
// column-by-column elimination.
void update_columns(const Panel& p, std::size_t c0, std::size_t c1) {
  float* a = p.a;
  const std::size_t n = p.n;
  for (std::size_t t0 = c0; t0 < c1; t0 += kTile) {
    const std::size_t t1 = std::min(t0 + kTile, c1);
    const std::size_t w = t1 - t0;
    for (std::size_t i = p.i0; i < p.i1; ++i) {
      const std::size_t r = p.piv[i - p.i0];
      if (r != i) std::swap_ranges(a + i * n + t0, a + i * n + t1, a + r * n + t0);
    }
    for (std::size_t i = p.i0; i < p.i1; ++i) {
      float* ri = a + i * n + t0;
      for (std::size_t ip = p.i0; ip < i; ++ip) {
        const float m = a[i * n + ip];
        const float* rp = a + ip * n + t0;
        for (std::size_t c = 0; c < w; ++c) ri[c] = ri[c] - rp[c] * m;
      }
      const float pv = p.pivval[i - p.i0];
      for (std::size_t c = 0; c < w; ++c) ri[c] = ri[c] / pv;
    }
    for (std::size_t k = p.i1; k < n; ++k) {
      float* rk = a + k * n + t0;
      for (std::size_t ip = p.i0; ip < p.i1; ++ip) {
        const float m = a[k * n + ip];
        const float* rp = a + ip * n + t0;
        for (std::size_t c = 0; c < w; ++c) rk[c] = rk[c] - rp[c] * m;
      }
    }
  }
}

}  // namespace

void gauss(float* a, const float* b_in, float* x, std::int32_t n_in, unsigned threads) {
  if (n_in <= 0) return;
  const auto n = static_cast<std::size_t>(n_in);
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<float> b;
  std::vector<std::size_t> piv;
  std::vector<float> pivval;
  const bool ok = allocate(b, n) && allocate(piv, kBlock) && allocate(pivval, kBlock);
  check_error(ok ? 0 : 1, " Work arrays of GAUSS could not be allocated");
  std::copy(b_in, b_in + n, b.begin());

  for (std::size_t i0 = 0; i0 < n; i0 += kBlock) {
    const std::size_t i1 = std::min(i0 + kBlock, n);
    // The panel: columns i0..i1-1 of all rows below i0, eliminated pivot by pivot. Below the
    // diagonal each row keeps its multipliers, and they travel with the row when it is
    // exchanged, so the trailing columns can be brought up to date afterwards.
    for (std::size_t i = i0; i < i1; ++i) {
      std::size_t p = i;
      float best = 0;
      bool found = false;
      for (std::size_t r = i; r < n; ++r) {
        const float v = std::fabs(a[r * n + i]);
        if (std::isnan(v)) continue;
        if (!found || v > best) {
          found = true;
          best = v;
          p = r;
        }
      }
      piv[i - i0] = p;
      if (p != i) {
        std::swap(b[i], b[p]);
        std::swap_ranges(a + i * n + i0, a + i * n + i1, a + p * n + i0);
      }
      const float pv = a[i * n + i];
      check_error(pv == 0.0f ? 1 : 0, " Matrix is singular in GAUSS");
      pivval[i - i0] = pv;
      b[i] = b[i] / pv;
      float* ri = a + i * n;
      for (std::size_t j = i; j < i1; ++j) ri[j] = ri[j] / pv;
      for (std::size_t k = i + 1; k < n; ++k) {
        float* rk = a + k * n;
        const float m = rk[i];
        b[k] = b[k] - b[i] * m;
        for (std::size_t j = i + 1; j < i1; ++j) rk[j] = rk[j] - ri[j] * m;
      }
    }
    if (i1 == n) break;

    const Panel panel{a, n, i0, i1, piv.data(), pivval.data()};
    const std::size_t width = n - i1;
    // Enough work per thread to pay for starting it.
    const std::size_t work = width * (n - i0) * (i1 - i0);
    unsigned nt = threads;
    if (work < (std::size_t{1} << 20)) nt = 1;
    nt = static_cast<unsigned>(std::min<std::size_t>(nt, (width + 15) / 16));
    if (nt <= 1) {
      update_columns(panel, i1, n);
      continue;
    }
    const std::size_t chunk = ((width + nt - 1) / nt + 15) / 16 * 16;
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < nt; ++t) {
      const std::size_t c0 = i1 + t * chunk;
      if (c0 >= n) break;
      const std::size_t c1 = std::min(n, c0 + chunk);
      pool.emplace_back([&panel, c0, c1] { update_columns(panel, c0, c1); });
    }
    update_columns(panel, i1, std::min(n, i1 + chunk));
    for (std::thread& th : pool) th.join();
  }

  x[n - 1] = b[n - 1];
  for (std::size_t i = n - 1; i-- > 0;) {
    const float* ri = a + i * n;
    float s = 0;
    for (std::size_t j = i + 1; j < n; ++j) s = s + ri[j] * x[j];
    x[i] = b[i] - s;
  }
}

void gauss(float* a, const float* b, float* x, std::int32_t n) { gauss(a, b, x, n, 0); }

void cosmo_energy(const std::string& filename, std::int32_t natom, const float* x, const float* y,
                  const float* z, const float* cha, std::int32_t np_in, float* q, float& energy) {
  const auto np = static_cast<std::size_t>(std::max(np_in, 0));
  const auto na = static_cast<std::size_t>(std::max(natom, 0));
  std::vector<float> a, bm, v;
  const bool ok = allocate(a, np * np) && allocate(bm, np * na) && allocate(v, np);
  check_error(ok ? 0 : 1, " Work arrays of COSMO could not be allocated");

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
  for (std::size_t i = 0; i < np; ++i) {
    a[i * np + i] = 3.79f / std::sqrt(gepol.ap[i]);
    for (std::size_t j = i + 1; j < np; ++j) {
      const float dx = xp[i] - xp[j], dy = yp[i] - yp[j], dz = zp[i] - zp[j];
      const float d = 1.0f / std::sqrt(dz * dz + (dy * dy + dx * dx));
      a[i * np + j] = d;
      a[j * np + i] = d;
    }
  }
  for (std::size_t k = 0; k < np; ++k) {
    float s = 0;
    for (std::size_t at = 0; at < na; ++at) s = s + bm[k * na + at] * cha[at];
    v[k] = -s;
  }
  release(bm);

  gauss(a.data(), v.data(), q, np_in);
  release(a);

  float sq = 0, sc = 0;
  for (std::size_t k = 0; k < np; ++k) sq += q[k];
  for (std::size_t at = 0; at < na; ++at) sc += cha[at];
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
  energy = -(((eps - 1.0f) / (eps + xprefac)) * 0.5f * s * lxlylz.unitlength * lxlylz.unitenergy);
}

}  // namespace orvu

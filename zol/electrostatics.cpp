// The conductor-like screening model on the tesserae: surface matrix, its inverse, the solute
// potential, the screening charges and the electrostatic energy.
#include "zol/electrostatics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "support/cpus.h"
#include "support/errors.h"
#include "support/format.h"
#include "zol/blas_memory.h"
#include "zol/globals.h"
#include "zol/interfaces.h"
#include "zol/keywords.h"
#include "zol/lapack.h"

namespace zol {

namespace {

constexpr double kDiagonal = 2.0060708902921403;
constexpr double kHartreeEv = 27.2113961;
constexpr double kEvKcal = 23.060542301389;
constexpr double kEpsThreshold = 60.0;
constexpr double kAprmDefault = 0.5;

// Runs body(first, last) over 1..n split into contiguous blocks, one thread per block and at
// most `threads` of them (0: one per CPU the process may use). Every element is computed by one
// thread exactly as a sequential loop would compute it, so the results do not depend on the
// split. A thread that cannot be started runs its block here.
template <class Body>
void parallel_blocks(std::int32_t n, std::int32_t min_block, unsigned threads, const Body& body) {
  const unsigned hw = threads > 0 ? threads : support::cpu_count();
  const std::int32_t blocks =
      static_cast<std::int32_t>(std::clamp<std::int64_t>(n / std::max(min_block, 1), 1, hw));
  if (blocks <= 1) {
    if (n > 0) body(1, n);
    return;
  }
  std::vector<std::thread> pool;
  try {
    pool.reserve(static_cast<std::size_t>(blocks));
  } catch (const std::bad_alloc&) {
    body(1, n);
    return;
  }
  for (std::int32_t b = 0; b < blocks; ++b) {
    const auto first = static_cast<std::int32_t>(1 + std::int64_t{n} * b / blocks);
    const auto last = static_cast<std::int32_t>(std::int64_t{n} * (b + 1) / blocks);
    try {
      pool.emplace_back([&body, first, last] { body(first, last); });
    } catch (const std::system_error&) {
      body(first, last);
    } catch (const std::bad_alloc&) {
      body(first, last);
    }
  }
  for (auto& t : pool) t.join();
}

// OpenBLAS's thread count, where the library is OpenBLAS. The Windows build always links its
// own OpenBLAS; elsewhere another LAPACK may stand in, so the symbols are weak.
#if defined(_WIN32)
#define SOLV_BLAS_THREADS 1
extern "C" int openblas_get_num_threads(void);
extern "C" void openblas_set_num_threads(int);
constexpr bool have_blas_threads() { return true; }
#elif defined(__GNUC__)
#define SOLV_BLAS_THREADS 1
extern "C" int openblas_get_num_threads(void) __attribute__((weak));
extern "C" void openblas_set_num_threads(int) __attribute__((weak));
bool have_blas_threads() {
  return openblas_get_num_threads != nullptr && openblas_set_num_threads != nullptr;
}
#endif

[[noreturn]] void no_memory(std::int32_t np) {
  support::print("(/1x,a,i0,a)",
                 {"Not enough memory for the surface matrix of ", np, " tesserae: STOP"});
  throw support::Stop{};
}

}  // namespace

// A small factorisation gains nothing from many threads, and when the machine is busy
// OpenBLAS's threads wait for one another many times longer than the work takes (an order of
// 400 took seconds on 15 threads of a loaded machine, milliseconds on one). So the library's
// own count (or the user's OPENBLAS_NUM_THREADS) is used only from orders where the work pays
// for it: one thread per 256 rows at most. Fewer still where their buffers would not fit beside
// the matrix; when not even the caller's fits, no BLAS routine may run, for it would wait for
// ever.
BlasThreadsFor::BlasThreadsFor(int n) {
#ifdef SOLV_BLAS_THREADS
  if (!have_blas_threads()) return;
  const int current = openblas_get_num_threads();
  const int wanted = std::clamp(n / 256, 1, std::max(blas_thread_cap(current), 1));
  const int chosen = choose_blas_threads(wanted, current);
  if (chosen == 0)
    throw support::RunError("surface matrix of " + std::to_string(n) + " tesserae",
                            "the inversion's work buffer (" +
                                std::to_string(blas_footprint().buffer) +
                                " bytes) does not fit in memory");
  // A count raised stays: its threads are started and hold their buffers.
  if (chosen < current) saved_ = current;
  if (chosen != current) openblas_set_num_threads(chosen);
#else
  (void)n;
#endif
}

BlasThreadsFor::~BlasThreadsFor() {
#ifdef SOLV_BLAS_THREADS
  if (saved_ > 0) openblas_set_num_threads(saved_);
#endif
}

void reserve_matrix(std::int32_t np) {
  const std::uint64_t n = np > 0 ? static_cast<std::uint64_t>(np) : 0;
  if (n * n > tempx.a.max_size()) no_memory(np);  // also where size_t is 32 bits wide
  try {
    if (tempx.a.size() < n * n) tempx.a.resize(static_cast<std::size_t>(n * n));
    if (tempx.ipiv.size() < n) tempx.ipiv.resize(static_cast<std::size_t>(n));
  } catch (const std::bad_alloc&) {
    no_memory(np);
  } catch (const std::length_error&) {
    no_memory(np);
  }
}

void amatx(std::int32_t np) { amatx(np, 0); }

void amatx(std::int32_t np, unsigned threads) {
  reserve_matrix(np);
  if (np <= 0) return;
  const auto& p = pun;
  double* a = tempx.a.data();
  const std::size_t ld = static_cast<std::size_t>(np);
  parallel_blocks(np, 32, threads, [&](std::int32_t j0, std::int32_t j1) {
    for (std::int32_t j = j0; j <= j1; ++j) {
      double* col = a + static_cast<std::size_t>(j - 1) * ld;
      for (std::int32_t i = 1; i <= np; ++i) {
        if (i == j) {
          col[i - 1] = kDiagonal / std::sqrt(p.ap[i]);
        } else {
          const double dx = p.xp[i] - p.xp[j];
          const double dy = p.yp[i] - p.yp[j];
          const double dz = p.zp[i] - p.zp[j];
          col[i - 1] = kBohr / std::sqrt((dx * dx + dy * dy) + dz * dz);
        }
      }
    }
  });
}

void ainv(std::int32_t np) {
  amatx(np);
  int info = 0;
  if (np <= 0) {
    // LAPACK would reject the leading dimension 0 as its fourth argument; give its status
    // rather than hand it an empty matrix.
    info = -4;
  } else {
    const int n = np;
    double* a = tempx.a.data();
    int* ipiv = tempx.ipiv.data();
    BlasThreadsFor threads(n);
    dgetrf_(&n, &n, a, &n, ipiv, &info);
    // DGETRI runs blocked only with a work array of the size it asks for.
    double optimal = 0;
    const int query = -1;
    int query_info = 0;
    dgetri_(&n, a, &n, ipiv, &optimal, &query, &query_info);
    int lwork = std::max(n, query_info == 0 ? static_cast<int>(optimal) : n);
    try {
      if (tempx.work.size() < static_cast<std::size_t>(lwork)) tempx.work.resize(lwork);
    } catch (const std::bad_alloc&) {
      lwork = n;  // the unblocked inversion needs only n entries
      try {
        if (tempx.work.size() < static_cast<std::size_t>(lwork)) tempx.work.resize(lwork);
      } catch (const std::bad_alloc&) {
        no_memory(np);
      }
    }
    dgetri_(&n, a, &n, ipiv, tempx.work.data(), &lwork, &info);
  }
  if (info != 0) {
    support::print("(/1x,'Inversion of matrix A failed info=',i0)", {std::int32_t{info}});
    throw support::Stop{};
  }
}

double mepq(std::int32_t n, const double* c, const double* x, const double* y, const double* z,
            double px, double py, double pz, double poslv) {
  double v = 0;
  for (std::int32_t i = 1; i <= n; ++i)
    v = v + c[i] / softened_distance(px, py, pz, x[i], y[i], z[i], poslv);
  return v;
}

double qsini(std::int32_t natom, const double* qatom, std::int32_t np, double* qs, double* pot,
             double poslv, double f, unsigned threads) {
  if (np <= 0) return 0;
  if (tempx.a.size() < static_cast<std::size_t>(np) * static_cast<std::size_t>(np))
    throw support::RunError("screening charges",
                            "no inverse surface matrix for " + std::to_string(np) + " tesserae");
  const auto& p = pun;
  const auto& s = csfe;
  parallel_blocks(np, 64, threads, [&](std::int32_t k0, std::int32_t k1) {
    for (std::int32_t k = k0; k <= k1; ++k) {
      pot[k] = mepq(natom, qatom, s.xe.data(), s.ye.data(), s.ze.data(), p.xp[k], p.yp[k], p.zp[k],
                    poslv);
    }
  });

  // Row sums of the inverse, read column by column: each sum still runs over ascending j.
  const double* a = tempx.a.data();
  const std::size_t ld = static_cast<std::size_t>(np);
  std::vector<double> sum(ld + 1, 0.0);
  parallel_blocks(np, 64, threads, [&](std::int32_t k0, std::int32_t k1) {
    double* s = sum.data() + k0;
    const std::size_t len = static_cast<std::size_t>(k1 - k0 + 1);
    for (std::int32_t j = 1; j <= np; ++j) {
      const double* col = a + static_cast<std::size_t>(j - 1) * ld + (k0 - 1);
      const double pj = pot[j];
      for (std::size_t r = 0; r < len; ++r) s[r] = s[r] + col[r] * pj;
    }
    for (std::size_t r = 0; r < len; ++r) qs[k0 + static_cast<std::int32_t>(r)] = -(s[r] * f);
  });

  double total = 0;
  for (std::int32_t k = 1; k <= np; ++k) total = total + qs[k] * pot[k];
  return (total * kHartreeEv) * 0.5;
}

double dielectric_factor(double eps) {
  double x = 0;
  if (!findr(key("APRM"), x)) x = eps > kEpsThreshold ? 0.0 : kAprmDefault;
  return (eps - 1.0) / (eps + x);
}

void solv(std::int32_t natom, std::int32_t np) {
  const double f = dielectric_factor(solvent.eps);
  const double epol =
      qsini(natom, dens.qatom.data(), np, dens.qs.data(), dens.pot.data(), solvent.poslv, f);
  const double e = kEvKcal * epol;
  double dg = 0;
  double e_scaled = 0;
  zolcor(natom, np, dens.qs.data(), e, solvent.qtype, dg, e_scaled);
}

}  // namespace zol

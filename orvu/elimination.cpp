#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "orvu/alloc.h"
#include "orvu/orvu.h"
#include "support/cpus.h"

namespace orvu {

namespace {

// ThreadSanitizer's run time is not up yet when the clones' resolvers run at load time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define ORVU_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define ORVU_WIDE_VECTORS
#endif

// Pivot columns handled together: their row operations reach each trailing element in one
// pass, so the trailing matrix is streamed once per block instead of once per pivot.
constexpr std::size_t kBlock = 64;
// Columns of one trailing tile: the block's pivot rows over a tile stay in cache.
constexpr std::size_t kTile = 512;

struct Panel {
  float* a;
  std::size_t n;
  std::size_t i0, i1;      // pivot columns i0..i1-1 (0-based)
  const std::size_t* piv;  // row exchanged with row i0 + t
  const float* pivval;     // pivot of row i0 + t before its scaling
};

// Four trailing rows take four pivot rows' updates per pass over a tile; each element still
// receives them one after the other in ascending pivot order.
inline void rows4(float* __restrict r0, float* __restrict r1, float* __restrict r2,
                  float* __restrict r3, const float* __restrict p0, const float* __restrict p1,
                  const float* __restrict p2, const float* __restrict p3, const float* m0,
                  const float* m1, const float* m2, const float* m3, std::size_t w) {
  const float a0 = m0[0], a1 = m0[1], a2 = m0[2], a3 = m0[3];
  const float b0 = m1[0], b1 = m1[1], b2 = m1[2], b3 = m1[3];
  const float c0 = m2[0], c1 = m2[1], c2 = m2[2], c3 = m2[3];
  const float d0 = m3[0], d1 = m3[1], d2 = m3[2], d3 = m3[3];
  for (std::size_t c = 0; c < w; ++c) {
    const float q0 = p0[c], q1 = p1[c], q2 = p2[c], q3 = p3[c];
    float v = r0[c];
    v = v - q0 * a0;
    v = v - q1 * a1;
    v = v - q2 * a2;
    v = v - q3 * a3;
    r0[c] = v;
    v = r1[c];
    v = v - q0 * b0;
    v = v - q1 * b1;
    v = v - q2 * b2;
    v = v - q3 * b3;
    r1[c] = v;
    v = r2[c];
    v = v - q0 * c0;
    v = v - q1 * c1;
    v = v - q2 * c2;
    v = v - q3 * c3;
    r2[c] = v;
    v = r3[c];
    v = v - q0 * d0;
    v = v - q1 * d1;
    v = v - q2 * d2;
    v = v - q3 * d3;
    r3[c] = v;
  }
}

inline void row4(float* __restrict r, const float* __restrict p0, const float* __restrict p1,
                 const float* __restrict p2, const float* __restrict p3, const float* m,
                 std::size_t w) {
  const float a0 = m[0], a1 = m[1], a2 = m[2], a3 = m[3];
  for (std::size_t c = 0; c < w; ++c) {
    float v = r[c];
    v = v - p0[c] * a0;
    v = v - p1[c] * a1;
    v = v - p2[c] * a2;
    v = v - p3[c] * a3;
    r[c] = v;
  }
}

inline void row1(float* __restrict r, const float* __restrict p, float m, std::size_t w) {
  for (std::size_t c = 0; c < w; ++c) r[c] = r[c] - p[c] * m;
}

// Applies the block's exchanges, pivot-row updates and scaling, and trailing updates to the
// columns c0..c1-1. Every element sees the same operations in the same order as in the
// column-by-column elimination. Compiled for wider vectors too: without contraction, the
// arithmetic of each element is the same on every path.
ORVU_WIDE_VECTORS void update_columns(const Panel& p, std::size_t c0, std::size_t c1) {
  float* a = p.a;
  const std::size_t n = p.n;
  const std::size_t nb = p.i1 - p.i0;
  for (std::size_t t0 = c0; t0 < c1; t0 += kTile) {
    const std::size_t t1 = std::min(t0 + kTile, c1);
    const std::size_t w = t1 - t0;
    for (std::size_t i = p.i0; i < p.i1; ++i) {
      const std::size_t r = p.piv[i - p.i0];
      if (r != i) std::swap_ranges(a + i * n + t0, a + i * n + t1, a + r * n + t0);
    }
    for (std::size_t i = p.i0; i < p.i1; ++i) {
      float* ri = a + i * n + t0;
      for (std::size_t ip = p.i0; ip < i; ++ip) row1(ri, a + ip * n + t0, a[i * n + ip], w);
      const float pv = p.pivval[i - p.i0];
      for (std::size_t c = 0; c < w; ++c) ri[c] = ri[c] / pv;
    }
    const std::size_t nb4 = p.i0 + nb / 4 * 4;
    std::size_t k = p.i1;
    for (; k + 4 <= n; k += 4) {
      float* r0 = a + k * n;
      float* r1 = r0 + n;
      float* r2 = r1 + n;
      float* r3 = r2 + n;
      for (std::size_t ip = p.i0; ip < nb4; ip += 4) {
        const float* q = a + ip * n + t0;
        rows4(r0 + t0, r1 + t0, r2 + t0, r3 + t0, q, q + n, q + 2 * n, q + 3 * n, r0 + ip, r1 + ip,
              r2 + ip, r3 + ip, w);
      }
      for (std::size_t ip = nb4; ip < p.i1; ++ip) {
        const float* q = a + ip * n + t0;
        row1(r0 + t0, q, r0[ip], w);
        row1(r1 + t0, q, r1[ip], w);
        row1(r2 + t0, q, r2[ip], w);
        row1(r3 + t0, q, r3[ip], w);
      }
    }
    for (; k < n; ++k) {
      float* rk = a + k * n;
      for (std::size_t ip = p.i0; ip < nb4; ip += 4) {
        const float* q = a + ip * n + t0;
        row4(rk + t0, q, q + n, q + 2 * n, q + 3 * n, rk + ip, w);
      }
      for (std::size_t ip = nb4; ip < p.i1; ++ip) row1(rk + t0, a + ip * n + t0, rk[ip], w);
    }
  }
}

// One solve's panel: the columns i0..i1-1 of rows i0..n-1, copied out into a dense buffer so
// that the column-by-column steps do not stride through the whole matrix.
struct Solver {
  std::size_t n;
  std::vector<float>& b;
  float* p = nullptr;  // row r, column j at p[(r - i0) * kBlock + (j - i0)]
  std::size_t i0 = 0, i1 = 0;
  std::size_t* piv = nullptr;
  float* pivval = nullptr;
  bool singular = false;

  float* row(std::size_t r) const { return p + (r - i0) * kBlock; }

  // Pivot choice, exchange within the panel columns, and scaling of pivot row i.
  void pivot(std::size_t i) noexcept {
    std::size_t pr = i;
    float best = 0;
    bool found = false;
    for (std::size_t r = i; r < n; ++r) {
      const float v = std::fabs(row(r)[i - i0]);
      if (std::isnan(v)) continue;
      if (!found || v > best) {
        found = true;
        best = v;
        pr = r;
      }
    }
    piv[i - i0] = pr;
    if (pr != i) {
      std::swap(b[i], b[pr]);
      std::swap_ranges(row(i), row(i) + (i1 - i0), row(pr));
    }
    float* ri = row(i);
    const float pv = ri[i - i0];
    if (pv == 0.0f) {
      singular = true;
      return;
    }
    pivval[i - i0] = pv;
    b[i] = b[i] / pv;
    for (std::size_t j = i - i0; j < i1 - i0; ++j) ri[j] = ri[j] / pv;
  }

  // The rows below pivot i, over the rest of the panel. Below the diagonal each row keeps
  // its multipliers, and they travel with the row when it is exchanged, so the trailing
  // columns can be brought up to date afterwards.
  void eliminate(std::size_t i) noexcept {
    const float* ri = row(i);
    for (std::size_t k = i + 1; k < n; ++k) {
      float* rk = row(k);
      const float m = rk[i - i0];
      b[k] = b[k] - b[i] * m;
      for (std::size_t j = i + 1 - i0; j < i1 - i0; ++j) rk[j] = rk[j] - ri[j] * m;
    }
  }

  // Factors the panel of block i0 of matrix a; false on a zero pivot.
  ORVU_WIDE_VECTORS bool factor(float* a, std::size_t first, std::size_t* pv_rows,
                                float* pv_vals) noexcept {
    i0 = first;
    i1 = std::min(i0 + kBlock, n);
    piv = pv_rows;
    pivval = pv_vals;
    for (std::size_t r = i0; r < n; ++r) std::copy(a + r * n + i0, a + r * n + i1, row(r));
    for (std::size_t i = i0; i < i1 && !singular; ++i) {
      pivot(i);
      if (!singular) eliminate(i);
    }
    for (std::size_t r = i0; r < n; ++r) std::copy(row(r), row(r) + (i1 - i0), a + r * n + i0);
    return !singular;
  }
};

// The threads meet once per block of pivots: a short spin is cheaper than sleeping. The last
// to arrive runs the serial part, if any, before releasing the others.
class StepBarrier {
 public:
  explicit StepBarrier(unsigned n) : n_(n) {}
  template <class F>
  void arrive_and_wait(F&& serial) {
    const unsigned g = generation_.load(std::memory_order_acquire);
    if (count_.fetch_add(1, std::memory_order_acq_rel) + 1 == n_) {
      serial();
      count_.store(0, std::memory_order_relaxed);
      generation_.fetch_add(1, std::memory_order_release);
      return;
    }
    for (unsigned spins = 0; generation_.load(std::memory_order_acquire) == g; ++spins) {
      if (spins > 2000) std::this_thread::yield();
    }
  }

 private:
  const unsigned n_;
  std::atomic<unsigned> count_{0};
  std::atomic<unsigned> generation_{0};
};

// Below this order a solve is cheaper on one thread than shared.
constexpr std::size_t kSharedOrder = 512;

}  // namespace

void gauss(float* a, const float* b_in, float* x, std::int32_t n_in, unsigned threads) {
  if (n_in <= 0) return;
  const auto n = static_cast<std::size_t>(n_in);
  if (threads == 0) threads = support::cpu_count();
  std::vector<float> b;
  std::vector<std::size_t> piv;
  std::vector<float> pivval;
  const bool ok = allocate(b, n) && allocate(piv, kBlock) && allocate(pivval, kBlock);
  check_error(ok ? 0 : 1, " Work arrays of GAUSS could not be allocated");
  std::copy(b_in, b_in + n, b.begin());
  std::vector<float> panel_buffer;
  check_error(allocate(panel_buffer, n * kBlock) ? 0 : 1,
              " Work arrays of GAUSS could not be allocated");
  Solver sv{n, b, panel_buffer.data()};
  auto factor = [&](std::size_t i0, std::size_t* pv_rows, float* pv_vals) {
    return sv.factor(a, i0, pv_rows, pv_vals);
  };

  auto serial = [&] {
    for (std::size_t i0 = 0; i0 < n; i0 += kBlock) {
      const std::size_t i1 = std::min(i0 + kBlock, n);
      check_error(factor(i0, piv.data(), pivval.data()) ? 0 : 1, " Matrix is singular in GAUSS");
      if (i1 < n) update_columns(Panel{a, n, i0, i1, piv.data(), pivval.data()}, i1, n);
    }
  };
  const unsigned want = n < kSharedOrder ? 1u : threads;
  if (want == 1) {
    serial();
  } else {
    // Look-ahead: while threads 1.. bring the far columns up to date with block b, thread 0
    // updates the columns of block b+1 first and factors that panel, so the serial panel work
    // overlaps the parallel updates. The threads meet once per block; each element still sees
    // its operations in the column-by-column order. Two sets of pivot records alternate.
    std::vector<std::size_t> piv2;
    std::vector<float> pivval2;
    check_error(allocate(piv2, kBlock) && allocate(pivval2, kBlock) ? 0 : 1,
                " Work arrays of GAUSS could not be allocated");
    std::size_t* rows[2] = {piv.data(), piv2.data()};
    float* vals[2] = {pivval.data(), pivval2.data()};
    // The helpers wait until the number of threads the system granted is known.
    unsigned nt = 0;
    bool first = false;
    std::optional<StepBarrier> sync;
    std::atomic<bool> go{false};
    // Thread 0 may find the next zero pivot while a late helper is still leaving the last
    // barrier, so the helpers never read sv.singular: the last thread to arrive copies it
    // here while every thread waits, and all of them leave at the same step.
    bool stop = false;
    auto publish = [&] { stop = sv.singular; };
    auto worker = [&](unsigned t) {
      if (!first) return;
      std::size_t blk = 0;
      for (std::size_t i0 = 0; i0 < n; i0 += kBlock, ++blk) {
        const std::size_t i1 = std::min(i0 + kBlock, n);
        if (i1 >= n) break;
        const std::size_t i2 = std::min(i1 + kBlock, n);
        const Panel panel{a, n, i0, i1, rows[blk % 2], vals[blk % 2]};
        if (t == 0) {
          update_columns(panel, i1, i2);
          factor(i1, rows[(blk + 1) % 2], vals[(blk + 1) % 2]);
        } else if (i2 < n) {
          const std::size_t width = n - i2, parts = nt - 1, u = t - 1;
          const std::size_t c0 = i2 + width * u / parts, c1 = i2 + width * (u + 1) / parts;
          if (c0 < c1) update_columns(panel, c0, c1);
        }
        sync->arrive_and_wait(publish);
        if (stop) return;
      }
    };
    auto helper = [&](unsigned t) {
      while (!go.load(std::memory_order_acquire)) std::this_thread::yield();
      worker(t);
    };
    std::vector<std::thread> pool;
    pool.reserve(want - 1);
    for (unsigned t = 1; t < want; ++t)
      if (!start_thread(pool, helper, t)) break;
    nt = static_cast<unsigned>(pool.size()) + 1;
    if (nt == 1) {
      serial();
    } else {
      first = factor(0, rows[0], vals[0]);
      sync.emplace(nt);
      go.store(true, std::memory_order_release);
      worker(0);
      for (std::thread& th : pool) th.join();
      check_error(sv.singular ? 1 : 0, " Matrix is singular in GAUSS");
    }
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

}  // namespace orvu

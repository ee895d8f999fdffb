// Times gauss at n = 2000, 4000 and 8000 against the plain loops on the same system and checks
// that both give the same bits, and against single-precision LAPACK (SGETRF + SGETRS) on the
// same number of threads. Usage: bench_gauss [n...] [--plain-max N] [--threads T]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/machine.h"
#include "gauss_plain.h"
#include "orvu/orvu.h"
#include "support/cpus.h"

// OpenBLAS, linked into this benchmark only. The trailing length is the hidden length of the
// character argument trans.
extern "C" {
void sgetrf_(const int* m, const int* n, float* a, const int* lda, int* ipiv, int* info);
void sgetrs_(const char* trans, const int* n, const int* nrhs, const float* a, const int* lda,
             const int* ipiv, float* b, const int* ldb, int* info, std::size_t trans_len);
char* openblas_get_config(void);
int openblas_get_num_threads(void);
void openblas_set_num_threads(int n);
}

namespace {

using bench::cpu_model;
using bench::seconds_since;

// A surface-like matrix: a strong diagonal and 1/r couplings between points on a sphere.
std::vector<float> system_matrix(int n) {
  std::mt19937 gen(1234);
  std::normal_distribution<float> d(0.0f, 1.0f);
  std::vector<float> x(n), y(n), z(n);
  for (int i = 0; i < n; ++i) {
    float a = d(gen), b = d(gen), c = d(gen);
    const float r = std::sqrt(a * a + b * b + c * c) / 6.0f;
    x[i] = a / r;
    y[i] = b / r;
    z[i] = c / r;
  }
  std::vector<float> m(static_cast<std::size_t>(n) * n);
  for (int i = 0; i < n; ++i) {
    m[static_cast<std::size_t>(i) * n + i] = 3.79f / std::sqrt(0.05f);
    for (int j = i + 1; j < n; ++j) {
      const float dx = x[i] - x[j], dy = y[i] - y[j], dz = z[i] - z[j];
      const float v = 1.0f / std::sqrt(dz * dz + (dy * dy + dx * dx) + 1e-3f);
      m[static_cast<std::size_t>(i) * n + j] = m[static_cast<std::size_t>(j) * n + i] = v;
    }
  }
  return m;
}

// Solves with SGETRF + SGETRS; the matrix is symmetric, so its row-major store is also the
// column-major one LAPACK expects. Returns the seconds taken, or a negative value on failure.
double solve_lapack(std::vector<float> a, const std::vector<float>& b, std::vector<float>& x,
                    int n) {
  std::vector<int> ipiv(n);
  x = b;
  const int one = 1;
  int info = 0;
  const auto t0 = std::chrono::steady_clock::now();
  sgetrf_(&n, &n, a.data(), &n, ipiv.data(), &info);
  if (info == 0) sgetrs_("N", &n, &one, a.data(), &n, ipiv.data(), x.data(), &n, &info, 1);
  const double t = seconds_since(t0);
  return info == 0 ? t : -1.0;
}

// Largest difference between two solutions, relative to the largest entry of the first.
double max_rel_diff(const std::vector<float>& u, const std::vector<float>& v) {
  double d = 0, m = 0;
  for (std::size_t k = 0; k < u.size(); ++k) {
    d = std::max(d, std::fabs(static_cast<double>(u[k]) - v[k]));
    m = std::max(m, std::fabs(static_cast<double>(u[k])));
  }
  return m > 0 ? d / m : d;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  int plain_max = 4000;
  unsigned threads = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--plain-max") == 0 && i + 1 < argc) {
      plain_max = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
      threads = static_cast<unsigned>(std::atoi(argv[++i]));
    } else {
      sizes.push_back(std::atoi(argv[i]));
    }
  }
  if (sizes.empty()) sizes = {2000, 4000, 8000};
  const unsigned used = threads ? threads : support::cpu_count();
  openblas_set_num_threads(static_cast<int>(used));
  double load[3] = {0, 0, 0};
  getloadavg(load, 3);
  std::printf("machine: %ld online processors (nproc), CPU %s\n", sysconf(_SC_NPROCESSORS_ONLN),
              cpu_model().c_str());
  std::printf("BLAS: %s\n", openblas_get_config());
  std::printf("threads: gauss %u, BLAS %d\n", used, openblas_get_num_threads());
  std::printf("load average: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
  std::printf("%6s %12s %12s %9s %9s %12s %13s %9s\n", "n", "gauss [s]", "plain [s]", "speed-up",
              "bits", "LAPACK [s]", "gauss/LAPACK", "max diff");
  for (int n : sizes) {
    const std::vector<float> a = system_matrix(n);
    std::vector<float> b(n);
    for (int k = 0; k < n; ++k) b[k] = 1.0f / (1.0f + 0.001f * k);
    std::vector<float> work = a, x(n);
    auto t0 = std::chrono::steady_clock::now();
    orvu::gauss(work.data(), b.data(), x.data(), n, threads);
    const double fast = seconds_since(t0);
    char plain_cols[64];
    if (n <= plain_max) {
      std::vector<float> want;
      t0 = std::chrono::steady_clock::now();
      orvu_test::gauss_plain(a, b, want, n);
      const double plain = seconds_since(t0);
      const bool same = std::memcmp(want.data(), x.data(), x.size() * sizeof(float)) == 0;
      std::snprintf(plain_cols, sizeof plain_cols, "%12.3f %9.1f %9s", plain, plain / fast,
                    same ? "identical" : "DIFFER");
    } else {
      std::snprintf(plain_cols, sizeof plain_cols, "%12s %9s %9s", "-", "-", "-");
    }
    work.clear();
    work.shrink_to_fit();
    std::vector<float> xl;
    const double lapack = solve_lapack(a, b, xl, n);
    if (lapack < 0) {
      std::printf("%6d %12.3f %s %12s %13s %9s\n", n, fast, plain_cols, "failed", "-", "-");
    } else {
      std::printf("%6d %12.3f %s %12.3f %13.2f %9.1e\n", n, fast, plain_cols, lapack, fast / lapack,
                  max_rel_diff(xl, x));
    }
    std::fflush(stdout);
  }
  return 0;
}

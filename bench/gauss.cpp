// Times gauss at n = 2000, 4000 and 8000 against the plain loops on the same system and checks
// that both give the same bits. Usage: bench_gauss [n...] [--plain-max N] [--threads T]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "gauss_plain.h"
#include "orvu/orvu.h"

namespace {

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

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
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
  const unsigned used = threads ? threads : std::max(1u, std::thread::hardware_concurrency());
  std::printf("threads: %u\n", used);
  std::printf("%6s %12s %12s %9s %s\n", "n", "gauss [s]", "plain [s]", "speed-up", "bits");
  for (int n : sizes) {
    const std::vector<float> a = system_matrix(n);
    std::vector<float> b(n);
    for (int k = 0; k < n; ++k) b[k] = 1.0f / (1.0f + 0.001f * k);
    std::vector<float> work = a, x(n);
    auto t0 = std::chrono::steady_clock::now();
    orvu::gauss(work.data(), b.data(), x.data(), n, threads);
    const double fast = seconds_since(t0);
    if (n <= plain_max) {
      std::vector<float> want;
      t0 = std::chrono::steady_clock::now();
      orvu_test::gauss_plain(a, b, want, n);
      const double plain = seconds_since(t0);
      const bool same = std::memcmp(want.data(), x.data(), x.size() * sizeof(float)) == 0;
      std::printf("%6d %12.3f %12.3f %9.1f %s\n", n, fast, plain, plain / fast,
                  same ? "identical" : "DIFFER");
    } else {
      std::printf("%6d %12.3f %12s %9s %s\n", n, fast, "-", "-", "-");
    }
    std::fflush(stdout);
  }
  return 0;
}

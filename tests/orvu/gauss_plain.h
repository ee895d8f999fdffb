// The elimination written as plain column-by-column loops on an n x n row-major matrix: the
// arithmetic the fast solver must reproduce bit for bit.
#pragma once

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace orvu_test {

// Returns false on a zero pivot.
inline bool gauss_plain(std::vector<float> a, std::vector<float> b, std::vector<float>& x,
                        std::int32_t n) {
  const auto N = static_cast<std::size_t>(n);
  x.assign(N, 0.0f);
  if (n <= 0) return true;
  auto A = [&](std::size_t r, std::size_t c) -> float& { return a[r * N + c]; };
  for (std::size_t i = 0; i < N; ++i) {
    std::size_t p = i;
    float best = 0;
    bool found = false;
    for (std::size_t r = i; r < N; ++r) {
      const float v = std::fabs(A(r, i));
      if (std::isnan(v)) continue;
      if (!found || v > best) {
        found = true;
        best = v;
        p = r;
      }
    }
    if (p != i) {
      std::swap(b[i], b[p]);
      for (std::size_t j = i; j < N; ++j) std::swap(A(i, j), A(p, j));
    }
    const float piv = A(i, i);
    if (piv == 0.0f) return false;
    b[i] = b[i] / piv;
    for (std::size_t j = i; j < N; ++j) A(i, j) = A(i, j) / piv;
    for (std::size_t k = i + 1; k < N; ++k) {
      const float m = A(k, i);
      b[k] = b[k] - b[i] * m;
      for (std::size_t j = i; j < N; ++j) A(k, j) = A(k, j) - A(i, j) * m;
    }
  }
  x[N - 1] = b[N - 1];
  for (std::size_t i = N - 1; i-- > 0;) {
    float s = 0;
    for (std::size_t j = i + 1; j < N; ++j) s = s + A(i, j) * x[j];
    x[i] = b[i] - s;
  }
  return true;
}

}  // namespace orvu_test

// Preloaded into zol by zol_end_to_end_bench: times zol's own DGETRF and DGETRI calls, so that
// what zol spends beside its inversion can be told apart from a load that slows the inversion.
// Appends "seconds" of every call to the file named by ZOL_BENCH_INVERSION_TIMES.
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Getrf = void (*)(const int*, const int*, double*, const int*, int*, int*);
using Getri = void (*)(const int*, double*, const int*, const int*, double*, const int*, int*);

template <class F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void note(std::chrono::steady_clock::time_point t0) {
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (const char* path = std::getenv("ZOL_BENCH_INVERSION_TIMES"))
    if (std::FILE* f = std::fopen(path, "a")) {
      std::fprintf(f, "%.6f\n", s);
      std::fclose(f);
    }
}

}  // namespace

extern "C" void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv,
                        int* info) {
  static const Getrf f = next<Getrf>("dgetrf_");
  const auto t0 = std::chrono::steady_clock::now();
  f(m, n, a, lda, ipiv, info);
  note(t0);
}

extern "C" void dgetri_(const int* n, double* a, const int* lda, const int* ipiv, double* work,
                        const int* lwork, int* info) {
  static const Getri f = next<Getri>("dgetri_");
  const auto t0 = std::chrono::steady_clock::now();
  f(n, a, lda, ipiv, work, lwork, info);
  note(t0);
}

// Runs the Windows LAPACK through the routines that stand in for the Fortran run-time: the
// string concatenation, an inversion (OpenBLAS's DGETRF, DGETRI built from LAPACK's source),
// then an illegal argument that must end the run with the reference message from zol's own
// XERBLA, not OpenBLAS's. Its output is compared with lapack_runtime.out, CR LF included.
#include <cstddef>
#include <cstdio>

#include "zol/lapack.h"

extern "C" void _gfortran_concat_string(std::size_t dest_len, char* dest, std::size_t len1,
                                        const char* s1, std::size_t len2, const char* s2);

int main() {
  char dest[6];
  _gfortran_concat_string(6, dest, 2, "UN", 2, "LD");
  std::printf("[%.6s]\n", dest);
  _gfortran_concat_string(3, dest, 2, "UN", 2, "LD");
  std::printf("[%.3s]\n", dest);
  _gfortran_concat_string(1, dest, 2, "UN", 2, "LD");
  std::printf("[%.1s]\n", dest);

  // The inverse of [[4 3] [6 3]] is [[-0.5 0.5] [1 -2/3]].
  int n = 2, info = 0, lwork = 64;
  int ipiv[2];
  double a[4] = {4, 6, 3, 3}, work[64];
  dgetrf_(&n, &n, a, &n, ipiv, &info);
  dgetri_(&n, a, &n, ipiv, work, &lwork, &info);
  std::printf("%d %.6f %.6f %.6f %.6f\n", info, a[0], a[2], a[1], a[3]);

  int bad = -1;
  dgetrf_(&bad, &n, a, &n, ipiv, &info);
  std::printf("not reached\n");
  return 1;
}

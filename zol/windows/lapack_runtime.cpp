// Two parts of the Fortran run-time for LAPACK's routines: XERBLA, which DGETRI and OpenBLAS
// call, and the string concatenation that other LAPACK routines use. The Fortran run-time
// library itself is not linked: at start-up it puts standard output into binary mode, and every
// line would lose its CR.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {

// LAPACK's error handler, called on an illegal argument: the reference message, then the end
// of the run as by a Fortran STOP.
void xerbla_(const char* srname, const int* info, std::size_t srname_len) {
  std::size_t n = srname_len;
  while (n > 0 && srname[n - 1] == ' ') --n;
  char number[3] = "**";
  if (*info >= -9 && *info <= 99) std::snprintf(number, sizeof number, "%2d", *info);
  std::printf(" ** On entry to %.*s parameter number %s had an illegal value\n",
              static_cast<int>(n), srname, number);
  std::fflush(stdout);
  std::exit(0);
}

// Fortran's // into a fixed-length result: the two strings one after the other, cut to the
// result's length or padded with blanks.
void _gfortran_concat_string(std::size_t dest_len, char* dest, std::size_t len1, const char* s1,
                             std::size_t len2, const char* s2) {
  if (len1 >= dest_len) {
    std::memcpy(dest, s1, dest_len);
    return;
  }
  std::memcpy(dest, s1, len1);
  dest += len1;
  dest_len -= len1;
  if (len2 >= dest_len) {
    std::memcpy(dest, s2, dest_len);
    return;
  }
  std::memcpy(dest, s2, len2);
  std::memset(dest + len2, ' ', dest_len - len2);
}
}

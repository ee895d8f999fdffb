// The Fortran entries of LAPACK and BLAS that zol calls. Every argument goes by address; the
// integers are the library's default 32-bit ones.
#pragma once

#include <cstddef>

extern "C" {

// LU factorisation with partial pivoting, in place.
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);

// Inverse from the LU factors, in place; lwork = -1 asks for the optimal work size in work[0].
void dgetri_(const int* n, double* a, const int* lda, const int* ipiv, double* work,
             const int* lwork, int* info);

// C = alpha * op(A) * op(B) + beta * C. The two trailing lengths are the hidden lengths of the
// character arguments transa and transb (pass 1 and 1).
void dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k,
            const double* alpha, const double* a, const int* lda, const double* b, const int* ldb,
            const double* beta, double* c, const int* ldc, std::size_t transa_len,
            std::size_t transb_len);
}

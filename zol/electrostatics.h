// The routines of the electrostatic model below amatx, ainv and solv (interfaces.h): the matrix
// store, the solute potential and the screening charges. Arrays are 1-based: entry 0 unused.
#pragma once

#include <cmath>
#include <cstdint>

namespace zol {

// The bohr in angstrom.
inline constexpr double kBohr = 0.529177249;

// The distance in bohr from (x, y, z) to (px, py, pz), in angstrom, softened by poslv: the
// denominator of each charge's term in the solute potential.
inline double softened_distance(double px, double py, double pz, double x, double y, double z,
                                double poslv) {
  const double dx = (px - x) / kBohr;
  const double dy = (py - y) / kBohr;
  const double dz = (pz - z) / kBohr;
  return std::sqrt(((dx * dx + dy * dy) + dz * dz) + poslv);
}

// Makes tempx hold an np x np matrix and np pivots; a store that cannot be had ends the run.
void reserve_matrix(std::int32_t np);

// amatx on at most `threads` threads (0: one per CPU the process may use); the matrix is the
// same for every count.
void amatx(std::int32_t np, unsigned threads);

// Sets OpenBLAS's thread count for BLAS work on a matrix of order n while it lives, and puts
// back a count it lowered. Throws a RunError when not even the caller's work buffer fits.
class BlasThreadsFor {
 public:
  explicit BlasThreadsFor(int n);
  ~BlasThreadsFor();
  BlasThreadsFor(const BlasThreadsFor&) = delete;
  BlasThreadsFor& operator=(const BlasThreadsFor&) = delete;

 private:
  [[maybe_unused]] int saved_ = 0;
};

// Potential (atomic units) at (px, py, pz) of the n charges c at (x, y, z), in angstrom.
double mepq(std::int32_t n, const double* c, const double* x, const double* y, const double* z,
            double px, double py, double pz, double poslv);

// Fills pot and qs of tesserae 1..np from the atom charges and the inverse in tempx; returns the
// polarisation energy in eV. At most `threads` threads (0: one per CPU the process may use),
// with the same results for every count.
double qsini(std::int32_t natom, const double* qatom, std::int32_t np, double* qs, double* pot,
             double poslv, double f, unsigned threads = 0);

// (eps - 1) / (eps + x), with x from APRM or by the dielectric threshold.
double dielectric_factor(double eps);

}  // namespace zol

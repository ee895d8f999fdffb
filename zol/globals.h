// zol's global data blocks. They live for the whole run and start zero or blank; each is
// written by the routines named beside it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "surface/config.h"
#include "surface/tables.h"

namespace zol {

using Z = surf::ZolConfig;

// Keyword string: 800 characters, upper-cased; blank until the keyword file is read.
inline std::string keywrd(800, ' ');

// Solvent settings (slvprm, parg).
struct Solvent {
  double eps = 0;
  double n = 0;
  double poslv = 0;
  std::string name = std::string(20, ' ');
  std::string qtype = std::string(20, ' ');
};
inline Solvent solvent;

// Charges and potentials, 1-based: qatom(1..natom), pot and qs (1..np).
struct Dens {
  std::array<double, Z::mp + 1> qatom{}, pot{}, qs{};
};
inline Dens dens;

// Allocates like std::allocator but leaves elements made without a value uninitialised, so
// that resizing the matrix store does not zero np*np values on one thread just before amatx or
// the surface file overwrites them all.
template <class T>
struct NoInit : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = NoInit<U>;
  };
  NoInit() = default;
  template <class U>
  NoInit(const NoInit<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

using MatrixStore = std::vector<double, NoInit<double>>;

// The store against plain values, element by element.
inline bool operator==(const MatrixStore& a, const std::vector<double>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// The surface matrix of the np tesserae and then its inverse, column by column with leading
// dimension np (0-based: element (i, j), 1-based, at a[(j - 1) * np + (i - 1)]).
struct Tempx {
  MatrixStore a;
  std::vector<double> work;
  std::vector<std::int32_t> ipiv;
};
inline Tempx tempx;

// Correction coefficients by atomic number 1..86 (entry 0 unused) and the scale factor.
struct Spgf {
  std::array<double, 87> area_coef{}, charge_coef{}, charge_area_coef{}, extra_coef{};
  double p_scale = 0;
};
inline Spgf spgf;

// The generator's tables in zol's configuration.
inline auto& csfe = surf::csfe<Z>;
inline auto& pun = surf::pun<Z>;
inline auto& radii = surf::radii;

// Every block above as a fresh process starts it, for runs one after another in one process.
inline void reset_globals() {
  keywrd.assign(800, ' ');
  solvent = Solvent{};
  dens = Dens{};
  tempx = Tempx{};
  spgf = Spgf{};
  csfe = {};
  pun = {};
  surf::poli<Z> = {};
  surf::penta<Z> = {};
  radii = {};
}

}  // namespace zol

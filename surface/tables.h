// The tables the surface generator shares with its callers: spheres, tesserae, the unit-sphere
// geometry and (zol) the element radii. Every table is 1-based, entry 0 unused, so indices
// match the ones the programs print and store.
#pragma once

#include <array>
#include <cstdint>

#include "surface/config.h"

namespace surf {

// Sphere state codes.
enum : int {
  kZeroRadius = 1,  // takes no part in the surface
  kEngulfed = 2,    // engulfed by a newer added sphere
  kHidden = 3,      // occludes but carries no tesserae
  kZeroArea = 4,    // whole surface covered by other spheres
  kHiddenNear = 5,  // hidden sphere near a visible one
  kVisible = 6,     // carries tesserae
};

template <class C>
struct Csfe {
  using real = typename C::real;
  std::array<real, C::mc + 1> xe{}, ye{}, ze{}, re{};
  std::array<typename C::state, C::mc + 1> iuse{};
  std::array<std::int32_t, C::has_iz ? C::mc + 1 : 1> iz{};
};

template <class C>
struct Pun {
  using real = typename C::real;
  std::array<std::int32_t, C::mp + 1> ito{}, iso{}, isa{};
  std::array<real, C::mp + 1> xp{}, yp{}, zp{}, ap{};
};

// Copies tessera from into slot to, every field: the tables are compacted in place.
template <class C>
void move_tessera(Pun<C>& t, std::int32_t from, std::int32_t to) {
  t.ito[to] = t.ito[from];
  t.iso[to] = t.iso[from];
  t.isa[to] = t.isa[from];
  t.xp[to] = t.xp[from];
  t.yp[to] = t.yp[from];
  t.zp[to] = t.zp[from];
  t.ap[to] = t.ap[from];
}

template <class C>
struct Poli {
  using real = typename C::real;
  double cv[33][4]{};  // cv[k][1..3]: vertex k = 1..32 on the unit sphere
  std::array<real, max_leaves + 1> xc1{}, yc1{}, zc1{};
};

struct Penta {
  std::int32_t jvt1[4][61]{};  // jvt1[i][d]: vertex i = 1..3 of main triangle d = 1..60
  std::int32_t jvt2[4][5]{};   // jvt2[i][s]: point i = 1..3 of sub-triangle s = 1..4
};

template <class C>
inline Csfe<C> csfe;
template <class C>
inline Pun<C> pun;
template <class C>
inline Poli<C> poli;
template <class C>
inline Penta penta;

// zol's element radii: entries 1..86 by atomic number, 87 = rd and 88 = ra of the two-sphere
// case.
inline std::array<double, 89> radii{};

}  // namespace surf

// The tessellation steps, one source for both configurations (explicitly instantiated for
// ZolConfig and OrvuConfig in tessellation.cpp).
#pragma once

#include <cstdint>
#include <string_view>

#include "surface/config.h"
#include "surface/tables.h"

namespace surf {

// The 32 vertices of the pentakisdodecahedron into poli<C>.cv.
template <class C>
void tes(bool progress);
// Edge midpoints 4 = mid(1,3), 5 = mid(1,2), 6 = mid(2,3) of the triangle p[1..3].
template <class R>
void calver(R (&p)[7][3]);
// Normalised mean of three unit vectors.
void calcen(const double a[3], const double b[3], const double c[3], double out[3]);
// The main-triangle and subdivision tables into penta<C>.
template <class C>
void store_penta();
// The leaf directions of subdivision level ndiv into poli<C>.xc1, yc1, zc1 (also stores penta).
template <class C>
void divide(std::int32_t ndiv, bool progress);
// The tesserae of spheres 1..ns into pun<C>; np is their count.
template <class C>
void geocav(std::int32_t ns, std::int32_t& np, std::int32_t ndiv, bool hidden, bool progress);
// Adds ("SUMA") or subtracts ("REST") the solvent radius on spheres 1..ns that take part; any
// other operation ends the run.
template <class C>
void sum(std::int32_t ns, double rslv, std::string_view op, bool progress);
// Assigns tesserae of added spheres to atoms; may compact the tessera table.
template <class C>
void assign1(std::int32_t& np, std::int32_t natom, bool hidden, bool progress);
// Total area and cavity volume (orvu's configuration also prints them).
template <class C>
void volare(std::int32_t np, bool progress, bool hidden, double& area, double& volume);

// Vertex k = 1..32 of the pentakisdodecahedron, from tabulated sines and cosines of the fixed
// angles, so that platforms whose sin/cos differ in the last place build the same vertices.
void vertex(int k, double out[3]);

}  // namespace surf

// The steps of zol's surface stage that run on their own tables: the C1 removal and the
// atom-atom matrix.
#pragma once

#include <cstdint>
#include <vector>

namespace zol {

// Removes the tesserae whose centres lie in the sphere of radius r about (x, y, z), keeping the
// others in order; prints the check lines and, for r above the threshold, writes
// "solvent_qs.xyz" and "removed_qs.xyz".
void c1rem(std::int32_t& np, double x, double y, double z, double r);

// D = B^T * Ainv * B from the inverse in tempx, B the potential at each tessera of a unit
// charge on each atom; prints its line and writes "D_matrix". b (np x natom) and d
// (natom x natom) are the work storage, column by column, left filled.
void dmat(std::int32_t natom, std::int32_t np, std::vector<double>& b, std::vector<double>& d);

}  // namespace zol

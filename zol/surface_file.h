// The surface file: eight length-framed little-endian records (atom count, atom centres,
// element radii, tessera count with area and volume, tessera centres, carrying spheres, areas,
// and the inverse of the surface matrix). Same bytes on every build.
#pragma once

#include <cstdint>
#include <string>

namespace zol {

// Size in bytes of the file for n atoms and p tesserae.
std::int64_t surface_file_size(std::int32_t n, std::int32_t p);

// Writes the current state (atoms 1..natom of csfe, radii 1..86, tesserae 1..np of pun and the
// np*np inverse in tempx) to path, replacing it. A file that cannot be created or written
// throws RunError.
void write_surface(const std::string& path, std::int32_t natom, std::int32_t np, double area,
                   double volume);

// Reads path into the same tables and sets natom, np, area and volume. The file is outside
// input: counts beyond the tables (or an atom count above max_natom, the charges file's),
// carrying spheres beyond the sphere table, records of any other length than the counts give,
// mis-framed records, atom or tessera centres or areas that are not finite and a truncated
// file throw RunError. The counts and tables other than tempx change only once the whole file has
// been read.
void read_surface(const std::string& path, std::int32_t max_natom, std::int32_t& natom,
                  std::int32_t& np, double& area, double& volume);

}  // namespace zol

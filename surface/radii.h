// zol's element radii and the set-up of the atom spheres.
#pragma once

#include <cstdint>

namespace surf {

// Fills radii entries 1..86 from the base set and the radius keywords; prints their records.
void xatomrd();
// Radii and state codes of atom spheres 1..natom; hidden is on when any radius is negative.
void xcoord(std::int32_t natom, bool& hidden);

}  // namespace surf

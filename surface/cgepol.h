// zol's surface entry: reads the surface options from the keyword string, prints the header,
// sets up the spheres and runs the steps for the chosen surface kind.
#pragma once

#include <cstdint>

namespace surf {

void cgepol(std::int32_t& np, double& area, double& volume, std::int32_t natom, std::int32_t& ns);

}  // namespace surf

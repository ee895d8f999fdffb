// Placeholder until the surface entry lands.
#include "surface/cgepol.h"

namespace surf {

void cgepol(std::int32_t& np, double& area, double& volume, std::int32_t natom, std::int32_t& ns) {
  np = 0;
  area = volume = 0;
  ns = natom;
}

}  // namespace surf

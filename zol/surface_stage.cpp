// Placeholder until the surface stage lands.
#include "zol/interfaces.h"

namespace zol {

void surface_stage(std::int32_t&, std::int32_t& np) { np = 0; }

}  // namespace zol

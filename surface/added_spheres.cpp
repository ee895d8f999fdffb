// Placeholder until the added spheres land.
#include "surface/solvent_excluded.h"

namespace surf {

void shell(std::int32_t, bool, double) {}
void bulk(std::int32_t, std::int32_t&, std::int32_t, double, double, bool) {}
void crea(std::int32_t, std::int32_t&, double, double, double, bool, std::int32_t) {}

}  // namespace surf

// Placeholder until the pruning lands.
#include "surface/solvent_excluded.h"

namespace surf {

void mzero5(std::int32_t, std::int32_t&, std::int32_t&, std::int32_t, bool, std::int32_t) {}
void clean5(std::int32_t, std::int32_t&, std::int32_t, bool, std::int32_t) {}

}  // namespace surf

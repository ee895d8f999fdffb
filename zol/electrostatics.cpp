// Placeholder until the electrostatics land.
#include "zol/interfaces.h"

namespace zol {

void amatx(std::int32_t) {}
void ainv(std::int32_t) {}
void solv(std::int32_t, std::int32_t) {}

}  // namespace zol

// Placeholder until the parameter sets land.
#include "zol/interfaces.h"

namespace zol {

void zolprm() {}

}  // namespace zol

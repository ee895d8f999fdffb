#include "zol/interfaces.h"

namespace zol {

void zol_main(int, char**) {}

}  // namespace zol

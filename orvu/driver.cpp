#include "orvu/orvu.h"

namespace orvu {

void orvu_main(int, char**) {}

}  // namespace orvu

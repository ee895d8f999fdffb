// Placeholder until the reports land.
#include "surface/reports.h"

namespace surf {

void pcount(std::int32_t, std::int32_t, const std::string&, bool) {}
void stat(std::int32_t) {}
void prisph(std::int32_t, std::int32_t, std::int32_t, bool, const std::string&, bool) {}

}  // namespace surf

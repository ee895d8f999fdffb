// zol's surface progress reports: the sphere census, the radius histogram and the sphere file.
#pragma once

#include <cstdint>
#include <string>

namespace surf {

// kind is the 5-character surface kind (ESURF, ASURF, WSURF).
void pcount(std::int32_t natom, std::int32_t ns, const std::string& kind, bool prt);
void stat(std::int32_t ns);
// name is the 80-character sphere-file name.
void prisph(std::int32_t natom, std::int32_t ns, std::int32_t np, bool reduce,
            const std::string& name, bool prt);

}  // namespace surf

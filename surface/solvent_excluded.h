// Added spheres of the solvent-excluding surface and their pruning (zol's configuration).
#pragma once

#include <cstdint>

namespace surf {

void shell(std::int32_t ns, bool prt, double rslv);
void bulk(std::int32_t natom, std::int32_t& ns, std::int32_t ndiv, double ofac, double rslv,
          bool prt);
void crea(std::int32_t natom, std::int32_t& ns, double rmin, double ofac, double rslv, bool prt,
          std::int32_t ndiv);
void mzero5(std::int32_t natom, std::int32_t& ns, std::int32_t& nprev, std::int32_t ndiv, bool prt,
            std::int32_t mc);
void clean5(std::int32_t natom, std::int32_t& ns, std::int32_t ndiv, bool prt, std::int32_t mc);

// The distance shortcut of the acceptance test and the covering searches that resume where the
// last one succeeded. They change no outcome; tests switch them off to show that.
inline bool quick_searches = true;

}  // namespace surf

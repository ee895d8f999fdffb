// The routines that zol_main calls in its run order, one group per file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zol {

// driver.cpp
void zol_main(int argc, char** argv);

// solvent.cpp: numeric solvent data from the name (the record's own field) or EPS/N.
void slvprm(std::string& name);
// Every key of the solvent table, aliases included, in table order (for checks of the table).
std::vector<std::string_view> solvent_keys();

// charges.cpp: reads the charges file, checks the solute and prints the solute report.
void read_charges(const std::string& path, std::int32_t& natom);

// surface_stage.cpp: builds or restores the surface and its inverted matrix, writes the optional
// surface and xyz files.
void surface_stage(std::int32_t& natom, std::int32_t& np);

// electrostatics.cpp
void amatx(std::int32_t np);
void ainv(std::int32_t np);
void solv(std::int32_t natom, std::int32_t np);

// correction.cpp
void zolcor(std::int32_t natom, std::int32_t np, const double* qs, double e,
            const std::string& qtype, double& dg, double& e_scaled);
// parameters.cpp
void zolprm();

}  // namespace zol

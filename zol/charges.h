// The steps of the charges-file reading and the solute checks, for the reader in charges.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/reader.h"

namespace zol {

// Chemical symbols of the elements 1..86 (entry 0 unused), two characters each.
extern const std::array<std::string_view, 87> atsym;
// The symbol shown for an atomic number: its atsym entry, "X " for any other number.
std::string_view symbol(std::int32_t iz);
// The elements that have correction parameters.
extern const std::array<std::int32_t, 10> kel;

// Reads lines into line until one contains text (lower case), ignoring letter case; at the end
// of the file prints the not-found line and stops the run.
void lsearch(support::TextIn& in, std::string& line, std::string_view text);
// The number of runs of non-blank characters.
std::int32_t getnum(std::string_view line);
// Atomic number of a two-character symbol: 1..86, 99 for a dummy atom, 0 for anything else.
std::int32_t nelmnt(std::string_view sym);
// Distance between atoms i and j (1-based) of the given coordinate arrays.
double dist(std::int32_t i, std::int32_t j, const double* x, const double* y, const double* z);
// Total charge and dipole moment (debye) about the origin.
void dipol1(std::int32_t natom, const double* x, const double* y, const double* z, const double* q,
            double& qtotal, double& dipole);

}  // namespace zol

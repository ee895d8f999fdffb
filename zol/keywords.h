// The keyword file and the lookups in the keyword string. A key counts only at the start of
// the string or after a blank.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zol {

// A keyword of the file and what it does.
struct Keyword {
  std::string_view name;
  std::string_view meaning;
};

// Every keyword the run looks up, in the order of the table in docs/keywords.md, which has a
// row for each.
inline constexpr Keyword kKeywords[] = {
    // The kind of surface: the first found of the three wins, SES when none is.
    {"SES", "solvent-excluding surface: atom spheres and the added spheres of the crevices"},
    {"SAS", "solvent-accessible surface: atom spheres grown by the probe radius"},
    {"VDW", "van der Waals surface: atom spheres alone"},
    {"NDIV", "subdivision level of the tesserae, 1 to 5"},
    {"RSLV", "solvent probe radius, angstrom"},
    {"RMIN", "smallest added sphere, angstrom"},
    {"OFAC", "overlap factor of the added spheres, below 1"},
    {"PRT_GEPOL", "progress reports of the surface build"},
    {"PSPH", "write the sphere file"},
    {"REDUCE", "the sphere file lists the atoms only"},
    {"PVEC", "a paragraph about surface vectors after the surface header"},
    {"DVEC", "the length and direction printed in that paragraph"},
    {"RADII", "element radius set: BONDI, RS or UFF"},
    {"VDW_SCALE", "factor on every element radius"},
    {"R", "R1 ... R86: radius of the element of that atomic number, angstrom, not scaled"},
    {"RD", "radius of the first sphere of a two-atom solute with an atom of atomic number 0"},
    {"RA", "radius of its second sphere"},
    {"EPS", "dielectric constant of a solvent of one's own (with N)"},
    {"N", "refractive index of that solvent (with EPS)"},
    {"POSLV", "softening term added to every squared distance of the solute potential"},
    {"APRM", "x in the dielectric factor (eps - 1) / (eps + x)"},
    {"P_SCALE", "factor on the energy where no built-in correction set applies"},
    {"SMIN", "an atom's area term counts only above this area"},
    {"QMIN", "an atom's linear charge term counts only above this charge in size"},
    {"QS_PRINT", "list every tessera with its screening charge"},
    {"C1", "C1=(x,y,z,R): remove the tesserae inside that sphere"},
    {"DMAT", "write the atom-atom matrix"},
    {"W_SURF", "write the surface and its inverted matrix"},
    {"SURFACE", "restore the surface from the file of that name"},
    {"NEW_SURF", "build the surface even though SURFACE names a file"},
    {"QS_XYZ", "write the xyz files of the solute and of solute and surface"},
    // Read with the other flags of the surface build and ignored: tesserae are assigned to
    // the atoms in every solvent-excluding build, and nothing depends on PDIS.
    {"ASSIGN", "accepted, without effect"},
    {"PDIS", "accepted, without effect"},
};

// The name of a listed keyword, for a lookup: a name missing from the list does not compile.
consteval std::string_view key(std::string_view name) {
  for (const Keyword& k : kKeywords)
    if (k.name == name) return k.name;
  throw "not a listed keyword";
}

// Reads the keyword file into keywrd and prints it; may end the run.
void read_keywords(const std::string& path);

bool findk(std::string_view key);
bool findi(std::string_view key, std::int32_t& value);
bool findr(std::string_view key, double& value);
// Stores at most values.size() entries; count is the number of list entries found.
bool findmr(std::string_view key, std::int32_t& count, std::span<double> values);
// field keeps its own length.
bool findc(std::string_view key, std::string& field);
// The same lookup, giving the whole text value (up to the first blank, however long): for a
// file name, which is opened as written.
bool find_text(std::string_view key, std::string& value);

// Position (1-based) of the last non-blank character, 1 for an all-blank text.
int longx(std::string_view s);
// True for a line whose first character is '#' or that is all blank.
bool empty(std::string_view line);

}  // namespace zol

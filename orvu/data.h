// The data groups of orvu: global records that live for the whole run. Arrays are 0-based
// vectors (entry i holds atom or tessera i+1); the atom numbers stored in isa stay 1-based.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvu {

constexpr int kElements = 110;       // atomic numbers 1..110
constexpr int kClassElements = 118;  // correction coefficients by atomic number 1..118
constexpr std::size_t kText = 80;    // every command-line argument and text line

// Element symbols, radii and unit factors.
struct Lxlylz {
  std::array<float, kElements + 1> radius{};           // angstrom, 1-based
  std::array<std::string, kElements + 1> atomicnames;  // two characters, 1-based
  float unitlength = 0.52917701f;                      // bohr in angstrom
  float unitenergy = 627.5095f;                        // kcal/mol per hartree
  // Angstrom per unit of the coordinates read: the bohr radius under the unit switch.
  float unitcoord = 1.0f;
};

// The solvent and its class parameter set.
struct Parametry {
  std::string solvent = std::string(kText, ' ');
  float eps = 78.36f;
  char solvclass = '0';
  float xi_solv = 0, zeta = 0, xprefac = 0;
  std::array<float, kClassElements + 1> kappa_a{}, p_a{}, g_a{};  // 1-based by atomic number
  std::array<float, 4> abc{};                                     // 1-based
};

// The solute.
struct Chargegeoms {
  std::int32_t natom = 0;
  std::string title_geom = std::string(kText, ' ');
  std::vector<std::int32_t> atomicnumber;
  std::vector<float> x, y, z, cha;
};

// The surface and its split among the atoms.
struct Gepol {
  std::int32_t np = 0;
  std::vector<std::int32_t> isa;  // owner atom, 1..natom
  std::vector<float> xp, yp, zp, ap, xvec, yvec, zvec;
  std::int32_t ncent = 0;
  std::vector<float> area, volume;  // max(natom, ncent) entries
};

extern Lxlylz lxlylz;
extern Parametry parametry;
extern Chargegeoms chargegeoms;
extern Gepol gepol;

// Every data group above, the arguments and the generator's tables as a fresh process starts
// them, for runs one after another in one process.
void reset_globals();

// Fills the element table of lxlylz (done once at start-up, and by tests).
void init_elements();

}  // namespace orvu

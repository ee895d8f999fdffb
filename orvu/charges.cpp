/*
 * Reads a solute file into the shared chargegeoms record and prints a report of what it holds.
 * init_elements copies the element table into lxlylz, and readcargef takes symbols and radii from
 * there, so init_elements has to run first. readcargef goes through the file twice: the first pass
 * counts the coordinate lines and reads the charges, the second reads atomic numbers and
 * coordinates into arrays sized by that count. Charges and atoms are matched by position alone.
 */
#include <cstdio>
#include <memory>
#include <string>

#include "orvu/alloc.h"
#include "orvu/data.h"
#include "orvu/orvu.h"
#include "support/format.h"
#include "support/reader.h"
#include "support/text.h"

namespace orvu {

namespace {

struct Element {
  // Two characters, blank-padded on the right, to fill the A2 field of the report.
  const char* symbol;
  float radius;
};

// Ordered by atomic number without gaps, since the position is the only record of it: carbon,
// number 6, sits at index 5. If kElements exceeded the rows given here, the remaining entries
// would compile as null symbols with radius 0.
constexpr Element kElementTable[kElements] = {
    {"H ", 1.2f},  {"He", 1.4f},  {"Li", 1.82f}, {"Be", 1.53f}, {"B ", 1.92f}, {"C ", 1.7f},
    {"N ", 1.55f}, {"O ", 1.52f}, {"F ", 1.47f}, {"Ne", 1.54f}, {"Na", 2.27f}, {"Mg", 1.73f},
    {"Al", 1.84f}, {"Si", 2.1f},  {"P ", 1.8f},  {"S ", 1.8f},  {"Cl", 1.75f}, {"Ar", 1.88f},
    {"K ", 2.75f}, {"Ca", 2.31f}, {"Sc", 2.11f}, {"Ti", 2.04f}, {"V ", 1.97f}, {"Cr", 1.9f},
    {"Mn", 1.83f}, {"Fe", 1.76f}, {"Co", 1.69f}, {"Ni", 1.63f}, {"Cu", 1.4f},  {"Zn", 1.39f},
    {"Ga", 1.87f}, {"Ge", 2.11f}, {"As", 1.85f}, {"Se", 1.9f},  {"Br", 1.85f}, {"Kr", 2.02f},
    {"Rb", 3.03f}, {"Sr", 2.49f}, {"Y ", 2.38f}, {"Zr", 2.27f}, {"Nb", 2.16f}, {"Mo", 2.05f},
    {"Tc", 1.94f}, {"Ru", 1.83f}, {"Rh", 1.72f}, {"Pd", 1.63f}, {"Ag", 1.72f}, {"Cd", 1.58f},
    {"In", 1.93f}, {"Sn", 2.17f}, {"Sb", 2.06f}, {"Te", 2.06f}, {"I ", 1.98f}, {"Xe", 2.16f},
    {"Cs", 3.43f}, {"Ba", 2.68f}, {"La", 2.68f}, {"Ce", 2.68f}, {"Pr", 2.68f}, {"Nd", 2.68f},
    {"Pm", 2.68f}, {"Sm", 2.68f}, {"Eu", 2.68f}, {"Gd", 2.68f}, {"Tb", 2.68f}, {"Dy", 2.68f},
    {"Ho", 2.68f}, {"Er", 2.68f}, {"Tm", 2.68f}, {"Yb", 2.68f}, {"Lu", 2.68f}, {"Hf", 2.68f},
    {"Ta", 1.75f}, {"W ", 1.75f}, {"Re", 1.75f}, {"Os", 1.75f}, {"Ir", 1.75f}, {"Pt", 1.75f},
    {"Au", 1.66f}, {"Hg", 1.55f}, {"Tl", 1.96f}, {"Pb", 2.02f}, {"Bi", 2.07f}, {"Po", 1.97f},
    {"At", 2.02f}, {"Rn", 2.2f},  {"Fr", 3.48f}, {"Ra", 2.83f}, {"Ac", 1.86f}, {"Th", 1.86f},
    {"Pa", 1.86f}, {"U ", 1.86f}, {"Np", 1.86f}, {"Pu", 1.86f}, {"Am", 1.86f}, {"Cm", 1.86f},
    {"Bk", 1.86f}, {"Cf", 1.86f}, {"Es", 1.86f}, {"Fm", 1.86f}, {"Md", 1.86f}, {"No", 1.86f},
    {"Lr", 1.86f}, {"Rf", 1.86f}, {"Db", 1.86f}, {"Sg", 1.86f}, {"Bh", 1.86f}, {"Hs", 1.86f},
    {"Mt", 1.86f}, {"Ds", 1.86f},
};

bool contains(const std::string& line, std::string_view what) {
  return line.find(what) != std::string::npos;
}

// Lines from the second on, up to and including the first that holds the header.
void find_header(support::TextIn& in, std::string_view header) {
  // The matching line is consumed too, so the caller's next read gets the line below the header.
  // The search only moves forward, which fixes the order of the sections in the file.
  while (!contains(support::read_line(in, kText), header)) {
  }
}

}  // namespace

void init_elements() {
  // The lxlylz arrays are indexed by the atomic number itself, the table by one less; slot 0 is
  // left unset here.
  for (int z = 1; z <= kElements; ++z) {
    lxlylz.atomicnames[z] = kElementTable[z - 1].symbol;
    lxlylz.radius[z] = kElementTable[z - 1].radius;
  }
}

void readcargef(const std::string& filename) {
  // The file is opened by its whole name; the report shows the 80-character field.
  const std::string name(support::trim_right(filename));
  const std::string shown(support::trim_right(support::pad(name, kText)));
  support::print("(/' Solute file \"',a,'\"'/' CM5 atomic charges used')", {shown});

  // The reader reports an unopenable file as a run-time error; this one is a check_error stop.
  check_error(support::can_open(name) ? 0 : 1,
              " Geometry and charges file " + shown + " could not be opened");

  Chargegeoms& g = chargegeoms;
  {
    support::TextIn in(name);
    g.title_geom = support::read_line(in, kText);
    find_header(in, "Atomic coordinates");
    // Counts the lines below the header up to the first blank one, which is consumed: two atom
    // lines and a blank give n = 2, a blank directly below the header gives 0.
    std::int32_t n = 0;
    while (!support::blank(support::read_line(in, kText))) ++n;
    g.natom = n;
    support::print("(' Number of atoms in the solute ',i4)", {n});
    find_header(in, "Ground state charges");
    check_error(allocate(g.cha, static_cast<std::size_t>(n)) ? 0 : 1,
                " CHA array could not be allocated");
    if (n > 0) {
      support::read_10f84(in, g.cha.data(), n);
    } else {
      // An empty read still consumes its record.
      support::read_line(in, kText);
    }
    // The sum serves the report alone; the charges are kept as read, and no atoms give 0.
    float total = 0;
    for (float c : g.cha) total += c;
    support::print("(' Number of atomic charges ',i4/' Total charge',f10.3)", {n, total});
  }
  {
    // A fresh reader starts again at the top, because the first pass has already gone past the
    // coordinates while counting them.
    support::TextIn in(name);
    g.title_geom = support::read_line(in, kText);
    find_header(in, "Atomic coordinates");
    const auto n = static_cast<std::size_t>(g.natom);
    // The chain stops at the first failure, so one test covers all four arrays.
    const bool ok =
        allocate(g.atomicnumber, n) && allocate(g.x, n) && allocate(g.y, n) && allocate(g.z, n);
    check_error(ok ? 0 : 1, " CHA array could not be allocated");
    // Bohr coordinates become angstrom here, so the radii, the surface and the energy factor
    // all see angstrom.
    const float u = lxlylz.unitcoord;
    // The values are read anew on every call, so the unit factor is applied once and does not
    // build up.
    for (std::size_t i = 0; i < n; ++i) {
      support::read_free(in, {g.atomicnumber[i], g.x[i], g.y[i], g.z[i]});
      g.x[i] *= u;
      g.y[i] *= u;
      g.z[i] *= u;
    }
  }

  // The element table is the only source of symbols and radii: nothing may index past it.
  for (std::int32_t i = 0; i < g.natom; ++i) {
    const std::int32_t z = g.atomicnumber[i];
    // Zero is refused as well, since init_elements fills no slot for it. The test has to come
    // before the report below, which indexes lxlylz by z.
    if (z < 1 || z > kElements) {
      check_error(1, " Atom " + std::to_string(i + 1) + " has atomic number " + std::to_string(z) +
                         ", outside the element table 1..110");
    }
  }

  support::print("(//9x,'Atomic coordinates, charges, and vdW radii:')");
  support::print("(15x,'X           Y           Z         Q       R')");
  for (std::int32_t i = 0; i < g.natom; ++i) {
    const std::int32_t z = g.atomicnumber[i];
    // Atoms are numbered from 1, as in the error message above, and the coordinates shown are
    // already in angstrom.
    support::print("(i4,1x,A2,3F12.4,F10.4,F7.2)", {i + 1, lxlylz.atomicnames[z], g.x[i], g.y[i],
                                                    g.z[i], g.cha[i], lxlylz.radius[z]});
  }
  support::print("(/' CM5 parameters used'/)");
  support::print("(' The van der Waals surface is calculated using the GEPOL93 v.8 program')");
  support::print("('     GEPOL93: molecular surfaces from overlapping spheres')");
}

}  // namespace orvu

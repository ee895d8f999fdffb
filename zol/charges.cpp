/*
 * Reads a solute from a text file into shared 1-based arrays, atoms into csfe and charges into
 * dens.qatom, and stops the run when the data does not suit the model. The search for a section
 * header continues from the current line, so the coordinates must come before the charges. Each
 * section ends at a blank line or at the end of the file. Counts and contacts are checked before
 * the totals are computed, and failed checks print their message and throw support::Stop.
 */
#include "zol/charges.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "support/errors.h"
#include "support/format.h"
#include "support/text.h"
#include "zol/globals.h"
#include "zol/interfaces.h"

namespace zol {

const std::array<std::string_view, 87> atsym{
    "  ", "H ", "He", "Li", "Be", "B ", "C ", "N ", "O ", "F ", "Ne", "Na", "Mg", "Al", "Si",
    "P ", "S ", "Cl", "Ar", "K ", "Ca", "Sc", "Ti", "V ", "Cr", "Mn", "Fe", "Co", "Ni", "Cu",
    "Zn", "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr", "Y ", "Zr", "Nb", "Mo", "Tc", "Ru",
    "Rh", "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", "I ", "Xe", "Cs", "Ba", "La", "Ce", "Pr",
    "Nd", "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf", "Ta", "W ",
    "Re", "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po", "At", "Rn"};

const std::array<std::int32_t, 10> kel{1, 6, 7, 8, 9, 15, 16, 17, 35, 53};

namespace {

constexpr std::size_t kLine = 100;
constexpr std::int32_t kMaxAtoms = 1000;  // the atom part of csfe
// Lies outside 1..86, so symbol() shows a dummy atom as "X ". Being nonzero, it still takes part
// in the contact check.
constexpr std::int32_t kDummy = 99;
constexpr double kDebye = 4.803207;
// Single-precision model constants, used at their exact single-precision values.
const double kCharge = static_cast<double>(0.02f);
const double kContact = static_cast<double>(0.8f);
// Lower than kContact because the H-H bond of molecular hydrogen, about 0.74 Angstrom, would fail
// a limit of 0.8.
constexpr double kContactHH = 0.5;

// Counts grow by one line or token at a time; a count that could pass the 32-bit range only
// has to stay above the capacity.
void add(std::int32_t& count, std::int32_t n) {
  // Compares against the maximum minus n, since count + n itself could overflow. This needs n >=
  // 0; a negative n would overflow the subtraction.
  count = count > std::numeric_limits<std::int32_t>::max() - n
              ? std::numeric_limits<std::int32_t>::max()
              : count + n;
}

std::string line_of(const support::TextIn& in) {
  return in.name() + ", line " + std::to_string(in.line_number());
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// Atomic number 0 marks a symbol that was not recognised, and such an atom is exempt from the
// contact limits.
bool too_close(std::int32_t a, std::int32_t b, double d) {
  if (a == 0 || b == 0) return false;
  if (a == 1 && b == 1) return d < kContactHH;
  return d < kContact;
}

// Trailing blanks in qtype are ignored but letter case counts, so "icm5" is not taken for an ion
// model.
bool ion_model(const std::string& qtype) {
  std::string_view q = support::trim_right(qtype);
  return q == "ICM5" || q == "MCM5" || q == "XCM5";
}

// The atom lines after the coordinates header, into csfe; returns the number of atom lines.
std::int32_t read_atoms(support::TextIn& in, std::string& line) {
  std::int32_t natom = 0;
  while (support::read_line(in, kLine, line)) {
    // A blank line has no tokens and ends the section; the same test ends the charges in
    // read_qatom.
    const std::int32_t n = getnum(line);
    if (n == 0) break;
    if (n != 4) {
      support::print("(a,/a,/a,I0,a)",
                     {" The following line in the coordinate section ", support::trim_right(line),
                      " contains ", n, " entries instead of 4. Stop"});
      throw support::Stop{};
    }
    add(natom, 1);
    std::string sym(2, ' ');
    double x = 0, y = 0, z = 0;
    const std::string where = line_of(in);
    support::read_free(line, {sym, x, y, z}, where);
    std::int32_t iz = 0;
    // The first column may hold a symbol or an atomic number. It is read as text first; when it
    // begins with a digit, the line is read again from its start as an integer, so "17" gives 17
    // just as "Cl" does.
    if (digit(sym[0]))
      support::read_free(line, {iz}, where);
    else
      iz = nelmnt(sym);
    // Atoms past the capacity are counted but not stored, so the caller can reject the file by its
    // count without a write beyond the arrays.
    if (natom <= kMaxAtoms) {
      csfe.xe[natom] = x;
      csfe.ye[natom] = y;
      csfe.ze[natom] = z;
      csfe.iz[natom] = iz;
    }
  }
  return natom;
}

// Visits each pair once and reports every close one before stopping, so that a single run shows
// all the bad contacts.
void check_contacts(std::int32_t natom) {
  bool close = false;
  for (std::int32_t i = 2; i <= natom; ++i) {
    for (std::int32_t j = 1; j < i; ++j) {
      const double d = dist(i, j, csfe.xe.data(), csfe.ye.data(), csfe.ze.data());
      if (!too_close(csfe.iz[i], csfe.iz[j], d)) continue;
      close = true;
      support::print("(1x,a,I0,a,i0,a,F5.2,a)", {"Distance between atoms ", i, " and ", j,
                                                 " is too small, less than ", kContact, " Ang."});
    }
  }
  if (close) throw support::Stop{};
}

// Only a warning: the run goes on for elements outside kel, and an atom with number 0 is reported
// as "X ".
void check_coverage(std::int32_t natom) {
  for (std::int32_t i = 1; i <= natom; ++i) {
    if (std::find(kel.begin(), kel.end(), csfe.iz[i]) != kel.end()) continue;
    support::print("(/1x,'*** CAUTION: No parameters for element ',a)", {symbol(csfe.iz[i])});
    support::print("(1x,'Esimated solvation free energy may be',' inaccurate')");
  }
}

// The charge lines after the charges header, into dens.qatom; returns the number of charges.
std::int32_t read_qatom(support::TextIn& in, std::string& line) {
  std::int32_t count = 0;
  std::vector<double> spare;
  std::vector<support::Target> targets;
  while (support::read_line(in, kLine, line)) {
    const std::int32_t n = getnum(line);
    if (n == 0) break;
    // Charges beyond the capacity are read, so that a bad token still fails, but not kept.
    spare.assign(static_cast<std::size_t>(n), 0.0);
    // The targets refer to elements of spare, so spare must have its full size before they are
    // collected; resizing it later could leave them dangling.
    targets.clear();
    for (std::int32_t k = 0; k < n; ++k) {
      // Computed in 64 bits because count may already sit at the 32-bit maximum. With count 998
      // and four charges on the line, the first two go to slots 999 and 1000 and the last two to
      // spare.
      const std::int64_t at = static_cast<std::int64_t>(count) + k + 1;
      if (at <= kMaxAtoms)
        targets.emplace_back(dens.qatom[static_cast<std::size_t>(at)]);
      else
        targets.emplace_back(spare[static_cast<std::size_t>(k)]);
    }
    support::read_free(line, targets, line_of(in));
    add(count, n);
  }
  return count;
}

// A total within 0.02 of zero passes for any model. Otherwise an ion model is required and the
// total must be within 0.02 of +1 or -1: with ICM5, -1.01 passes and 2.0 stops the run.
void check_total(double q) {
  if (std::fabs(q) <= kCharge) return;
  if (!ion_model(solvent.qtype)) {
    support::print("(/1x,a)", {"The current version of ZOL is parametrized  for neutral systems."});
    throw support::Stop{};
  }
  if (std::fabs(std::fabs(q) - 1.0) > kCharge) {
    support::print("(/1x,a,F7.3,a)", {"|Qtotal| deviates from 1 "});
    throw support::Stop{};
  }
}

}  // namespace

std::string_view symbol(std::int32_t iz) { return iz >= 1 && iz <= 86 ? atsym[iz] : "X "; }

void lsearch(support::TextIn& in, std::string& line, std::string_view text) {
  for (;;) {
    if (!support::read_line(in, kLine, line)) {
      std::string quoted(1, '"');
      quoted += support::trim_right(text);
      quoted += "\"  not found. STOP";
      support::print("(a,a)", {" Line containing ", quoted});
      throw support::Stop{};
    }
    // The caller receives the matching line in lower case too. Since text is compared as given, a
    // capital letter in it could never match.
    line = support::lower(line);
    if (line.find(text) != std::string::npos) return;
  }
}

std::int32_t getnum(std::string_view line) {
  std::int32_t n = 0;
  bool in_token = false;
  for (char c : line) {
    // Only the space character separates tokens; a tab counts as part of one.
    if (c == ' ') {
      in_token = false;
    } else if (!in_token) {
      in_token = true;
      ++n;
    }
  }
  return n;
}

std::int32_t nelmnt(std::string_view sym) {
  std::string s = support::pad(sym, 2);
  // Changes at most one letter: "cl" and "CL" both become "Cl", and "x " becomes "X ", which is
  // found as a dummy below. The loop starts at 1 so that a blank symbol does not match the blank
  // entry 0.
  if (s[0] >= 'a' && s[0] <= 'z')
    s[0] = static_cast<char>(s[0] - 'a' + 'A');
  else if (s[1] >= 'A' && s[1] <= 'Z')
    s[1] = static_cast<char>(s[1] - 'A' + 'a');
  for (std::int32_t z = 1; z <= 86; ++z)
    if (s == atsym[z]) return z;
  if (s == "X " || s == "Xx") return kDummy;
  return 0;
}

double dist(std::int32_t i, std::int32_t j, const double* x, const double* y, const double* z) {
  const double dx = x[i] - x[j];
  const double dy = y[i] - y[j];
  const double dz = z[i] - z[j];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void dipol1(std::int32_t natom, const double* x, const double* y, const double* z, const double* q,
            double& qtotal, double& dipole) {
  double sq = 0, sx = 0, sy = 0, sz = 0;
  for (std::int32_t i = 1; i <= natom; ++i) {
    sq += q[i];
    sx += q[i] * x[i];
    sy += q[i] * y[i];
    sz += q[i] * z[i];
  }
  // Converts from electron charge times Angstrom to debye: charges of +0.5 and -0.5 placed 1
  // Angstrom apart give about 2.40.
  const double dx = kDebye * sx;
  const double dy = kDebye * sy;
  const double dz = kDebye * sz;
  qtotal = sq;
  dipole = std::sqrt(dx * dx + dy * dy + dz * dz);
}

void read_charges(const std::string& path, std::int32_t& natom) {
  support::TextIn in(path);
  std::string line = support::read_line(in, kLine);  // the title, never searched

  std::fill(dens.qatom.begin(), dens.qatom.end(), 0.0);
  lsearch(in, line, "atomic coordinates");
  natom = read_atoms(in, line);
  // Must come before the checks below, which index csfe up to natom and would run past the stored
  // atoms.
  if (natom > kMaxAtoms) {
    support::print("(/1x,2a,i0,a)",
                   {"This version of the program is appli",
                    "cable only to medium-size system (number of atoms <= ", kMaxAtoms, ")"});
    throw support::Stop{};
  }
  check_contacts(natom);
  check_coverage(natom);
  support::print("(/1x,a,i0)", {"Number of atoms in the solute ", natom});

  lsearch(in, line, "ground state charges");
  const std::int32_t count = read_qatom(in, line);
  support::print("(1x,a,i0)", {"Number of atomic charges ", count});
  // Equality also bounds count by kMaxAtoms, so from here on every charge counted is one that was
  // kept.
  if (count != natom) {
    support::print("(a)",
                   {" The number of atomic charges differs  from the number of atoms. STOP "});
    throw support::Stop{};
  }

  double q = 0, dipole = 0;
  dipol1(natom, csfe.xe.data(), csfe.ye.data(), csfe.ze.data(), dens.qatom.data(), q, dipole);
  support::print("(/1x,a,F8.3,a)", {"Total charge  ", q});
  // The dipole of a charged system depends on where the origin lies, so it is printed only for a
  // practically neutral solute.
  if (std::fabs(q) < kCharge) support::print("(1x,a,F8.3,a)", {"Dipole moment ", dipole, " D "});

  support::print("(/7x,'Solute atomic coordinates and charges')");
  for (std::int32_t i = 1; i <= natom; ++i)
    support::print("(1x,i3,2x,a2,3x,4F8.3)",
                   {i, symbol(csfe.iz[i]), csfe.xe[i], csfe.ye[i], csfe.ze[i], dens.qatom[i]});
  const std::string used = std::string(support::trim_right(solvent.qtype)) + " parameters used ";
  support::print("(/1x,a,a)", {used});
  check_total(q);
}

}  // namespace zol

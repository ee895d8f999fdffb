// The charges file and the solute checks: reading, the report lines and the limits.
#include "zol/charges.h"

#include <cmath>
#include <string>
#include <vector>

#include "inputs_fixture.h"
#include "support/text.h"
#include "zol/interfaces.h"

namespace {

using zol_test::capture;

// Writes a small charges file, reads it through zol::read_charges and keeps the printed text with
// a flag for a stopped run. Coordinates, elements and charges land in the globals zol::csfe and
// zol::dens, indexed from 1, and the atom count in natom_. A RunError, unlike a stop, passes
// through capture to the test.
class Charges : public zol_test::Inputs {
 protected:
  void SetUp() override {
    Inputs::SetUp();
    zol::solvent.qtype = support::pad("CM5", 20);
  }

  // A charges file of the given atom lines and charge text.
  std::string file(const std::vector<std::string>& atoms, const std::string& charges) {
    std::string text = "test molecule\nAtomic coordinates\n";
    for (const std::string& a : atoms) text += a + "\n";
    // The blank line ends the atom list; without it the charges header would be read as an atom
    // line.
    text += "\nGround state charges\n" + charges + "\n";
    return write("mol.charges", text);
  }

  zol_test::Printed read(const std::string& path) {
    return capture([&] { zol::read_charges(path, natom_); });
  }
  zol_test::Printed read(const std::vector<std::string>& atoms, const std::string& charges,
                         const std::string& qtype = "CM5") {
    zol::solvent.qtype = support::pad(qtype, 20);
    return read(file(atoms, charges));
  }

  // Starts at -1, so a read that finds no atoms can be told from one that did not set the count.
  std::int32_t natom_ = -1;
};

const char* const kTableHead = "\n       Solute atomic coordinates and charges\n";

TEST_F(Charges, SoluteReport) {
  // An element may be given as a number or a symbol. The charges sum to 0 and charge times
  // position to (0.4, 0.4, 0), so the dipole is 4.803207 * 0.5657, about 2.717.
  zol_test::Printed p = read({"8 0 0 0", "H 1.0 0 0", "1 0.0 1.0 0.0"}, "-0.8 0.4 0.4");
  EXPECT_FALSE(p.stopped);
  EXPECT_EQ(p.out,
            "\n Number of atoms in the solute 3\n"
            " Number of atomic charges 3\n"
            "\n Total charge     0.000\n"
            " Dipole moment    2.717 D \n" +
                std::string(kTableHead) +
                "   1  O       0.000   0.000   0.000  -0.800\n"
                "   2  H       1.000   0.000   0.000   0.400\n"
                "   3  H       0.000   1.000   0.000   0.400\n"
                "\n CM5 parameters used \n");
  EXPECT_EQ(natom_, 3);
  EXPECT_EQ(zol::csfe.iz[1], 8);
  EXPECT_EQ(zol::csfe.iz[2], 1);
  EXPECT_EQ(zol::csfe.xe[2], 1.0);
  EXPECT_EQ(zol::csfe.ye[3], 1.0);
  EXPECT_EQ(zol::dens.qatom[1], -0.8);
  EXPECT_EQ(zol::dens.qatom[3], 0.4);
}

TEST_F(Charges, ExampleMolecule) {
  zol_test::Printed p = read(EXAMPLES_DIR "/methanol.charges");
  EXPECT_FALSE(p.stopped);
  // Coordinates and charges as in the file, rounded to three decimals; Q = 0 to 0.0001.
  EXPECT_EQ(p.out.substr(0, p.out.find("Dipole")),
            "\n Number of atoms in the solute 6\n"
            " Number of atomic charges 6\n"
            "\n Total charge     0.000\n ");
  EXPECT_NE(p.out.find(std::string(kTableHead) + "   1  C       0.997   0.084  -0.082  -0.171\n"
                                                 "   2  O       2.403   0.071  -0.060  -0.431\n"
                                                 "   3  H       0.600  -0.446  -0.955   0.088\n"
                                                 "   4  H       0.600   1.105  -0.075   0.088\n"
                                                 "   5  H       0.668  -0.428   0.821   0.105\n"
                                                 "   6  H       2.734   0.517  -0.846   0.322\n"
                                                 "\n CM5 parameters used \n"),
            std::string::npos)
      << p.out;
}

TEST_F(Charges, DipoleAndTotal) {
  // Element 0 is filler, since dipol1 and dist number the atoms from 1.
  double x[] = {0, 1.0, -2.0}, y[] = {0, 0.5, 0.0}, z[] = {0, 0.0, 3.0}, q[] = {0, 0.25, -0.5};
  double qt = 0, d = 0;
  zol::dipol1(2, x, y, z, q, qt, d);
  EXPECT_EQ(qt, -0.25);
  // About the origin: sum q r = (1.25, 0.125, -1.5).
  EXPECT_DOUBLE_EQ(d, 4.803207 * std::sqrt(1.25 * 1.25 + 0.125 * 0.125 + 1.5 * 1.5));
  EXPECT_EQ(zol::dist(1, 2, x, y, z), std::sqrt(9.0 + 0.25 + 9.0));
}

TEST_F(Charges, ElementSymbols) {
  // Lower case, upper case and a leading capital all match, but a small first letter with a
  // capital second, as in cL, does not. The dummy X gives 99 in each form listed, and unknown or
  // blank text gives 0.
  struct Case {
    const char* sym;
    std::int32_t z;
  } cases[] = {{"c", 6},  {"C ", 6},  {"cl", 17}, {"CL", 17}, {"Cl", 17}, {"cL", 0},
               {"x", 99}, {"X ", 99}, {"xx", 99}, {"XX", 99}, {"Xx", 99}, {"Q ", 0},
               {"C1", 0}, {"rn", 86}, {"He", 2},  {"XE", 54}, {"  ", 0}};
  for (const Case& c : cases) EXPECT_EQ(zol::nelmnt(c.sym), c.z) << c.sym;
  EXPECT_EQ(zol::symbol(1), "H ");
  EXPECT_EQ(zol::symbol(17), "Cl");
  EXPECT_EQ(zol::symbol(86), "Rn");
  // Numbers outside 1 to 86 show as X, among them 0 for an unknown element and 99 for the dummy.
  for (std::int32_t z : {0, 87, 99, -1}) EXPECT_EQ(zol::symbol(z), "X ") << z;
  for (std::int32_t z = 1; z <= 86; ++z) EXPECT_EQ(zol::nelmnt(zol::atsym[z]), z);
}

TEST_F(Charges, TokensAreRunsOfNonBlanks) {
  EXPECT_EQ(zol::getnum(""), 0);
  EXPECT_EQ(zol::getnum("     "), 0);
  EXPECT_EQ(zol::getnum(" C 0.0  0.0 1.2 "), 4);
  // Neither a tab nor a comma separates tokens; blanks do. That is why the same commas give one
  // token without blanks after them and four with them.
  EXPECT_EQ(zol::getnum("C\t0.0 0.0 1.2"), 3);
  EXPECT_EQ(zol::getnum("C,0.0,0.0,1.2"), 1);
  EXPECT_EQ(zol::getnum("C, 0.0, 0.0, 1.2"), 4);
}

// The first item may be a symbol followed by a comma, a number with a leading zero, a symbol in
// lower case or with a digit after it, or the dummy X.
TEST_F(Charges, AtomLineForms) {
  zol_test::Printed p =
      read({"C, 0.0, 0.0, 1.2", "06 2 0 0", "cl 4 0 0", "Cl1 6 0 0", "X 8 0 0"}, "0 0 0 0 0");
  EXPECT_FALSE(p.stopped) << p.out;
  EXPECT_EQ(zol::csfe.iz[1], 6);
  EXPECT_EQ(zol::csfe.ze[1], 1.2);
  EXPECT_EQ(zol::csfe.iz[2], 6);
  EXPECT_EQ(zol::csfe.iz[3], 17);
  EXPECT_EQ(zol::csfe.iz[4], 17);
  EXPECT_EQ(zol::csfe.iz[5], 99);
  // The table shows the symbol of the stored number; the dummy gets the caution.
  EXPECT_NE(p.out.find("   5  X       8.000"), std::string::npos);
  EXPECT_TRUE(
      p.out.starts_with("\n *** CAUTION: No parameters for element X \n"
                        " Esimated solvation free energy may be inaccurate\n"
                        "\n Number of atoms in the solute 5\n"))
      << p.out;
}

TEST_F(Charges, EntriesMessage) {
  struct Case {
    std::string line;
    int entries;
  } cases[] = {
      {"C\t0.0 0.0 1.2", 3},
      {"C,0.0,0.0,1.2", 1},
      {"C 0.0 0.0 1.2 0.5", 5},
      {"C 0.0 0.0" + std::string(91, ' ') + "1.2", 3},  // the fourth item past column 100
  };
  for (const Case& c : cases) {
    zol_test::Printed p = read({"H 0 0 0", c.line}, "0 0");
    EXPECT_TRUE(p.stopped);
    // The echoed line is cut to 100 columns and loses its trailing blanks. In the last case 9
    // characters and 91 blanks fill those columns, so 1.2 starts in column 101 and is neither
    // counted nor printed.
    EXPECT_EQ(p.out, " The following line in the coordinate section \n" +
                         std::string(support::trim_right(support::pad(c.line, 100))) +
                         "\n contains " + std::to_string(c.entries) +
                         " entries instead of 4. Stop\n");
  }
}

TEST_F(Charges, HeaderSearch) {
  // Headers in any case and inside longer lines; the title is never a header.
  zol_test::Printed p = read(write("h.charges",
                                   "Atomic coordinates\n--- ATOMIC COORDINATES (angstrom)\n"
                                   "C 0 0 0\n\nignored\n--- Ground State Charges (CM5) ---\n0.0"));
  EXPECT_FALSE(p.stopped);
  EXPECT_EQ(natom_, 1);

  // Here the one coordinates header is the title line, which the search skips, so it runs to the
  // end of the file without a match.
  p = read(write("t.charges", "Atomic coordinates\nC 0 0 0\n\nGround state charges\n0\n"));
  EXPECT_TRUE(p.stopped);
  EXPECT_EQ(p.out, " Line containing \"atomic coordinates\"  not found. STOP\n");

  // The atom lines end the file: no charges header.
  p = read(write("e.charges", "t\nAtomic coordinates\nC 0 0 0\n"));
  EXPECT_TRUE(p.stopped);
  // The atom count is printed before the charges header is looked for, so it precedes the message.
  EXPECT_EQ(p.out,
            "\n Number of atoms in the solute 1\n"
            " Line containing \"ground state charges\"  not found. STOP\n");

  // The charges header right after the atoms is read as an atom line of three entries.
  p = read(write("n.charges", "t\nAtomic coordinates\nC 0 0 0\nGround state charges\n0\n"));
  EXPECT_TRUE(p.stopped);
  EXPECT_EQ(p.out,
            " The following line in the coordinate section \nGround state charges\n"
            " contains 3 entries instead of 4. Stop\n");
}

// The line holding just a carriage return must still count as blank, or the atom list would not
// end there.
TEST_F(Charges, CrLfLineEnds) {
  zol_test::Printed p =
      read(write("crlf.charges",
                 "t\r\nAtomic coordinates\r\nC 0 0 0\r\nH 0 0 1.1\r\n\r\nGround state "
                 "charges\r\n-0.1 0.1\r\n\r\n"));
  EXPECT_FALSE(p.stopped) << p.out;
  EXPECT_EQ(natom_, 2);
  EXPECT_EQ(zol::csfe.ze[2], 1.1);
  EXPECT_EQ(zol::dens.qatom[2], 0.1);
}

// These inputs raise RunError instead of printing a message and stopping. An element number must
// be whole and a symbol must not start with a digit, so 6.0 and 1H fail, and so does a number with
// a letter after it.
TEST_F(Charges, MalformedInputIsRunError) {
  EXPECT_THROW(read(write("empty.charges", "")), support::RunError);
  EXPECT_THROW(read(path("absent.charges")), support::RunError);
  EXPECT_THROW(read({"Z X Y Z", "C 0 0 0"}, "0 0"), support::RunError);  // a column title
  EXPECT_THROW(read({"6.0 0 0 0"}, "0"), support::RunError);
  EXPECT_THROW(read({"1H 0 0 0"}, "0"), support::RunError);
  EXPECT_THROW(read({"C 0 0 1.2x"}, "0"), support::RunError);
  EXPECT_THROW(read({"C 0 0 0"}, "0.1q"), support::RunError);
}

TEST_F(Charges, CloseContactLimits) {
  // Two hydrogens may be exactly 0.5 apart but no closer, while for the other checked pairs 0.80
  // itself is already too close. Pairs with element number 0 are skipped, even at zero distance;
  // the dummy X is checked against the 0.80 limit.
  struct Case {
    std::string a, b;
    bool close;
  } cases[] = {
      {"H 0 0 0", "H 0 0 0.49", true}, {"H 0 0 0", "H 0 0 0.5", false},
      {"C 0 0 0", "H 0 0 0.80", true}, {"C 0 0 0", "H 0 0 0.8000001", false},
      {"C 0 0 0", "C 0.8 0 0", true},  {"Q 0 0 0", "C 0 0 0", false},  // 0: never too close
      {"0 0 0 0", "H 0 0 0.1", false}, {"X 0 0 0", "H 0 0 0.7", true},
  };
  for (const Case& c : cases) {
    zol_test::Printed p = read({c.a, c.b}, "0 0");
    EXPECT_EQ(p.stopped, c.close) << c.a << " / " << c.b;
    if (c.close) {
      // The text names 0.80 for two hydrogens as well, and gives the higher atom number first.
      EXPECT_EQ(p.out, " Distance between atoms 2 and 1 is too small, less than  0.80 Ang.\n")
          << c.a << " / " << c.b;
    }
  }
}

TEST_F(Charges, EveryClosepairIsReportedInOrder) {
  // Two separate pairs are 0.3 apart. Both must be printed, so the run stops after the whole check
  // and not at the first hit.
  zol_test::Printed p = read({"C 0 0 0", "C 5 0 0", "H 0 0 0.3", "H 5 0 0.3"}, "0 0 0 0");
  EXPECT_TRUE(p.stopped);
  EXPECT_EQ(p.out,
            " Distance between atoms 3 and 1 is too small, less than  0.80 Ang.\n"
            " Distance between atoms 4 and 2 is too small, less than  0.80 Ang.\n");
}

TEST_F(Charges, CautionForEveryUncoveredAtom) {
  zol_test::Printed p =
      read({"Si 0 0 0", "Si 3 0 0", "C 6 0 0", "Si 9 0 0", "Br 12 0 0"}, "0 0 0 0 0");
  EXPECT_FALSE(p.stopped);
  // Each silicon atom gets its own caution, ahead of the atom count, while carbon and bromine get
  // none.
  const std::string pair =
      "\n *** CAUTION: No parameters for element Si\n"
      " Esimated solvation free energy may be inaccurate\n";
  EXPECT_EQ(p.out.substr(0, 3 * pair.size()), pair + pair + pair);
  EXPECT_EQ(p.out.substr(3 * pair.size(), 34), "\n Number of atoms in the solute 5\n");
}

TEST_F(Charges, ChargeLines) {
  // A line gives as many charges as it has blank-separated tokens. The line "0.1,0.2 -0.3" has
  // two, so 0.1 and 0.2 are taken and -0.3 is left; with the two charges of the next line the
  // count is 4.
  struct Case {
    std::string charges;
    int count;
  } cases[] = {
      {"0.1\n0.2\n-0.3", 3},
      {"0.1 0.2 -0.3", 3},
      {"0.1,0.2 -0.3\n-0.3 0.3", 4},  // two tokens give two charges
      {"0.1 0.2", 2},
      {"0.1 0.2 -0.3 0.0", 4},
  };
  for (const Case& c : cases) {
    zol_test::Printed p = read({"C 0 0 0", "O 2 0 0", "N 4 0 0"}, c.charges);
    if (c.count == 3) {
      EXPECT_FALSE(p.stopped) << c.charges;
      EXPECT_EQ(zol::dens.qatom[2], 0.2);
      EXPECT_EQ(zol::dens.qatom[3], -0.3);
    } else {
      EXPECT_TRUE(p.stopped) << c.charges;
      EXPECT_NE(p.out.find(" Number of atomic charges " + std::to_string(c.count) +
                           "\n The number of atomic charges differs  from the number of "
                           "atoms. STOP \n"),
                std::string::npos)
          << p.out;
    }
  }
  // Earlier cases left values in dens, so it is reset to make the checks below depend on this
  // read. The first line has two tokens and yields 0.1 and 0.2; its 0.3 is dropped, and the next
  // line supplies the third charge.
  zol::dens = zol::Dens{};
  zol_test::Printed p = read({"C 0 0 0", "O 2 0 0", "N 4 0 0"}, "0.1,0.2 0.3\n-0.3");
  EXPECT_FALSE(p.stopped);
  EXPECT_EQ(zol::dens.qatom[1], 0.1);
  EXPECT_EQ(zol::dens.qatom[2], 0.2);
  EXPECT_EQ(zol::dens.qatom[3], -0.3);

  // Charges that run to the end of the file.
  p = read(write("eof.charges", "t\nAtomic coordinates\nC 0 0 0\n\nGround state charges\n0.01"));
  EXPECT_FALSE(p.stopped);
}

TEST_F(Charges, TotalCharge) {
  const std::string deviates = "\n |Qtotal| deviates from 1 \n";
  const std::string neutral =
      "\n The current version of ZOL is parametrized  for neutral systems.\n";
  // The tolerance is 0.02 in single precision, just below the double 0.02, so 0.02 is not neutral
  // and 0.019999999552965164 is. In these cases XCM5, ICM5 and MCM5 need |Q| within that tolerance
  // of 1, so -1.019 passes and 1.03 does not, while CM5 and ESP need a neutral total.
  struct Case {
    std::string charge, qtype;
    std::string lines;   // the total and dipole lines
    std::string column;  // the charge in the atom table
    std::string end;     // what follows the parameters line
  } cases[] = {
      {"0.015", "CM5", "\n Total charge     0.015\n Dipole moment    0.000 D \n", "   0.015", ""},
      {"0.02", "CM5", "\n Total charge     0.020\n", "   0.020", neutral},
      {"0.02", "XCM5", "\n Total charge     0.020\n", "   0.020", deviates},
      {"-0.99", "XCM5", "\n Total charge    -0.990\n", "  -0.990", ""},
      {"1.03", "ICM5", "\n Total charge     1.030\n", "   1.030", deviates},
      {"1.0", "MCM5", "\n Total charge     1.000\n", "   1.000", ""},
      {"-1.019", "ICM5", "\n Total charge    -1.019\n", "  -1.019", ""},
      {"-1.02", "ICM5", "\n Total charge    -1.020\n", "  -1.020", deviates},
      {"1.0", "ESP", "\n Total charge     1.000\n", "   1.000", neutral},
      // The tolerance itself: neutral, but no dipole line (that needs |Q| below it).
      {"0.019999999552965164", "CM5", "\n Total charge     0.020\n", "   0.020", ""},
  };
  for (const Case& c : cases) {
    zol_test::Printed p = read({"C 0 0 0"}, c.charge, c.qtype);
    // A closing message and a stop go together. The atom table and the parameters line come first,
    // so they are expected even when the total charge ends the run.
    EXPECT_EQ(p.stopped, !c.end.empty()) << c.charge << " " << c.qtype;
    const std::string want = c.lines + kTableHead + "   1  C       0.000   0.000   0.000" +
                             c.column + "\n\n " + c.qtype + " parameters used \n" + c.end;
    EXPECT_EQ(p.out.substr(p.out.find("\n Total")), want) << c.charge << " " << c.qtype;
  }
}

TEST_F(Charges, AtomCapacity) {
  // Carbon atoms 1 angstrom apart on a grid, all neutral.
  auto atoms = [](int n) {
    // The digits of k are the coordinates: k = 999 gives (9, 9, 9). A spacing of 1 stays above the
    // 0.80 contact limit, so the atoms raise no contact message.
    std::vector<std::string> lines;
    for (int k = 0; k < n; ++k)
      lines.push_back("C " + std::to_string(k % 10) + " " + std::to_string(k / 10 % 10) + " " +
                      std::to_string(k / 100));
    return lines;
  };
  // Neutral charges, ten to a line.
  auto zeros = [](int n) {
    std::string text;
    for (int k = 0; k < n; ++k) text += k % 10 == 9 ? "0\n" : "0 ";
    return text;
  };
  zol_test::Printed p = read(atoms(1000), zeros(1000));
  EXPECT_FALSE(p.stopped);
  EXPECT_EQ(natom_, 1000);
  EXPECT_EQ(zol::csfe.xe[1000], 9.0);
  EXPECT_EQ(zol::csfe.ze[1000], 9.0);

  p = read(atoms(1001), zeros(1001));
  EXPECT_TRUE(p.stopped);
  // This message is the whole output, so the run ends before the atom count is printed.
  EXPECT_EQ(p.out,
            "\n This version of the program is applicable only to medium-size system "
            "(number of atoms <= 1000)\n");
}

TEST_F(Charges, NoAtomsAndNoCharges) {
  // The blank line directly after the header gives an empty atom list. Zero atoms and zero charges
  // agree in number and the total is neutral, so the run goes on and prints a table without rows.
  zol_test::Printed p = read(write("0.charges", "t\nAtomic coordinates\n\nGround state charges\n"));
  EXPECT_FALSE(p.stopped);
  EXPECT_EQ(natom_, 0);
  EXPECT_EQ(p.out,
            "\n Number of atoms in the solute 0\n Number of atomic charges 0\n"
            "\n Total charge     0.000\n Dipole moment    0.000 D \n" +
                std::string(kTableHead) + "\n CM5 parameters used \n");
}

}  // namespace

// zol's command line, date and CPU clock.
#include "zol/driver.h"

#include <ctime>
#include <string>
#include <vector>

#include "inputs_fixture.h"
#include "support/text.h"

namespace {

using zol_test::capture;

const std::string kUsage =
    "\n The ZOL program should be called as \n"
    " zol.exe (zol.x) -m INFILE -q QTYPE [-s SOLVENT] \n"
    "     INFILE contains atomic coordinates and charges.\n"
    "     QTYPE={cm5,esp} specifies the type of charges.\n"
    "     SOLVENT={water,toluene}. If SOLVENT is not specified, hydration energy is "
    "calculated.\n";

struct Parsed {
  zol_test::Printed printed;
  std::string file, keyfile, name, qtype;
};

// Calls parg with a command line built like that of main. The arguments are taken by value because
// parg wants writable character pointers.
Parsed parse(std::vector<std::string> args) {
  // The program name goes in before any pointer is taken, since an insertion can move the strings
  // and leave earlier pointers dangling.
  args.insert(args.begin(), "zol");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  // The closing null follows the C convention for argv and is not part of the count passed on.
  argv.push_back(nullptr);
  Parsed p;
  p.printed = capture([&] {
    zol::parg(static_cast<int>(args.size()), argv.data(), p.file, p.keyfile, p.name, p.qtype);
  });
  return p;
}

// Every case must print what was understood so far, then the usage text, and stop. Option names
// are case-sensitive and need their value as a separate word. The last -m counts, so an empty
// second one undoes a good first one, and a name of blanks is no name.
TEST(CommandLine, Usage) {
  struct Case {
    std::vector<std::string> args;
    std::string lines;  // before the usage text
  } cases[] = {
      {{}, "\n Solvent WATER\n Solute file not defined\n"},
      {{"-m"}, "\n Solvent WATER\n Solute file not defined\n"},
      {{"-m", "mol.chg", "-q"},
       "\n Solvent WATER\n Solute file mol.chg\n"
       " Type of atomic charges should be defined e.g. -q cm5. \n"},
      {{"x", "-m", "mol.chg"}, "\n Solvent WATER\n Solute file not defined\n"},
      {{"-M", "mol.chg"}, "\n Solvent WATER\n Solute file not defined\n"},
      {{"-m=mol.chg"}, "\n Solvent WATER\n Solute file not defined\n"},
      {{"-m", "   ", "-s", "benzene"}, "\n Solvent BENZENE\n Solute file not defined\n"},
      {{"-m", "mol.chg", "-m", ""}, "\n Solvent WATER\n Solute file not defined\n"},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.args);
    EXPECT_TRUE(p.printed.stopped);
    EXPECT_EQ(p.printed.out, c.lines + kUsage);
  }
}

// Without -q the type is XCM5, and a repeated -q keeps the last value. Solvent and charge type are
// turned to upper case, while file names keep their case. XCM5 and ICM5 are both announced as CM5,
// but an unknown type such as MCM5X is shown as given. A closing -s without a value leaves the
// solvent blank instead of WATER.
TEST(CommandLine, Options) {
  struct Case {
    std::vector<std::string> args;
    std::string lines, file, keyfile, name, qtype;
  } cases[] = {
      {{"-m", "mol.chg"},
       "\n Solvent WATER\n Solute file mol.chg\n CM5 atomic charges used\n",
       "mol.chg",
       "",
       "WATER",
       "XCM5"},
      {{"-m", "mol.chg", "-q", "icm5", "-s", "toluene"},
       "\n Solvent TOLUENE\n Solute file mol.chg\n CM5 atomic charges used\n",
       "mol.chg",
       "",
       "TOLUENE",
       "ICM5"},
      {{"-q", "esp", "-m", "Mol.chg", "-q", "cm5"},
       "\n Solvent WATER\n Solute file Mol.chg\n CM5 atomic charges used\n",
       "Mol.chg",
       "",
       "WATER",
       "CM5"},
      {{"-m", "mol.chg", "-q", "esp"},
       "\n Solvent WATER\n Solute file mol.chg\n ESP atomic charges used\n",
       "mol.chg",
       "",
       "WATER",
       "ESP"},
      {{"-m", "mol.chg", "-q", "mcm5x"},
       "\n Solvent WATER\n Solute file mol.chg\n MCM5X atomic charges used\n",
       "mol.chg",
       "",
       "WATER",
       "MCM5X"},
      {{"-m", "mol.chg", "-s"},
       "\n Solvent \n Solute file mol.chg\n CM5 atomic charges used\n",
       "mol.chg",
       "",
       "",
       "XCM5"},
      {{"-i", "Kw.txt", "-m", "mol.chg", "-x", "-m"},  // -x takes the second -m as its value
       "\n Solvent WATER\n Solute file mol.chg\n CM5 atomic charges used\n"
       "  Keywords defined in file Kw.txt\n",
       "mol.chg",
       "Kw.txt",
       "WATER",
       "XCM5"},
      // Long names are kept whole (and lose their trailing blanks); the lines show 60 characters.
      {{"-m", std::string(70, 'f') + "  ", "-s", "a-very-long-solvent-name", "-i",
        std::string(65, 'k')},
       "\n Solvent A-VERY-LONG-SOLVENT-\n Solute file " + std::string(60, 'f') +
           "\n CM5 atomic charges used\n  Keywords defined in file " + std::string(60, 'k') + "\n",
       std::string(70, 'f'),
       std::string(65, 'k'),
       "A-VERY-LONG-SOLVENT-",
       "XCM5"},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.args);
    EXPECT_FALSE(p.printed.stopped);
    EXPECT_EQ(p.printed.out, c.lines);
    EXPECT_EQ(p.file, c.file);
    EXPECT_EQ(p.keyfile, c.keyfile);
    // Solvent and charge type come back as blank-filled fields of 20 characters, which also cuts
    // the long solvent name; the two file names come back without filling.
    EXPECT_EQ(p.name, support::pad(c.name, 20));
    EXPECT_EQ(p.qtype, support::pad(c.qtype, 20));
  }
}

TEST(Clock, DateLayout) {
  const std::time_t before = std::time(nullptr);
  std::string d;
  zol::datex(d);
  ASSERT_EQ(d.size(), 30u);
  // Joins the separators alone: dashes at 4 and 7, three blanks from 10 and colons at 15 and 18.
  // The digits between them change from run to run and are left out.
  EXPECT_EQ(d.substr(4, 1) + d.substr(7, 1) + d.substr(10, 3) + d.substr(15, 1) + d.substr(18, 1),
            "--   ::");
  // The time ends at position 20, and nine blanks fill the text up to 30.
  EXPECT_EQ(d.substr(21), std::string(9, ' '));
  std::tm t{};
  localtime_r(&before, &t);
  EXPECT_EQ(std::stoi(d.substr(0, 4)), t.tm_year + 1900);
  const int hour = std::stoi(d.substr(13, 2));
  EXPECT_GE(hour, 0);
  EXPECT_LE(hour, 23);
}

// The time is given in hundredths of a second and printed in a field of 7 with two decimals.
// 999999 still fits as 9999.99; 1000000 would need the 8 characters of 10000.00, so asterisks
// appear.
TEST(Clock, CpuTimeLine) {
  struct Case {
    std::int32_t hundredths;
    std::string field;
  } cases[] = {{0, "   0.00"},
               {1, "   0.01"},
               {123456, "1234.56"},
               {999999, "9999.99"},
               {1000000, "*******"}};
  for (const Case& c : cases) {
    zol_test::Printed p = capture([&] { zol::print_cpu_time(c.hundredths); });
    EXPECT_EQ(p.out, "\n CPU time " + c.field + " sec\n") << c.hundredths;
  }
}

TEST(Clock, CpuTimeCountsUp) {
  const std::int32_t start = zol::itime();
  EXPECT_GE(start, 0);
  // Writes to a volatile must really be made, so the compiler cannot drop the loop that uses up
  // processor time.
  volatile double sink = 0;
  std::int32_t now = start;
  // The upper bound makes a clock that never moves fail the test instead of hanging it.
  for (long k = 0; now == start && k < 2000000000L; ++k) {
    sink = sink + 1.0;
    // The clock is read only once in a million passes, so that the time goes into the additions
    // and not into the calls.
    if (k % 1000000 == 0) now = zol::itime();
  }
  EXPECT_GT(now, start);
}

}  // namespace

/*
 * Checks the solvent lookup by the line it prints and the values it leaves in the global
 * parametry, then the parameter sets installed for a solvent class, and the case folding that
 * names go through. The lookup helper prepares a name as typed, runs solventclass on parametry's
 * own fields and returns the captured line. Because parametry outlives a call, a test with several
 * cases resets it between them.
 */
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "orvu/orvu.h"
#include "support/errors.h"
#include "support/text.h"

namespace {

using orvu_test::OrvuState;

class Solvents : public OrvuState {
 protected:
  // The solvent line for name (as typed), and the parameters left in parametry.
  static std::string lookup(const std::string& name) {
    orvu::parametry.solvent = support::lower(support::pad(name, orvu::kText));
    ::testing::internal::CaptureStdout();
    // The arguments are parametry's own fields, so the class, epsilon, xi and stored name can be
    // read there afterwards.
    orvu::solventclass(orvu::parametry.solvent, orvu::parametry.solvclass, orvu::parametry.eps,
                       orvu::parametry.xi_solv);
    return captured();
  }
};

TEST_F(Solvents, TableHas92SolventsUnder156Keys) {
  EXPECT_EQ(orvu::solvent_rows(), 92);
  EXPECT_EQ(orvu::solvent_keys(), 156);
}

TEST_F(Solvents, LinesAndValues) {
  struct Case {
    const char* name;
    const char* line;
    char cls;
    float xi;
    const char* stored;
  };
  // A blank name selects water and is stored as "water", as H2O is; the other names are stored as
  // typed, in lower case. Epsilon fills eight columns with four decimals, so 181.5619 directly
  // follows the equals sign while 7.4257 has two blanks before it.
  for (const Case& c : {
           Case{"H2O", " Solvent: WATER.   Solvent class: A - water.   Epsilon = 78.3600\n", 'A', 0,
                "water"},
           Case{"", " Solvent: WATER.   Solvent class: A - water.   Epsilon = 78.3600\n", 'A', 0,
                "water"},
           Case{"MeCN", " Solvent: MECN.   Solvent class: C - polar aprotic.   Epsilon = 35.6881\n",
                'C', 0.0021f, "mecn"},
           Case{"THF", " Solvent: THF.   Solvent class: D - nonpolar.   Epsilon =  7.4257\n", 'D',
                0.0016f, "thf"},
           Case{"Methyl-formamide",
                " Solvent: METHYL-FORMAMIDE.   Solvent class: C - polar aprotic.   "
                "Epsilon =181.5619\n",
                'C', 0.0005f, "methyl-formamide"},
           Case{"pentadecane",
                " Solvent: PENTADECANE.   Solvent class: D - nonpolar.   Epsilon =  2.0333\n", 'D',
                0, "pentadecane"},
           Case{"octanol",
                " Solvent: OCTANOL.   Solvent class: B - polar protic.   Epsilon =  "
                "9.8629\n",
                'B', 0, "octanol"},
       }) {
    // Without this, a class left by the row before could make the next one pass: the first two
    // rows both expect A.
    reset();
    EXPECT_EQ(lookup(c.name), c.line) << c.name;
    EXPECT_EQ(orvu::parametry.solvclass, c.cls) << c.name;
    EXPECT_EQ(orvu::parametry.xi_solv, c.xi) << c.name;
    EXPECT_EQ(orvu::parametry.solvent, support::pad(c.stored, orvu::kText)) << c.name;
  }
}

TEST_F(Solvents, UnknownNameStops) {
  ::testing::internal::CaptureStdout();
  // The padding must not show in the message, but the blank inside the name must.
  orvu::parametry.solvent = support::pad("acetic acid", orvu::kText);
  EXPECT_THROW(orvu::solventclass(orvu::parametry.solvent, orvu::parametry.solvclass,
                                  orvu::parametry.eps, orvu::parametry.xi_solv),
               support::Stop);
  EXPECT_EQ(captured(), "  Unknown solvent ACETIC ACID\n");
}

TEST_F(Solvents, ClassSets) {
  orvu::install_class('C');
  // A reference to the global, so it shows the new values after each reset and install below.
  const orvu::Parametry& p = orvu::parametry;
  // The arrays are indexed by atomic number: 1 is hydrogen, 7 nitrogen, 15 phosphorus and 53
  // iodine.
  EXPECT_EQ(p.g_a[1], 7.19f);
  EXPECT_EQ(p.kappa_a[7], 0.239f);
  EXPECT_EQ(p.zeta, -0.236f);
  EXPECT_EQ(p.abc[1], 0.0f);
  EXPECT_EQ(p.abc[3], 0.0f);
  EXPECT_EQ(p.p_a[2], 0.0f);  // helium is in no set
  reset();
  orvu::install_class('A');
  // The zeros count only because of the reset: class C had set g_a[1] to 7.19.
  for (float g : p.g_a) EXPECT_EQ(g, 0.0f);
  EXPECT_EQ(p.zeta, 0.0f);
  EXPECT_EQ(p.abc[1], 68500.0f);
  EXPECT_EQ(p.abc[3], -8.87f);
  EXPECT_EQ(p.p_a[53], 23.0f);
  reset();
  orvu::install_class('D');
  EXPECT_EQ(p.xprefac, 0.5f);
  EXPECT_EQ(p.kappa_a[15], 0.6f);
  EXPECT_EQ(p.p_a[15], -70.0f);
  reset();
  orvu::install_class('B');
  EXPECT_EQ(p.zeta, -0.07f);
  EXPECT_EQ(p.abc[2], 78500.0f);
}

// The command-line and solvent names fold ASCII letters only, blanks and all else kept.
TEST(Case, FoldsAsciiLettersOnly) {
  // The byte \xe9 lies outside ASCII; folding by a Latin-1 locale would turn it into \xc9.
  EXPECT_EQ(support::upper("-Solvent x1 \xe9"), "-SOLVENT X1 \xe9");
  EXPECT_EQ(support::lower("MeCN  "), "mecn  ");
  EXPECT_EQ(support::upper(""), "");
}

}  // namespace

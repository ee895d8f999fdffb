// The solvent table and the user solvent of the keywords EPS and N.
#include <string>

#include "inputs_fixture.h"
#include "support/text.h"
#include "zol/interfaces.h"

namespace {

using zol_test::capture;

class Solvent : public zol_test::Inputs {
 protected:
  // Runs slvprm on the name with the given keyword string.
  zol_test::Printed run(const std::string& name, const std::string& keywords = "") {
    zol::keywrd = support::pad(keywords, 800);
    zol::solvent.name = support::pad(name, 20);
    return capture([] { zol::slvprm(zol::solvent.name); });
  }
};

TEST_F(Solvent, TableEntries) {
  struct Case {
    std::string name, keywords;
    double eps, n, poslv;
    std::string stored;  // the name after the call
  } cases[] = {
      {"WATER", "", 78.5, 1.333, 0, "WATER"},
      {"h2o", "", 78.5, 1.333, 0, "H2O"},
      {"aceton", "", 20.7, 1.356, 0, "ACETON"},
      {"Toluene", "", 2.374, 1.496, 0, "TOLUENE"},
      {"TOLUENE", "", 2.374, 1.496, 0, "TOLUENE"},
      {"c-hexane", "", 2.02, 1.427, 0, "C-HEXANE"},
      {"DIETHYLETHER", "", 4.26, 1.3526, 0, "DIETHYLETHER"},
      {"benzene", "POSLV=0.5", 2.28, 1.501, 0.5, "BENZENE"},
      {"methanol", "EPS=10", 32.7, 1.329, 0, "METHANOL"},  // EPS alone is ignored
      {"methanol", "N=1.5", 32.7, 1.329, 0, "METHANOL"},   // and so is N alone
      {"WATER", "EPS=10 N=1.5", 10, 1.5, 0, "WATER"},      // the user's solvent
      {"", "EPS=10 N=1.5 POSLV=0.25", 10, 1.5, 0.25, ""},  // no name needed
      {"xylene", "n=1.4 eps=2.5", 2.5, 1.4, 0, "xylene"},  // name neither tested nor changed
  };
  for (const Case& c : cases) {
    zol::solvent = zol::Solvent{};
    zol_test::Printed p = run(c.name, support::upper(c.keywords));
    EXPECT_FALSE(p.stopped) << c.name;
    EXPECT_EQ(p.out, "") << c.name;
    EXPECT_EQ(zol::solvent.eps, c.eps) << c.name;
    EXPECT_EQ(zol::solvent.n, c.n) << c.name;
    EXPECT_EQ(zol::solvent.poslv, c.poslv) << c.name;
    EXPECT_EQ(zol::solvent.name, support::pad(c.stored, 20)) << c.name;
  }
}

TEST_F(Solvent, UnknownOrBlankNameStops) {
  struct Case {
    std::string name, keywords, line;
  } cases[] = {
      {"acetone", "", " Parameters for ACETONE not defined\n"},
      {"xylene", "", " Parameters for XYLENE not defined\n"},
      {"WATERS", "", " Parameters for WATERS not defined\n"},
      {"BENZENE2", "EPS=3", " Parameters for BENZENE2 not defined\n"},
      {" water", "", " Parameters for  WATER not defined\n"},
      {"", "", " Parameters for solvent not defined\n"},
      {"", "N=1.3", " Parameters for solvent not defined\n"},
  };
  for (const Case& c : cases) {
    zol_test::Printed p = run(c.name, c.keywords);
    EXPECT_TRUE(p.stopped) << c.name;
    EXPECT_EQ(p.out, c.line) << c.name;
  }
}

TEST_F(Solvent, MalformedValueIsRunError) {
  EXPECT_THROW(run("WATER", "EPS=1.4X N=1.3"), support::RunError);
  EXPECT_THROW(run("WATER", "EPS=2 N=ONE"), support::RunError);
  EXPECT_THROW(run("WATER", "POSLV=+"), support::RunError);
  // N is read only after EPS.
  EXPECT_FALSE(run("WATER", "N=ONE").stopped);
}

}  // namespace

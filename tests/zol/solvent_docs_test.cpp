// The solvent table of the user documentation against the program's own.
#include <cstdlib>
#include <set>
#include <string>

#include "doc_tables.h"
#include "inputs_fixture.h"
#include "support/text.h"
#include "zol/interfaces.h"

namespace {

using zol_test::capture;

class SolventDocs : public zol_test::Inputs {};

// Each key goes through slvprm padded to 20 characters, and the keys are gathered in a multiset,
// so a key listed twice or present on one side alone makes the final comparison fail.
TEST_F(SolventDocs, DocumentedKeysAreTheTableWithItsValues) {
  const auto rows = doc_test::table("solvents.md", "zol solvents:");
  ASSERT_FALSE(rows.empty()) << "no zol solvent table in docs/solvents.md";
  std::multiset<std::string> documented;
  for (const doc_test::Row& row : rows) {
    // Ends the test before row[1] and row[2] are read from a row that lacks them.
    ASSERT_EQ(row.size(), 3u) << row[0];
    const double eps = std::strtod(row[1].c_str(), nullptr);
    const double n = std::strtod(row[2].c_str(), nullptr);
    for (const std::string& key : doc_test::keys(row[0])) {
      documented.insert(key);
      // A fresh Solvent for each key, so that eps and n come from this call and not from the key
      // before.
      zol::solvent = zol::Solvent{};
      zol::solvent.name = support::pad(key, 20);
      const zol_test::Printed p = capture([] { zol::slvprm(zol::solvent.name); });
      EXPECT_FALSE(p.stopped) << key << ": " << p.out;
      // The comparison is exact: 78.50 in the documentation equals 78.5 in the table, but a
      // rounded figure does not.
      EXPECT_EQ(zol::solvent.eps, eps) << key;
      EXPECT_EQ(zol::solvent.n, n) << key;
    }
  }
  const auto own = zol::solvent_keys();
  EXPECT_EQ(documented, std::multiset<std::string>(own.begin(), own.end()));
}

// The documentation says which solvent names carry a correction: WATER and TOLUENE only.
TEST_F(SolventDocs, OnlyWaterAndTolueneHaveACorrection) {
  for (const doc_test::Row& row : doc_test::table("solvents.md", "zol solvents:")) {
    for (const std::string& key : doc_test::keys(row[0])) {
      // Cleared first, or the coefficients of one solvent could be counted for the next.
      zol::spgf = zol::Spgf{};
      zol::solvent.name = support::pad(key, 20);
      zol::solvent.qtype = support::pad("CM5", 20);
      zol::zolprm();
      bool any = false;
      for (int z = 1; z <= 86; ++z) any = any || zol::spgf.area_coef[z] != 0;
      EXPECT_EQ(any, key == "WATER" || key == "TOLUENE") << key;
    }
  }
}

}  // namespace

// The solvent table of the user documentation against the program's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "doc_tables.h"
#include "fixture.h"
#include "orvu/orvu.h"
#include "support/text.h"

namespace {

class SolventDocs : public orvu_test::OrvuState {};

TEST_F(SolventDocs, DocumentedKeysAreTheTableWithItsValues) {
  const auto rows = doc_test::table("solvents.md", "orvu solvents:");
  ASSERT_FALSE(rows.empty()) << "no orvu solvent table in docs/solvents.md";
  std::set<std::string> documented;
  int keys = 0;
  for (const doc_test::Row& row : rows) {
    // The columns are keys, class letter, epsilon and xi; the width is asserted before row[1] to
    // row[3] are read.
    ASSERT_EQ(row.size(), 4u) << row[0];
    ASSERT_EQ(row[1].size(), 1u) << row[0];
    // Read as float, the type the lookup fills in, so that the checks below can ask for equality
    // without a tolerance.
    const float eps = std::strtof(row[2].c_str(), nullptr);
    const float xi = std::strtof(row[3].c_str(), nullptr);
    for (const std::string& key : doc_test::keys(row[0])) {
      ++keys;
      documented.insert(key);
      std::string name = support::pad(key, orvu::kText);
      char cls = '0';
      // Starting values the lookup has to overwrite: an xi left at 1 would fail against a
      // documented 0.
      float e = 0, x = 1;
      ::testing::internal::CaptureStdout();
      orvu::solventclass(name, cls, e, x);
      const std::string line = captured();
      EXPECT_EQ(cls, row[1][0]) << key << ": " << line;
      EXPECT_EQ(e, eps) << key;
      EXPECT_EQ(x, xi) << key;
    }
  }
  // The loop has looked up each documented key. With no key repeated, equal counts also mean that
  // the program has none the document lacks.
  EXPECT_EQ(static_cast<int>(rows.size()), orvu::solvent_rows());
  EXPECT_EQ(keys, orvu::solvent_keys());
  EXPECT_EQ(static_cast<int>(documented.size()), keys) << "a key documented twice";
}

}  // namespace

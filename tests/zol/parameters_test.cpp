// Choice and values of the correction parameter sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "support/text.h"
#include "zol/globals.h"
#include "zol/interfaces.h"

namespace {

// Runs zolprm on a name and charge model. The tables are first filled with 9, so an entry the call
// fails to write cannot pass for a zero. Both names must be in place before the call, since zolprm
// takes no arguments and reads the globals.
void select(const std::string& name, const std::string& qtype, double p_scale) {
  zol::solvent.name = support::pad(name, 20);
  zol::solvent.qtype = support::pad(qtype, 20);
  zol::spgf.area_coef.fill(9);
  zol::spgf.charge_coef.fill(9);
  zol::spgf.charge_area_coef.fill(9);
  zol::spgf.extra_coef.fill(9);
  zol::spgf.p_scale = p_scale;
  zol::zolprm();
}

// Because select fills the tables with 9, zeros here mean that zolprm cleared them, index 0
// included.
bool all_zero() {
  for (int z = 0; z <= 86; ++z) {
    if (zol::spgf.area_coef[z] != 0 || zol::spgf.charge_coef[z] != 0 ||
        zol::spgf.charge_area_coef[z] != 0 || zol::spgf.extra_coef[z] != 0)
      return false;
  }
  return true;
}

// One value of each kind per set, so that a shifted column or row shows.
struct SetCase {
  const char* name;
  const char* qtype;
  int z;
  // These are float because the expected table entries are single-precision values widened to
  // double; comparing with double literals such as 8.34 would fail.
  float area, charge, charge_area;
  float p_scale;
};

TEST(Parameters, EachSetInstallsItsColumn) {
  const SetCase cases[] = {
      {"WATER", "CM5", 8, -0.0094f, 8.34f, 16.9f, 1.15f},
      {"WATER", "ICM5", 1, 0.0174f, 0.842f, 28.4472f, 1.0f},
      {"WATER", "XCM5", 7, -0.0149f, 68.89f, 0.0f, 1.0f},
      {"WATER", "MCM5", 6, 0.0162f, 2.326f, -27.901f, 1.0f},
      {"WATER", "ESP", 8, 0.0906f, 2.2417f, 21.3486f, 1.0f},
      {"WATER", "ACP", 1, 0.0315f, 0.3552f, 144.5614f, 1.15f},
      {"TOLUENE", "CM5", 53, -0.0576f, -14.2031f, 0.0f, 1.15f},
      {"TOLUENE", "XCM5", 7, -0.1451f, 51.2155f, 0.0f, 1.15f},
      {"WATER", "MCM5", 35, -0.0101f, 2.647f, 8.0f, 1.0f},
      {"WATER", "ICM5", 17, -0.016f, 14.5454f, 0.0f, 1.0f},
      {"WATER", "CM5", 15, 0.1317f, -33.0f, 0.0f, 1.15f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.qtype + " Z=" + std::to_string(c.z));
    // The scale passed in, 2.0, differs from both 1.0 and 1.15, so a set that left it alone would
    // be noticed.
    select(c.name, c.qtype, 2.0);
    EXPECT_EQ(zol::spgf.area_coef[c.z], static_cast<double>(c.area));
    EXPECT_EQ(zol::spgf.charge_coef[c.z], static_cast<double>(c.charge));
    EXPECT_EQ(zol::spgf.charge_area_coef[c.z], static_cast<double>(c.charge_area));
    EXPECT_EQ(zol::spgf.p_scale, static_cast<double>(c.p_scale));
  }
  // The widened single-precision values, not the decimals.
  select("WATER", "ACP", 1.0);
  // Widening 0.0315f gives 0.03150000050663948, so these two lines pin the exact doubles that the
  // calculation uses.
  EXPECT_EQ(zol::spgf.area_coef[1], 0.03150000050663948);
  EXPECT_EQ(zol::spgf.p_scale, 1.149999976158142);
}

TEST(Parameters, OnlyTheCoveredElementsAndTheSaturationEntriesAreSet) {
  const std::array<int, 10> covered = {1, 6, 7, 8, 9, 15, 16, 17, 35, 53};
  for (const char* q : {"CM5", "ICM5", "XCM5", "MCM5", "ESP", "ACP"}) {
    select("WATER", q, 1.0);
    for (int z = 0; z <= 86; ++z) {
      const bool listed = std::find(covered.begin(), covered.end(), z) != covered.end();
      if (listed) {
        // For a covered element only the area coefficient is required to be nonzero. The others
        // may properly be zero, as the charge-area value of element 7 in the XCM5 set is.
        EXPECT_NE(zol::spgf.area_coef[z], 0) << q << " " << z;
        continue;
      }
      // Index 10 is the one uncovered place that holds values, and only with XCM5; its area
      // coefficient stays zero even then.
      const bool saturation = z == 10 && std::string(q) == "XCM5";
      EXPECT_EQ(zol::spgf.area_coef[z], 0) << q << " " << z;
      EXPECT_EQ(zol::spgf.charge_coef[z] != 0, saturation) << q << " " << z;
      EXPECT_EQ(zol::spgf.charge_area_coef[z] != 0, saturation) << q << " " << z;
      EXPECT_EQ(zol::spgf.extra_coef[z] != 0, saturation) << q << " " << z;
    }
  }
  select("WATER", "XCM5", 1.0);
  EXPECT_EQ(zol::spgf.charge_coef[10], static_cast<double>(23.32f));
  EXPECT_EQ(zol::spgf.charge_area_coef[10], static_cast<double>(-79.84f));
  EXPECT_EQ(zol::spgf.extra_coef[10], static_cast<double>(-113.24f));
  EXPECT_EQ(zol::spgf.area_coef[10], 0);
}

// Names must match in full: WATERX and CM5X are not accepted for their beginnings. Without a match
// the coefficients are cleared, but the caller's p_scale of 2.0 stays.
TEST(Parameters, OtherNamesAndModelsGetNothing) {
  struct Case {
    const char* name;
    const char* qtype;
  };
  for (const Case c : {Case{"WATER", "FOO"}, Case{"H2O", "CM5"}, Case{"DMF", "CM5"},
                       Case{"", "XCM5"}, Case{"WATERX", "CM5"}, Case{"WATER", "CM5X"}}) {
    select(c.name, c.qtype, 2.0);
    EXPECT_TRUE(all_zero()) << c.name << " " << c.qtype;
    EXPECT_EQ(zol::spgf.p_scale, 2.0) << c.name << " " << c.qtype;
  }
  // Toluene's set has no saturation entries, whatever the charge model.
  select("TOLUENE", "XCM5", 2.0);
  EXPECT_EQ(zol::spgf.charge_coef[10], 0);
  EXPECT_EQ(zol::spgf.charge_area_coef[10], 0);
  EXPECT_EQ(zol::spgf.extra_coef[10], 0);
}

}  // namespace

/*
 * Checks the tessellated cavity surface around a molecule: areas, volumes, normals and the share
 * of single atoms. A test writes a charges file, build runs the calculation on it, and the results
 * are read from the global orvu::gepol and from the report kept in last_output. Tests of failures
 * call the stages directly so that they can catch support::Stop. Loops over several inputs reset
 * the shared state first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fixture.h"
#include "gauss_plain.h"
#include "orvu/orvu.h"
#include "support/errors.h"

namespace {

using orvu_test::OrvuState;
constexpr double kPi = 3.14159265358979323846;

class Surface : public OrvuState {};

TEST_F(Surface, OneAtomIsAWholeSphere) {
  build(write_charges("one.charges", {"  17  0.3  -0.2  1.1"}, "  0.0000"));
  const orvu::Gepol& g = orvu::gepol;
  const double r = 1.75;
  ASSERT_EQ(g.np, 60);
  EXPECT_EQ(g.ncent, 1);
  EXPECT_NEAR(g.area[0], 4 * kPi * r * r, 1e-4 * 4 * kPi * r * r);
  EXPECT_NEAR(g.volume[0], 4 * kPi * r * r * r / 3, 1e-3 * 4 * kPi * r * r * r / 3);
  for (int k = 0; k < g.np; ++k) {
    EXPECT_EQ(g.isa[k], 1);
    // 16 / 960 is 1/60 and 12.566372 is about 4 pi, so the 60 tesserae share the sphere equally:
    // about 0.6414 each for r = 1.75.
    EXPECT_NEAR(g.ap[k], 16 * 12.566372 * r * r / 960, 1e-5);
    const double len = std::sqrt(double(g.xvec[k]) * g.xvec[k] + double(g.yvec[k]) * g.yvec[k] +
                                 double(g.zvec[k]) * g.zvec[k]);
    EXPECT_NEAR(len, 1.0, 1e-5);
    // Outward: the normal points from the atom to the tessera.
    const double dot =
        (g.xp[k] - 0.3) * g.xvec[k] + (g.yp[k] + 0.2) * g.yvec[k] + (g.zp[k] - 1.1) * g.zvec[k];
    EXPECT_NEAR(dot, r, 1e-4);
  }
  EXPECT_NE(last_output.find(" Number of induced surface charges =     60\n\n\n"),
            std::string::npos);
}

TEST_F(Surface, SeparateAtomsAndABuriedLastAtom) {
  build(write_charges("three.charges",
                      {"  1  0.0 0.0 0.0", "  1 10.0 0.0 0.0", "  6 10.0 0.0 0.0", "  1 10.2 0 0"},
                      "  0.0000  0.0000  0.0000  0.0000"));
  const orvu::Gepol& g = orvu::gepol;
  // The second hydrogen and the last one lie inside the carbon: they own nothing.
  ASSERT_EQ(g.area.size(), 4u);
  // ncent is the number of the last atom that owns tesserae, not a count of owners: atoms 1 and 3
  // own 60 each, yet it is 3. The area and volume arrays still have an entry for the buried fourth
  // atom.
  EXPECT_EQ(g.ncent, 3);
  EXPECT_EQ(g.np, 120);
  EXPECT_EQ(g.area[1], 0.0f);
  EXPECT_EQ(g.volume[1], 0.0f);
  EXPECT_EQ(g.area[3], 0.0f);
  EXPECT_EQ(g.volume[3], 0.0f);
  EXPECT_NEAR(g.area[0], 4 * kPi * 1.44, 1e-3);
  // Each volume about its own sphere, although the centroid lies between them.
  EXPECT_NEAR(g.volume[0], 4 * kPi * 1.2 * 1.2 * 1.2 / 3, 0.01 * 4 * kPi * 1.728 / 3);
  EXPECT_NEAR(g.volume[2], 4 * kPi * 1.7 * 1.7 * 1.7 / 3, 0.01 * 4 * kPi * 4.913 / 3);
}

TEST_F(Surface, NoAtomsNoTesserae) {
  build(write_charges("empty.charges", {}, ""));
  EXPECT_EQ(orvu::gepol.np, 0);
  // With no tessera there is no highest atom number, and ncent is the lowest integer.
  EXPECT_EQ(orvu::gepol.ncent, INT32_MIN);
  EXPECT_TRUE(orvu::gepol.area.empty());
}

// The split volumes add up to the cavity volume the surface report prints.
TEST_F(Surface, VolumeSplitMatchesCavityVolume) {
  for (const char* mol : {"benzene", "ethanol", "acetamide", "bromobenzene", "n_hexane"}) {
    reset();
    build(std::string(EXAMPLES_DIR) + "/" + mol + ".charges");
    const std::string key = " Total cavity volume =";
    const std::size_t at = last_output.find(key);
    ASSERT_NE(at, std::string::npos) << mol;
    // The figure is taken from the twelve columns after the key; stod skips the blanks in front of
    // it.
    const double cavity = std::stod(last_output.substr(at + key.size(), 12));
    double sum = 0;
    for (float v : orvu::gepol.volume) sum += v;
    EXPECT_NEAR(sum, cavity, 0.01 * cavity) << mol;
  }
}

TEST_F(Surface, RefusesTooManyAtoms) {
  orvu::chargegeoms.natom = 100001;
  std::int32_t ns = 0;
  bool hidden = false;
  ::testing::internal::CaptureStdout();
  EXPECT_THROW(orvu::readcoor(ns, hidden), support::Stop);
  EXPECT_NE(captured().find("at most 100000"), std::string::npos);
}

TEST_F(Surface, AllocationFailuresStopWithTheirMessages) {
  const std::string path = write_charges("one.charges", {"  8 0 0 0"}, "  0.0000");
  struct Case {
    int countdown;  // allocations after readcargef's five
    const char* message;
  };
  // The countdowns mark the edges of the groups: allocation 1 is for integers, 2 and 8 are the
  // first and last for reals, 9 and 10 are for area and volume. Adding or moving an allocation
  // shifts these numbers.
  for (const Case& c :
       {Case{1, "  Integer arrays could not be \n"}, Case{2, "  Real arrays could not be\n"},
        Case{8, "  Real arrays could not be\n"},
        Case{9, "  Area and Volume array could not be allocated\n"},
        Case{10, "  Area and Volume array could not be allocated\n"}}) {
    reset();
    ::testing::internal::CaptureStdout();
    orvu::readcargef(path);
    // Set after readcargef, so that its own allocations do not use up the countdown.
    orvu::alloc_fail_countdown = c.countdown;
    EXPECT_THROW(
        {
          orvu::gepol93();
          orvu::readvecf();
        },
        support::Stop);
    const std::string out = captured();
    // Only the tail is compared, since the stages may print before the failure.
    EXPECT_EQ(out.substr(out.size() - std::string(c.message).size()), c.message) << c.countdown;
  }
}

}  // namespace

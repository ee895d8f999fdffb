/*
 * Runs readcargef on small files and checks what it throws, prints and leaves in chargegeoms.
 * Standard output is captured around each read, and captured() flushes the formatter before
 * handing the text back. Cases that loop call reset() first, so an earlier pass leaves no state
 * behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "orvu/orvu.h"
#include "support/errors.h"

namespace {

using orvu_test::OrvuState;

class Charges : public OrvuState {};

TEST_F(Charges, AtomicNumberOutsideTableStops) {
  // 0 and 111 sit just outside the range 1..110; the valid carbon ahead of them makes the message
  // name atom 2.
  for (const char* z : {"0", "111", "-6"}) {
    reset();
    const std::string path =
        write_charges("z.charges", {"  6 0 0 0", std::string(z) + " 1 0 0"}, "  0.0000  0.0000");
    ::testing::internal::CaptureStdout();
    EXPECT_THROW(orvu::readcargef(path), support::Stop) << z;
    const std::string out = captured();
    EXPECT_NE(out.find("  Atom 2 has atomic number " + std::string(z) +
                       ", outside the element table 1..110\n"),
              std::string::npos)
        << out;
  }
}

TEST_F(Charges, AllocationFailuresStop) {
  const std::string path = write_charges("a.charges", {"  6 0 0 0"}, "  0.0000");
  for (int countdown = 1; countdown <= 5; ++countdown) {
    reset();
    orvu::alloc_fail_countdown = countdown;
    ::testing::internal::CaptureStdout();
    EXPECT_THROW(orvu::readcargef(path), support::Stop);
    const std::string out = captured();
    // The message with its newline is 35 characters long, so only the end of the output is
    // compared.
    EXPECT_EQ(out.substr(out.size() - 35), "  CHA array could not be allocated\n");
  }
}

TEST_F(Charges, MissingFileStops) {
  ::testing::internal::CaptureStdout();
  EXPECT_THROW(orvu::readcargef("/nonexistent/x.charges"), support::Stop);
  EXPECT_EQ(captured(),
            "\n Solute file \"/nonexistent/x.charges\"\n CM5 atomic charges used\n"
            "  Geometry and charges file /nonexistent/x.charges could not be opened\n");
}

TEST_F(Charges, ReadsFieldsAndFreeFormAtoms) {
  // Charges sit in eight-column fields, and one without a decimal point has four implied decimals:
  // 500 reads as 0.0500. Atom lines take commas and ignore trailing words.
  const std::string ok = write_charges(
      "g.charges", {"  6 0.5 , -1.25 2", "  1   1 2 3 extra words"}, "     500 -0.5000");
  ::testing::internal::CaptureStdout();
  orvu::readcargef(ok);
  captured();
  const orvu::Chargegeoms& g = orvu::chargegeoms;
  ASSERT_EQ(g.natom, 2);
  EXPECT_EQ(g.cha[0], 0.05f);
  EXPECT_EQ(g.cha[1], -0.5f);
  EXPECT_EQ(g.atomicnumber[1], 1);
  EXPECT_EQ(g.x[0], 0.5f);
  EXPECT_EQ(g.y[0], -1.25f);
  EXPECT_EQ(g.z[1], 3.0f);
}

}  // namespace

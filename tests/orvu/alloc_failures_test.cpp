// Every array of a whole orvu run that cannot be had: the run stops with that array's message on
// both streams, whichever allocation fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "support/errors.h"

namespace {

using orvu_test::OrvuState;

class AllocFailures : public OrvuState {};

std::string last_line(const std::string& s) {
  std::string t = s;
  if (!t.empty() && t.back() == '\n') t.pop_back();
  return t.substr(t.rfind('\n') + 1);
}

TEST_F(AllocFailures, EachAllocationOfARunStopsWithItsMessage) {
  const std::string path = write_charges(
      "alloc.charges", {"  11  0.0 0.0 0.0", "  17  4.0 0.0 0.0"}, "  1.0000 -1.0000");
  std::vector<std::string> messages;
  bool finished = false;
  for (int countdown = 1; countdown <= 64 && !finished; ++countdown) {
    reset();
    orvu::alloc_fail_countdown = countdown;
    std::string arg0 = "orvu", arg1 = path;
    char* argv[] = {arg0.data(), arg1.data()};
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    try {
      orvu::orvu_main(2, argv);
      finished = true;
    } catch (const support::Stop&) {
    }
    const std::string out = captured();
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (finished) {
      // The countdown outlived every allocation: a normal run, nothing on standard error.
      EXPECT_EQ(orvu::alloc_fail_countdown, 1) << countdown;
      EXPECT_EQ(err, "");
      break;
    }
    const std::string line = last_line(out);
    EXPECT_EQ(err, line + "\n") << countdown;
    messages.push_back(line);
  }
  ASSERT_TRUE(finished);

  // The arrays of the charges file, the surface, the per-atom split and the screening charges,
  // in the order the run obtains them; the work arrays of the later steps come after.
  const std::vector<std::string> first = {
      "  CHA array could not be allocated",  // cha
      "  CHA array could not be allocated",  // atomicnumber, x, y, z
      "  CHA array could not be allocated",
      "  CHA array could not be allocated",
      "  CHA array could not be allocated",
      "  Integer arrays could not be ",  // isa
      "  Real arrays could not be",      // xp, yp, zp, ap, xvec, yvec, zvec
      "  Real arrays could not be",
      "  Real arrays could not be",
      "  Real arrays could not be",
      "  Real arrays could not be",
      "  Real arrays could not be",
      "  Real arrays could not be",
      "  Area and Volume array could not be allocated",  // area, volume
      "  Area and Volume array could not be allocated",
      "  Array of surface charges q could not be allocated",
  };
  ASSERT_GE(messages.size(), first.size());
  for (std::size_t k = 0; k < first.size(); ++k) EXPECT_EQ(messages[k], first[k]) << k + 1;
  for (std::size_t k = first.size(); k < messages.size(); ++k)
    EXPECT_NE(messages[k].find("could not be allocated"), std::string::npos) << messages[k];
}

}  // namespace

// orvu on the CPUs it is given: under a mask of one CPU no helper thread starts, and the
// report is the same as with every CPU.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "cpus/thread_starts.h"
#include "orvu/fixture.h"
#include "orvu/orvu.h"
#include "support/cpus.h"

namespace {

using cpus_test::allowed_cpus;
using cpus_test::Pinned;
using cpus_test::thread_starts;

class OrvuCpus : public orvu_test::OrvuState {
 protected:
  // A whole run: its report (CPU time masked) and the threads it started.
  static std::string run(const std::string& path, int& started) {
    reset();
    std::string prog = "orvu", file = path;
    char* argv[] = {prog.data(), file.data(), nullptr};
    const int before = thread_starts.load();
    ::testing::internal::CaptureStdout();
    orvu::orvu_main(2, argv);
    std::string out = captured();
    started = thread_starts.load() - before;
    out = std::regex_replace(out, std::regex("Job started [^\n]*"), "Job started #");
    return std::regex_replace(out, std::regex("CPU time = [ 0-9.*]+"), "CPU time = #");
  }
};

TEST_F(OrvuCpus, CountIsTheMask) {
  const std::vector<int> cpus = allowed_cpus();
  ASSERT_FALSE(cpus.empty());
  EXPECT_EQ(support::cpu_count(), cpus.size());
  {
    Pinned one({cpus[0]});
    ASSERT_TRUE(one.ok());
    EXPECT_EQ(support::cpu_count(), 1u);
  }
  if (cpus.size() >= 2) {
    Pinned two({cpus[0], cpus.back()});
    ASSERT_TRUE(two.ok());
    EXPECT_EQ(support::cpu_count(), 2u);
  }
}

// 18 separate carbon atoms carry 1080 tesserae: enough for the threaded matrix rows and the
// shared elimination.
TEST_F(OrvuCpus, OneCpuStartsNoHelperThread) {
  std::vector<std::string> atoms;
  std::string charges;
  for (int i = 0; i < 18; ++i) {
    atoms.push_back("  6  " + std::to_string(10 * i) + ".0  0.0  0.0");
    charges += i % 2 ? " -0.1000" : "  0.1000";
    if (i % 10 == 9) charges += "\n";
  }
  const std::string path = write_charges("separate.charges", atoms, charges);
  const std::vector<int> cpus = allowed_cpus();
  ASSERT_FALSE(cpus.empty());

  int started_one = -1;
  std::string one_cpu;
  {
    Pinned one({cpus[0]});
    ASSERT_TRUE(one.ok());
    one_cpu = run(path, started_one);
  }
  ASSERT_NE(one_cpu.find("Number of induced surface charges =   1080"), std::string::npos)
      << one_cpu;
  EXPECT_EQ(started_one, 0);

  if (cpus.size() < 2) GTEST_SKIP() << "one CPU only: no run on several to compare";
  int started_all = -1;
  const std::string all_cpus = run(path, started_all);
  EXPECT_GT(started_all, 0);
  EXPECT_EQ(all_cpus, one_cpu);
}

}  // namespace

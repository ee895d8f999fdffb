// Small helpers for the orvu unit tests: a fresh state per test and molecules on disk.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "orvu/alloc.h"
#include "orvu/data.h"
#include "orvu/orvu.h"
#include "support/format.h"

namespace orvu_test {

class OrvuState : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override {
    orvu::alloc_fail_countdown = 0;
    orvu::clean_memory();
  }
  static void reset() {
    orvu::reset_globals();
    orvu::init_elements();
  }
  // Command line: the program name and args.
  static void command_line(std::vector<std::string> args) {
    std::vector<char*> argv;
    static std::string prog = "orvu";
    argv.push_back(prog.data());
    for (std::string& a : args) argv.push_back(a.data());
    orvu::set_arguments(static_cast<int>(argv.size()), argv.data());
  }
  // Writes a charges file of the given atoms (Z x y z) and charges into the test's scratch.
  static std::string write_charges(const std::string& name, const std::vector<std::string>& atoms,
                                   const std::string& charges) {
    // One name per process: ctest runs the test cases side by side.
    std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "_" + name;
    std::ofstream f(path);
    f << "test molecule\nAtomic coordinates\n";
    for (const std::string& a : atoms) f << a << "\n";
    f << "\nGround state charges\n" << charges << "\n";
    return path;
  }
  // Reads a molecule and builds its surface with its area and volume split; output captured.
  static void build(const std::string& path) {
    ::testing::internal::CaptureStdout();
    orvu::readcargef(path);
    orvu::gepol93();
    orvu::readvecf();
    last_output = captured();
  }
  // Ends a CaptureStdout, with what the formatter still holds.
  static std::string captured() {
    support::TextOut::out().flush();
    return ::testing::internal::GetCapturedStdout();
  }
  static inline std::string last_output;
};

// For a death test's child: limits the threads it may start (an unprivileged user under
// RLIMIT_NPROC); false when the limit cannot be set here.
inline bool limit_threads(rlim_t limit) {
  if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return false;
  const rlimit rl{limit, limit};
  return setrlimit(RLIMIT_NPROC, &rl) == 0;
}

}  // namespace orvu_test

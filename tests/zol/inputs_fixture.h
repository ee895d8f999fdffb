// Shared by the tests of zol's command line, keyword file, solvent table and charges file:
// captured standard output, scratch files and a clean set of global blocks.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/errors.h"
#include "support/format.h"
#include "zol/globals.h"

namespace zol_test {

// What a step printed and whether it ended the run with a Stop.
struct Printed {
  std::string out;
  bool stopped = false;
};

template <class F>
Printed capture(F&& step) {
  ::testing::internal::CaptureStdout();
  Printed p;
  try {
    step();
  } catch (const support::Stop&) {
    p.stopped = true;
  } catch (...) {
    support::TextOut::out().flush();
    ::testing::internal::GetCapturedStdout();
    throw;
  }
  support::TextOut::out().flush();
  p.out = ::testing::internal::GetCapturedStdout();
  return p;
}

class Inputs : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zol_inputs_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    zol::reset_globals();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
    return path(name);
  }

  std::filesystem::path dir_;
};

}  // namespace zol_test

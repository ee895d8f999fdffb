// A surface matrix large enough to be read in blocks side by side, with a last block shorter
// than the others: every value must land in its place and the stream must end up just after
// the matrix, where the trailing length is checked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "refused_threads.h"
#include "support/errors.h"
#include "zol/globals.h"
#include "zol/surface_file.h"

namespace fs = std::filesystem;

namespace {

using zoltest::Bytes;
using zoltest::set_i32;
using zoltest::slurp;
using zoltest::spit;

constexpr std::int32_t kN = 2, kP = 2100;  // 4.41 million values

class SurfaceFileBlocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("zol_blocks_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    path_ = (dir_ / "SURFACE").string();
    for (std::int32_t i = 1; i <= kN; ++i) zol::csfe.xe[i] = zol::csfe.ye[i] = zol::csfe.ze[i] = i;
    for (std::int32_t k = 1; k <= kP; ++k) {
      zol::pun.xp[k] = zol::pun.yp[k] = zol::pun.zp[k] = k;
      zol::pun.ap[k] = 0.5;
      zol::pun.iso[k] = 1;
    }
    const std::size_t nn = static_cast<std::size_t>(kP) * kP;
    zol::tempx.a.resize(nn);
    // Each value tells its own position, and none is zero.
    for (std::size_t k = 0; k < nn; ++k) zol::tempx.a[k] = 1.0 + static_cast<double>(k);
    zol::write_surface(path_, kN, kP, 1.0, 2.0);
  }
  void TearDown() override {
    zol::tempx.a.clear();
    zol::tempx.a.shrink_to_fit();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  void read() {
    zol::tempx.a.clear();
    zol::tempx.a.shrink_to_fit();
    std::int32_t natom = 0, np = 0;
    double area = 0, volume = 0;
    zol::read_surface(path_, kN, natom, np, area, volume);
    EXPECT_EQ(np, kP);
  }

  std::size_t matrix_offset() const { return 768 + 24 * kN + 36 * kP; }

  fs::path dir_;
  std::string path_;
};

TEST_F(SurfaceFileBlocksTest, EveryValueInItsPlaceAndTheSameBytesWrittenAgain) {
  const Bytes first = slurp(path_);
  read();
  const std::size_t nn = static_cast<std::size_t>(kP) * kP;
  ASSERT_EQ(zol::tempx.a.size(), nn);
  std::size_t wrong = 0;
  for (std::size_t k = 0; k < nn; ++k)
    if (zol::tempx.a[k] != 1.0 + static_cast<double>(k)) ++wrong;
  EXPECT_EQ(wrong, 0u);
  zol::write_surface(path_, kN, kP, 1.0, 2.0);
  EXPECT_TRUE(slurp(path_) == first);
}

using SurfaceFileBlocksDeathTest = SurfaceFileBlocksTest;

// Helpers the system refuses, all or some: the reading thread reads their blocks.
TEST_F(SurfaceFileBlocksDeathTest, RefusedThreadsLeaveEveryValueInItsPlace) {
  // The child reads as another user.
  fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                  fs::perm_options::add);
  const std::size_t nn = static_cast<std::size_t>(kP) * kP;
  for (rlim_t limit : {1, 2, 3}) {
    auto child = [&] {
      if (!zol_test::limit_threads(limit)) std::_Exit(0);
      zol::tempx.a.clear();
      std::int32_t natom = 0, np = 0;
      double area = 0, volume = 0;
      zol::read_surface(path_, kN, natom, np, area, volume);
      if (np != kP || zol::tempx.a.size() != nn) std::_Exit(2);
      for (std::size_t k = 0; k < nn; ++k)
        if (zol::tempx.a[k] != 1.0 + static_cast<double>(k)) std::_Exit(1);
      std::_Exit(0);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "") << "limit " << limit;
  }
}

TEST_F(SurfaceFileBlocksTest, SurplusInTheMatrixIsRefusedAndItsFrameChecked) {
  const Bytes good = slurp(path_);
  Bytes b = good;
  const std::size_t off = matrix_offset();
  const std::int32_t len = 8 * kP * kP;
  // Eight surplus bytes after the values, inside the record.
  b.insert(b.begin() + static_cast<std::ptrdiff_t>(off + 4 + len), 8, 0xab);
  set_i32(b, off, len + 8);
  set_i32(b, off + 4 + len + 8, len + 8);
  spit(path_, b);
  EXPECT_THROW(read(), support::RunError);

  // After the values read side by side, the stream stands on the trailing length.
  b = good;
  set_i32(b, off + 4 + len, len - 8);
  spit(path_, b);
  try {
    read();
    ADD_FAILURE() << "restored";
  } catch (const support::RunError& e) {
    EXPECT_EQ(e.problem(), "record 8: leading length " + std::to_string(len) +
                               " and trailing length " + std::to_string(len - 8) + " differ");
  }
}

}  // namespace

// A surface matrix large enough to be read in blocks side by side, with a last block shorter
// than the others: every value must land in its place and the stream must end up just after
// the matrix, where the trailing length is checked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "file_bytes.h"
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

TEST_F(SurfaceFileBlocksTest, SurplusAfterTheMatrixIsSkippedAndItsFrameChecked) {
  Bytes b = slurp(path_);
  const std::size_t off = matrix_offset();
  const std::int32_t len = 8 * kP * kP;
  // Eight surplus bytes after the values, inside the record.
  b.insert(b.begin() + static_cast<std::ptrdiff_t>(off + 4 + len), 8, 0xab);
  set_i32(b, off, len + 8);
  set_i32(b, off + 4 + len + 8, len + 8);
  spit(path_, b);
  read();
  EXPECT_EQ(zol::tempx.a.back(), static_cast<double>(len / 8));

  set_i32(b, off + 4 + len + 8, len);  // trailing length no longer the leading one
  spit(path_, b);
  EXPECT_THROW(read(), support::RunError);
}

}  // namespace

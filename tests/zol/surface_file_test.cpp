/*
 * Checks the binary surface file byte by byte, through write_surface and read_surface and the
 * global tables they work on. The fixture fills csfe, radii, pun and tempx with known values in a
 * scratch directory; a test then writes the file, compares or spoils its bytes in memory, puts
 * them back on disk and reads them. A good file must restore the tables and be rewritten to the
 * same bytes. A bad one must raise RunError and leave the caller's counts as they were. The tests
 * share those globals, so each relies on SetUp having filled them again.
 */
#include "zol/surface_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "support/errors.h"
#include "zol/globals.h"

namespace fs = std::filesystem;

namespace {

using zoltest::Bytes;
using zoltest::set_i32;
using zoltest::slurp;
using zoltest::spit;

// Takes the byte at the highest address first and shifts it up, so the byte at off ends as the
// lowest: 72, 0, 0, 0 gives 72. The result does not depend on the byte order of the machine, and
// at() throws where an offset runs past the end.
std::int32_t i32_at(const Bytes& b, std::size_t off) {
  std::uint32_t u = 0;
  for (int k = 3; k >= 0; --k) u = (u << 8) | b.at(off + static_cast<std::size_t>(k));
  return static_cast<std::int32_t>(u);
}

// The same assembly over eight bytes; the bits are then taken over as a double without any
// conversion of the value.
double f64_at(const Bytes& b, std::size_t off) {
  std::uint64_t u = 0;
  for (int k = 7; k >= 0; --k) u = (u << 8) | b.at(off + static_cast<std::size_t>(k));
  return std::bit_cast<double>(u);
}

// Plain == would take -0.0 for 0.0 and would never match a NaN, so a lost sign bit would go
// unnoticed.
bool same_bits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Owns one scratch directory per test and fills the global tables before each one.
class SurfaceFileTest : public ::testing::Test {
 protected:
  // Three atoms and five tesserae give a file of 776 + 72 + 180 + 200 = 1228 bytes, and differ so
  // that swapped counts show.
  static constexpr std::int32_t kN = 3, kP = 5;

  void SetUp() override {
    // Process id and test name keep tests that run at the same time in directories of their own.
    dir_ = fs::temp_directory_path() /
           ("zol_surface_file_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "SURFACE").string();
    fill(kN, kP);
  }
  void TearDown() override {
    // With an error code the cleanup reports failure without throwing out of TearDown.
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }

  // Values with awkward bits (negative zero, subnormal, large exponents) so that any loss in
  // the byte order or the framing shows; carrying spheres at both ends of what is accepted.
  static void fill(std::int32_t n, std::int32_t p) {
    // The tables count from 1; index 0 is left alone.
    for (std::int32_t i = 1; i <= n; ++i) {
      zol::csfe.xe[i] = 0.1 * i + 1e-17;
      zol::csfe.ye[i] = -1.5 * i;
      zol::csfe.ze[i] = i == 2 ? -0.0 : 3.25e100 / i;
    }
    // Fills 88 radii although the file holds 86, so that the last two can be told from stored
    // ones.
    for (int z = 1; z <= 88; ++z) zol::radii[z] = 1.0 + z / 7.0;
    for (std::int32_t k = 1; k <= p; ++k) {
      zol::pun.xp[k] = k / 3.0;
      zol::pun.yp[k] = -k * std::numbers::pi;
      zol::pun.zp[k] = k == 3 ? std::numeric_limits<double>::denorm_min() : 1.0 / k;
      zol::pun.ap[k] = 0.01 * k;
      // For five tesserae this gives 0, -5, 3, 4, 1000: zero and negative numbers are accepted,
      // and 1000 is the highest that is.
      zol::pun.iso[k] = k == p ? 1000 : k == 1 ? 0 : k == 2 ? -5 : k;
      // ito and isa are not part of the file; nonzero values here make it plain if they ever find
      // their way in.
      zol::pun.ito[k] = 7;
      zol::pun.isa[k] = 9;
    }
    // Signs alternate and sizes fall with the position: 1, -1/2, 1/3 and so on to 1/25, so no two
    // entries are alike.
    zol::tempx.a.assign(static_cast<std::size_t>(p) * p, 0.0);
    for (std::size_t k = 0; k < zol::tempx.a.size(); ++k)
      zol::tempx.a[k] = (k % 2 ? -1.0 : 1.0) / (1.0 + static_cast<double>(k));
  }

  void write() { zol::write_surface(path_, kN, kP, 123.456, 78.9); }

  fs::path dir_;
  std::string path_;
};

// Where each of the eight records starts (its leading length) for n atoms and p tesserae.
std::array<std::size_t, 8> record_offsets(std::size_t n, std::size_t p) {
  // A record takes its data plus two lengths of four bytes. Record 1 holds 4 bytes, so record 2
  // starts at 12; record 2 holds 24n, so record 3 starts at 12 + 24n + 8 = 20 + 24n. With 3 atoms
  // and 5 tesserae the starts are 0, 12, 92, 788, 816, 944, 972 and 1020.
  return {0,
          12,
          20 + 24 * n,
          716 + 24 * n,
          744 + 24 * n,
          752 + 24 * (n + p),
          760 + 24 * n + 28 * p,
          768 + 24 * n + 36 * p};
}

TEST_F(SurfaceFileTest, LayoutOffsetsAndLittleEndianBytes) {
  write();
  Bytes b = slurp(path_);
  const std::size_t n = kN, p = kP;
  ASSERT_EQ(static_cast<std::int64_t>(b.size()), zol::surface_file_size(kN, kP));
  EXPECT_EQ(b.size(), 776 + 24 * n + 36 * p + 8 * p * p);

  // Leading and trailing lengths at the offsets of the layout.
  const std::array<std::size_t, 8> off = record_offsets(n, p);
  // Bytes of data per record: 688 is 86 radii of 8 bytes, and 20 is one count of 4 bytes with two
  // doubles.
  const std::int32_t len[8] = {4, 24 * kN, 688, 20, 24 * kP, 4 * kP, 8 * kP, 8 * kP * kP};
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(i32_at(b, off[r]), len[r]) << "record " << r + 1;
    EXPECT_EQ(i32_at(b, off[r] + 4 + static_cast<std::size_t>(len[r])), len[r])
        << "record " << r + 1;
  }
  // Spelled out as bytes: length 4, the atom count 3, length 4 again, then 72 = 3 * 24 opening
  // record 2.
  const Bytes head = {4, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 72, 0, 0, 0};
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 16), head);

  EXPECT_TRUE(same_bits(f64_at(b, 16), zol::csfe.xe[1]));
  EXPECT_TRUE(same_bits(f64_at(b, 16 + 24 + 16), -0.0));  // ze of atom 2
  EXPECT_TRUE(same_bits(f64_at(b, off[2] + 4), zol::radii[1]));
  EXPECT_TRUE(same_bits(f64_at(b, off[2] + 4 + 85 * 8), zol::radii[86]));
  // Record 4 holds the count at 4, the area at 8 and the volume at 16, with no padding between the
  // count and the first double.
  EXPECT_EQ(i32_at(b, off[3] + 4), kP);
  EXPECT_EQ(f64_at(b, off[3] + 8), 123.456);
  EXPECT_EQ(f64_at(b, off[3] + 16), 78.9);
  EXPECT_TRUE(same_bits(f64_at(b, off[4] + 4 + 2 * 24 + 16), zol::pun.zp[3]));
  EXPECT_EQ(i32_at(b, off[5] + 4 + 4 * (p - 1)), 1000);
  EXPECT_EQ(f64_at(b, off[6] + 4 + 8), zol::pun.ap[2]);
  // Column by column: entry (2,1) follows (1,1).
  EXPECT_EQ(f64_at(b, off[7] + 4), 1.0);
  EXPECT_EQ(f64_at(b, off[7] + 12), -0.5);
  // The last entry has the even index 24, hence the plus sign and the value 1/25.
  EXPECT_EQ(f64_at(b, off[7] + 4 + 8 * (p * p - 1)), 1.0 / (p * p));
}

TEST_F(SurfaceFileTest, RestoreGivesTheValuesBackAndRewritesTheSameBytes) {
  write();
  const Bytes first = slurp(path_);
  auto want_x = zol::pun.xp, want_z = zol::pun.zp;
  auto want_a = zol::tempx.a;
  auto want_ze = zol::csfe.ze;
  auto want_radii = zol::radii;

  // From here the tables are spoiled, so that the values checked below can only have come from the
  // file.
  zol::pun = {};
  zol::csfe.xe.fill(9);
  zol::csfe.ze.fill(9);
  zol::radii.fill(0);
  zol::radii[87] = 2.5;  // rd: not in the file, must stay
  // Far more than the 25 values needed, so the reader has to cut the store to size as well as fill
  // it.
  zol::tempx.a.assign(10000, 7.0);
  std::int32_t natom = 0, np = -1;
  double area = 0, volume = 0;
  // A limit of 4 atoms lies above the 3 in the file; slot 4 is then free to show whether the
  // reader writes past the file's own count.
  zol::read_surface(path_, 4, natom, np, area, volume);

  EXPECT_EQ(natom, kN);
  EXPECT_EQ(np, kP);
  EXPECT_EQ(area, 123.456);
  EXPECT_EQ(volume, 78.9);
  EXPECT_EQ(zol::tempx.a.size(), static_cast<std::size_t>(kP * kP));
  EXPECT_EQ(zol::tempx.a, want_a);
  EXPECT_TRUE(same_bits(zol::csfe.ze[2], -0.0));
  EXPECT_EQ(zol::csfe.ze[kN], want_ze[kN]);
  EXPECT_EQ(zol::csfe.xe[kN + 1], 9) << "atoms beyond the file's count are untouched";
  for (std::int32_t k = 1; k <= kP; ++k) {
    EXPECT_TRUE(same_bits(zol::pun.zp[k], want_z[k]));
    EXPECT_EQ(zol::pun.xp[k], want_x[k]);
    EXPECT_EQ(zol::pun.ito[k], 0);
    EXPECT_EQ(zol::pun.isa[k], 0);
  }
  EXPECT_EQ(zol::pun.iso[1], 0);
  EXPECT_EQ(zol::pun.iso[2], -5);
  EXPECT_EQ(zol::pun.iso[kP], 1000);
  for (int z = 1; z <= 86; ++z) EXPECT_EQ(zol::radii[z], want_radii[z]);
  EXPECT_EQ(zol::radii[87], 2.5);

  // Writing from the restored tables closes the circle: any bit lost on the way in shows as a
  // different byte.
  zol::write_surface(path_, natom, np, area, volume);
  EXPECT_EQ(slurp(path_), first);
}

TEST_F(SurfaceFileTest, EmptySurfaceKeepsItsEmptyRecords) {
  zol::tempx.a.clear();
  zol::write_surface(path_, 0, 0, 0.0, 0.0);
  Bytes b = slurp(path_);
  // Eight frames of 8 bytes make 64; with the fixed records of 4, 688 and 20 bytes that is 776.
  // Records without data still keep both lengths.
  ASSERT_EQ(b.size(), 776u);
  EXPECT_EQ(i32_at(b, 744), 0);  // record 5
  EXPECT_EQ(i32_at(b, 768), 0);  // record 8
  std::int32_t natom = 5, np = 5;
  double area = 1, volume = 1;
  zol::read_surface(path_, 5, natom, np, area, volume);
  EXPECT_EQ(natom, 0);
  EXPECT_EQ(np, 0);
  EXPECT_TRUE(zol::tempx.a.empty());
}

// Counts that do not belong to the records (a tessera count one lower than the records hold
// would read as a smaller matrix) show as a record of another length than they give.
TEST_F(SurfaceFileTest, RecordsOfAnyOtherLengthAreRefusedByNumber) {
  write();
  const Bytes good = slurp(path_);
  const std::size_t n = kN, p = kP;
  const std::array<std::size_t, 8> starts = record_offsets(n, p);
  for (int rec = 1; rec <= 8; ++rec) {
    for (int delta : {4, -4}) {
      Bytes b = good;
      const std::size_t off = starts[rec - 1];
      const std::int32_t len = i32_at(b, off);
      // Four bytes are added just before the trailing length, or the last four of the data are
      // cut.
      if (delta > 0) {
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(off + 4 + len), 4, 0);
      } else {
        b.erase(b.begin() + static_cast<std::ptrdiff_t>(off + 4 + len - 4),
                b.begin() + static_cast<std::ptrdiff_t>(off + 4 + len));
      }
      // Both lengths follow the change, so the frame agrees with itself and only the comparison
      // with the counts can find the fault. Record 8 thus says 204 or 196 where 5 * 5 * 8 = 200 is
      // required.
      set_i32(b, off, len + delta);
      set_i32(b, off + 4 + len + delta, len + delta);
      spit(path_, b);
      std::int32_t natom = -7, np = -7;
      double area = 0, volume = 0;
      try {
        zol::read_surface(path_, kN, natom, np, area, volume);
        ADD_FAILURE() << "record " << rec << " with " << delta << " bytes restored";
      } catch (const support::RunError& e) {
        EXPECT_EQ(e.problem(), "record " + std::to_string(rec) + ": record of " +
                                   std::to_string(len + delta) + " bytes, its counts require " +
                                   std::to_string(len));
      }
      // The caller's count stays as it was even when record 8, the last one, is at fault.
      EXPECT_EQ(np, -7);
    }
  }
}

// Centres and areas that are not numbers would give an energy with status 0; the matrix is
// taken as it stands.
TEST_F(SurfaceFileTest, NonFiniteCentresAndAreasAreRefusedByNumber) {
  write();
  const Bytes good = slurp(path_);
  const std::size_t n = kN, p = kP;
  // These point at the data, four bytes past the starts given by record_offsets.
  const std::size_t rec2 = 16, rec5 = 748 + 24 * n, rec7 = 764 + 24 * n + 28 * p,
                    rec8 = 772 + 24 * n + 36 * p;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::size_t at;
    double value;
    const char* problem;  // empty: restored
  };
  // A centre takes 24 bytes, so 24 * 2 + 16 is the z of atom 3; an area takes 8, so 8 * 3 is
  // tessera 4.
  const Case cases[] = {
      {rec2, nan, "record 2: atom 1: centre not finite"},
      {rec2 + 24 * 2 + 16, -inf, "record 2: atom 3: centre not finite"},
      {rec5 + 8, inf, "record 5: tessera 1: centre not finite"},
      {rec5 + 24 * 4 + 16, nan, "record 5: tessera 5: centre not finite"},
      {rec7, nan, "record 7: tessera 1: area not finite"},
      {rec7 + 8 * 3, -inf, "record 7: tessera 4: area not finite"},
      {rec8 + 8 * 7, nan, ""},
  };
  for (const Case& c : cases) {
    Bytes b = good;
    const auto u = std::bit_cast<std::uint64_t>(c.value);
    // Lowest byte first, as the file stores it.
    for (int k = 0; k < 8; ++k) b.at(c.at + static_cast<std::size_t>(k)) = (u >> (8 * k)) & 0xff;
    spit(path_, b);
    std::int32_t natom = -7, np = -7;
    double area = 0, volume = 0;
    if (*c.problem == 0) {
      zol::read_surface(path_, kN, natom, np, area, volume);
      // The NaN was put at 8 * 7 in the matrix data, which is index 7 of the store.
      EXPECT_TRUE(std::isnan(zol::tempx.a[7]));
      continue;
    }
    try {
      zol::read_surface(path_, kN, natom, np, area, volume);
      ADD_FAILURE() << c.problem << ": restored";
    } catch (const support::RunError& e) {
      EXPECT_EQ(e.problem(), c.problem);
    }
    EXPECT_EQ(np, -7) << c.problem;
  }
}

TEST_F(SurfaceFileTest, CorruptFilesAreRefusedWithoutTouchingTheTables) {
  write();
  const Bytes good = slurp(path_);
  const std::size_t n = kN, p = kP;
  const std::size_t rec4 = 716 + 24 * n, rec6 = 752 + 24 * (n + p);
  struct Case {
    const char* name;
    // The largest atom count the reader may accept, which lets a good file be refused for kN - 1.
    std::int32_t max_natom;
    std::function<void(Bytes&)> spoil;
  };
  // Each entry spoils a fresh copy of the good bytes in one way: cut short, a count out of range,
  // or lengths that disagree with each other or with the counts.
  const Case cases[] = {
      {"empty file", kN, [](Bytes& b) { b.clear(); }},
      {"cut inside record 1", kN, [](Bytes& b) { b.resize(6); }},
      {"cut before record 8", kN, [&](Bytes& b) { b.resize(768 + 24 * n + 36 * p); }},
      {"cut inside the matrix", kN, [](Bytes& b) { b.resize(b.size() - 20); }},
      {"last trailing length missing", kN, [](Bytes& b) { b.resize(b.size() - 4); }},
      {"atoms beyond the charges file", kN - 1, [](Bytes&) {}},
      {"atoms beyond 1000", 5000, [](Bytes& b) { set_i32(b, 4, 1001); }},
      {"negative atom count", kN, [](Bytes& b) { set_i32(b, 4, -1); }},
      {"huge atom count", kN, [](Bytes& b) { set_i32(b, 4, 0x7fffffff); }},
      {"tesserae beyond 12000", kN, [&](Bytes& b) { set_i32(b, rec4 + 4, 12001); }},
      {"negative tessera count", kN, [&](Bytes& b) { set_i32(b, rec4 + 4, -1); }},
      {"12000 tesserae in a short file", kN, [&](Bytes& b) { set_i32(b, rec4 + 4, 12000); }},
      {"iso 1001", kN, [&](Bytes& b) { set_i32(b, rec6 + 4 + 4 * (p - 1), 1001); }},
      {"record 2 shorter than its count", kN,
       [](Bytes& b) {
         // Claims two atoms, 48 bytes, with a matching trailing length written over the start of
         // atom 3; the frame holds, but the count of 3 needs 72.
         set_i32(b, 12, 48);
         set_i32(b, 12 + 4 + 48, 48);
       }},
      {"lengths of record 5 differ", kN,
       [&](Bytes& b) { set_i32(b, 744 + 24 * n + 4 + 24 * p, 24 * kP + 8); }},
      {"negative length", kN, [](Bytes& b) { set_i32(b, 12, -24); }},
      {"matrix record shorter", kN,
       [&](Bytes& b) { set_i32(b, 768 + 24 * n + 36 * p, 8 * kP * kP - 8); }},
  };
  for (const Case& c : cases) {
    Bytes b = good;
    c.spoil(b);
    spit(path_, b);
    // A mark in the live table: it must survive, so nothing may be stored there before the whole
    // file has been accepted.
    zol::pun.xp[1] = -42;
    std::int32_t natom = -7, np = -7;
    double area = -7, volume = -7;
    EXPECT_THROW(zol::read_surface(path_, c.max_natom, natom, np, area, volume), support::RunError)
        << c.name;
    EXPECT_EQ(natom, -7) << c.name;
    EXPECT_EQ(np, -7) << c.name;
    EXPECT_EQ(zol::pun.xp[1], -42) << c.name;
  }
}

// Every destination that cannot take the file is a run error; a device named as the destination
// stays in place, and no file is left where the writing failed.
TEST_F(SurfaceFileTest, FailedWritesAreRunErrors) {
  const fs::path ro = dir_ / "ro";
  fs::create_directory(ro);
  fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
  // Tries to create a file to learn whether the permissions hold for this user; where they do not,
  // the read-only case is skipped.
  const bool enforced = !std::ofstream((ro / "probe").string());  // not as root
  fs::create_directory(dir_ / "in_the_way");
  struct Case {
    const char* what;
    fs::path path;
    bool runs;
  };
  const Case cases[] = {
      {"full device", "/dev/full", fs::is_character_file("/dev/full")},
      {"missing directory", dir_ / "no" / "SURFACE", true},
      {"a directory in the way", dir_ / "in_the_way", true},
      {"read-only directory", ro / "SURFACE", enforced},
  };
  for (const Case& c : cases) {
    if (!c.runs) continue;
    SCOPED_TRACE(c.what);
    EXPECT_THROW(zol::write_surface(c.path.string(), kN, kP, 1, 1), support::RunError);
  }
  // The device must still be a device afterwards, neither removed nor replaced by an ordinary
  // file.
  EXPECT_TRUE(!fs::exists("/dev/full") || fs::is_character_file("/dev/full"));
  EXPECT_TRUE(fs::is_directory(dir_ / "in_the_way"));
  EXPECT_FALSE(fs::exists(ro / "SURFACE"));
}

TEST_F(SurfaceFileTest, MissingMatrixIsNotWrittenFromOutsideTheStore) {
  // One value short of the 25 that the counts call for.
  zol::tempx.a.resize(kP * kP - 1);
  EXPECT_THROW(write(), support::RunError);
}

}  // namespace

/*
 * Tests the surface stage from its parts up to the whole: removal of tesserae inside a sphere by
 * c1rem, the matrix D from dmat, then surface_stage driven by the keyword string. Input and
 * results pass through the zol globals, where atoms and tesserae count from 1, while tempx.a and
 * the vectors from dmat count from 0 and run column by column. The files go to the working
 * directory, so the fixture moves into a scratch one and back. Printed text is captured, and
 * TextOut must be flushed before a capture is read.
 */
#include "zol/surface_stage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/errors.h"
#include "support/format.h"
#include "support/text.h"
#include "zol/electrostatics.h"
#include "zol/globals.h"
#include "zol/interfaces.h"
#include "zol/surface_file.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string just as an empty one does; where the
// difference matters the tests ask fs::exists.
std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One value in the format of D_matrix, 12 characters wide, for comparison with a slice of that
// file.
std::string d124(double v) {
  const std::vector<support::Item> one{support::Item(v)};
  return support::format_records("(D12.4)", one)[0];
}

struct Tessera {
  double x, y, z;
};

// A scratch working directory, since the stage writes its files where it runs.
class StageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kept before the move, since TearDown needs it to leave the scratch directory.
    old_ = fs::current_path();
    dir_ = fs::temp_directory_path() /
           ("zol_surface_stage_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  void TearDown() override {
    // Leaves the directory before it is removed.
    fs::current_path(old_);
    fs::remove_all(dir_);
  }

  // Loads the tesserae into slots 1 and up and returns their count. The other fields are derived
  // from the slot: tessera 3 gets area 3.5, iso 13, ito 23 and isa 33, so a field left behind when
  // a tessera moves is noticed.
  static std::int32_t put(const std::vector<Tessera>& t) {
    zol::pun = {};
    for (std::size_t k = 0; k < t.size(); ++k) {
      std::size_t i = k + 1;
      zol::pun.xp[i] = t[k].x;
      zol::pun.yp[i] = t[k].y;
      zol::pun.zp[i] = t[k].z;
      zol::pun.ap[i] = 0.5 + static_cast<double>(i);
      zol::pun.iso[i] = static_cast<std::int32_t>(10 + i);
      zol::pun.ito[i] = static_cast<std::int32_t>(20 + i);
      zol::pun.isa[i] = static_cast<std::int32_t>(30 + i);
    }
    return static_cast<std::int32_t>(t.size());
  }

  // Runs the removal and returns what it printed.
  static std::string c1(std::int32_t& np, double x, double y, double z, double r) {
    ::testing::internal::CaptureStdout();
    zol::c1rem(np, x, y, z, r);
    // Pushes buffered text to stdout while the capture is still open; otherwise it would be
    // missing here and turn up later.
    support::TextOut::out().flush();
    return ::testing::internal::GetCapturedStdout();
  }

  fs::path old_, dir_;
};

TEST_F(StageTest, C1RemovesTheEnclosedTesseraeAndKeepsTheOthersInOrder) {
  // About (1, 0, 0) with R = 1.5: a tessera exactly on the sphere counts as inside.
  std::int32_t np = put({{0, 0, 0},
                         {2.5, 0, 0},  // on the sphere
                         {3, 0, 0},
                         {1, 1.5, 0},  // on the sphere
                         {1, 0, -2},
                         {1, 0.25, 0.25}});
  // With R squared 2.25, the squared distances are 1, 2.25, 4, 2.25, 4 and 0.125: the third and
  // the fifth stay. These numbers are exact in binary, so the two on the sphere test the boundary
  // itself.
  std::string out = c1(np, 1, 0, 0, 1.5);
  EXPECT_EQ(out, "\n Check of 6  QS elements \n 4 enclosed QS elements deleted !\n");
  ASSERT_EQ(np, 2);
  // Kept tesserae 3 and 5 moved down whole.
  EXPECT_EQ(zol::pun.xp[1], 3);
  // Slot 2 now holds the former tessera 5, hence -2 here and 15 and 35 below; slot 1 holds the
  // former tessera 3.
  EXPECT_EQ(zol::pun.zp[2], -2);
  EXPECT_EQ(zol::pun.ap[1], 3.5);
  EXPECT_EQ(zol::pun.iso[2], 15);
  EXPECT_EQ(zol::pun.ito[1], 23);
  EXPECT_EQ(zol::pun.isa[2], 35);
  EXPECT_EQ(slurp("solvent_qs.xyz"), " He   3.000   0.000   0.000\n He   1.000   0.000  -2.000\n");
  EXPECT_EQ(slurp("removed_qs.xyz"),
            " He   0.000   0.000   0.000\n He   2.500   0.000   0.000\n"
            " He   1.000   1.500   0.000\n He   1.000   0.250   0.250\n");
}

TEST_F(StageTest, C1ThresholdIsTheSinglePrecisionHundredth) {
  // R = 0.01 as written lies above 0.01f widened, so it removes what lies within 0.01.
  std::int32_t np = put({{0.005, 0, 0}, {0.02, 0, 0}});
  // 0.01f widened to double is about 0.0099999998, just under the double 0.01, so this radius
  // passes the threshold and the tessera at 0.005 goes.
  EXPECT_EQ(c1(np, 0, 0, 0, 0.01),
            "\n Check of 2  QS elements \n 1 enclosed QS elements deleted !\n");
  EXPECT_EQ(np, 1);
  EXPECT_EQ(zol::pun.xp[1], 0.02);

  // At or below the threshold: nothing removed, no file opened.
  for (double r : {static_cast<double>(0.01f), 0.0099, 0.0, -5.0}) {
    // The call above left both files behind; they must be gone for the checks on existence to
    // speak of this round.
    fs::remove("solvent_qs.xyz");
    fs::remove("removed_qs.xyz");
    // For R = 0.0099 both points lie inside the sphere, so it is the threshold and not the
    // distance that keeps them.
    np = put({{0, 0, 0}, {0.001, 0, 0}});
    EXPECT_EQ(c1(np, 0, 0, 0, r), "\n Check of 2  QS elements \n  NO enclosed QS elements found\n")
        << r;
    EXPECT_EQ(np, 2) << r;
    EXPECT_FALSE(fs::exists("solvent_qs.xyz")) << r;
    EXPECT_FALSE(fs::exists("removed_qs.xyz")) << r;
  }
}

TEST_F(StageTest, C1WithNothingInsideOrEverythingInside) {
  std::int32_t np = put({{5, 5, 5}, {6, 6, 6}});
  EXPECT_EQ(c1(np, 0, 0, 0, 1), "\n Check of 2  QS elements \n  NO enclosed QS elements found\n");
  EXPECT_EQ(np, 2);
  // A radius above the threshold does write the list of kept tesserae even when none is removed,
  // unlike the small radii above.
  EXPECT_EQ(slurp("removed_qs.xyz"), "");
  EXPECT_EQ(slurp("solvent_qs.xyz"), " He   5.000   5.000   5.000\n He   6.000   6.000   6.000\n");

  // Goes on with the two tesserae still in the table; each lies about 0.87 from the centre.
  EXPECT_EQ(c1(np, 5.5, 5.5, 5.5, 10),
            "\n Check of 2  QS elements \n 2 enclosed QS elements deleted !\n");
  EXPECT_EQ(np, 0);
  EXPECT_EQ(slurp("solvent_qs.xyz"), "");
}

TEST_F(StageTest, C1FileThatCannotBeCreatedIsARunError) {
  // A directory holding the name makes the file impossible to create, for root too.
  fs::create_directory("removed_qs.xyz");
  std::int32_t np = put({{0, 0, 0}});
  ::testing::internal::CaptureStdout();
  EXPECT_THROW(zol::c1rem(np, 0, 0, 0, 1), support::RunError);
  ::testing::internal::GetCapturedStdout();
}

// D from its defining double sum, in the plain order.
std::vector<double> naive_d(std::int32_t natom, std::int32_t np) {
  // Potential at tessera k of a unit charge on atom i: distances are taken in bohr first, and
  // poslv is added to the squared distance after that, so it is not scaled.
  auto b = [&](std::int32_t k, std::int32_t i) {
    double dx = (zol::pun.xp[k] - zol::csfe.xe[i]) / 0.529177249;
    double dy = (zol::pun.yp[k] - zol::csfe.ye[i]) / 0.529177249;
    double dz = (zol::pun.zp[k] - zol::csfe.ze[i]) / 0.529177249;
    return 1.0 / std::sqrt(((dx * dx + dy * dy) + dz * dz) + zol::solvent.poslv);
  };
  std::vector<double> d(static_cast<std::size_t>(natom * natom), 0.0);
  for (std::int32_t j = 1; j <= natom; ++j)
    for (std::int32_t i = 1; i <= natom; ++i) {
      // D(i,j) sums B(l,i) * Ainv(l,k) * B(k,j), where l is the row and k the column of the store.
      // Swapping the two would go unseen with a symmetric matrix.
      double s = 0;
      for (std::int32_t k = 1; k <= np; ++k)
        for (std::int32_t l = 1; l <= np; ++l)
          s += zol::tempx.a[static_cast<std::size_t>((k - 1) * np + (l - 1))] * b(l, i) * b(k, j);
      d[static_cast<std::size_t>((j - 1) * natom + (i - 1))] = s;
    }
  return d;
}

TEST_F(StageTest, DmatIsBTransposedAinvB) {
  const std::int32_t natom = 3;
  std::int32_t np = put({{1, 0, 0}, {0, 2, 0}, {0, 0, -1.5}, {1, 1, 1}, {-2, 0.5, 0}});
  for (std::int32_t i = 1; i <= natom; ++i) {
    zol::csfe.xe[i] = 0.1 * i;
    zol::csfe.ye[i] = -0.2 * i;
    zol::csfe.ze[i] = 0.05;
  }
  // Not zero, so that leaving poslv out of B changes the result.
  zol::solvent.poslv = 0.3;
  // A non-symmetric store, so that a transposed use of the inverse shows.
  zol::tempx.a.assign(static_cast<std::size_t>(np * np), 0.0);
  // Row i, column j: entry (1,0) is 0.2 and entry (0,1) is 0.3.
  for (std::int32_t j = 0; j < np; ++j)
    for (std::int32_t i = 0; i < np; ++i)
      zol::tempx.a[static_cast<std::size_t>(j * np + i)] = (i == j ? 2.0 : 0.1 * (i + 2 * j + 1));

  std::vector<double> b, d;
  ::testing::internal::CaptureStdout();
  zol::dmat(natom, np, b, d);
  support::TextOut::out().flush();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\n Subroutine DMAT\n");

  // B is, to the bit, the potential the screening charges see of a unit charge on each atom.
  ASSERT_EQ(b.size(), static_cast<std::size_t>(natom * np));
  for (std::int32_t i = 1; i <= natom; ++i)
    for (std::int32_t k = 1; k <= np; ++k) {
      // Slot 0 is a filler, because mepq is given arrays that count from 1.
      const double c[] = {0, 1}, x[] = {0, zol::csfe.xe[i]}, y[] = {0, zol::csfe.ye[i]},
                   z[] = {0, zol::csfe.ze[i]};
      EXPECT_EQ(b[static_cast<std::size_t>((i - 1) * np + (k - 1))],
                zol::mepq(1, c, x, y, z, zol::pun.xp[k], zol::pun.yp[k], zol::pun.zp[k],
                          zol::solvent.poslv))
          << i << " " << k;
    }

  std::vector<double> want = naive_d(natom, np);
  ASSERT_EQ(d.size(), want.size());
  // A relative tolerance, since summing in another order rounds differently.
  for (std::size_t k = 0; k < d.size(); ++k) EXPECT_NEAR(d[k], want[k], 1e-12 * std::abs(want[k]));

  // "(I5)" count, then nine values column by column, eight to a line.
  std::string file = slurp("D_matrix");
  std::vector<support::Item> items(d.begin(), d.end());
  std::string lines = "    3\n";
  for (const std::string& r : support::format_records("(8D12.4)", items)) lines += r + "\n";
  EXPECT_EQ(file, lines);
  // The count line, eight values and the ninth on a line of its own.
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 3);
  // The count line takes five digits and a newline, so the first value starts at 6 and the second
  // at 18.
  EXPECT_EQ(file.substr(6, 12), d124(d[0]));
  EXPECT_EQ(file.substr(18, 12), d124(d[1]));  // D(2,1)
  // The global outlives this test, and the other tests of D expect zero.
  zol::solvent.poslv = 0;
}

TEST_F(StageTest, DmatOfOneAtomAndOneTessera) {
  // B = 1/r in bohr and Ainv = [s]: D = s / r^2.
  std::int32_t np = put({{0, 0, 0.529177249 * 2}});
  zol::csfe.xe[1] = zol::csfe.ye[1] = zol::csfe.ze[1] = 0;
  zol::tempx.a.assign(1, 3.0);
  std::vector<double> b, d;
  ::testing::internal::CaptureStdout();
  zol::dmat(1, np, b, d);
  ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_DOUBLE_EQ(d[0], 0.75);
  EXPECT_EQ(slurp("D_matrix"), "    1\n  0.7500D+00\n");
}

// The invariant that ties D to the energy: -0.5 f h q^T D q is the polarisation energy of the
// run's own screening charges, on a surface built from a real molecule.
TEST_F(StageTest, DmatReproducesThePolarisationEnergyOfMethanol) {
  struct Atom {
    std::int32_t z;
    double x, y, z_, q;
  };
  const Atom methanol[] = {{6, 0.99665400, 0.08378563, -0.08191412, -0.1706},
                           {8, 2.40260354, 0.07138717, -0.06004717, -0.4312},
                           {1, 0.60024043, -0.44642741, -0.95474644, 0.0879},
                           {1, 0.60023968, 1.10501739, -0.07502843, 0.0878},
                           {1, 0.66837703, -0.42805727, 0.82075676, 0.1046},
                           {1, 2.73391533, 0.51732449, -0.84649058, 0.3215}};
  std::int32_t natom = 6, np = 0;
  // Clears atoms and tesserae of earlier tests before the six atoms are set.
  zol::csfe = {};
  zol::pun = {};
  for (std::int32_t i = 1; i <= natom; ++i) {
    const Atom& a = methanol[i - 1];
    zol::csfe.iz[i] = a.z;
    zol::csfe.xe[i] = a.x;
    zol::csfe.ye[i] = a.y;
    zol::csfe.ze[i] = a.z_;
    zol::dens.qatom[i] = a.q;
  }
  // A blank keyword string, so the stage runs on its defaults.
  zol::keywrd = std::string(800, ' ');
  zol::solvent.eps = 36.7;
  zol::solvent.poslv = 0;
  zol::solvent.qtype = support::pad("CM5", 20);

  std::vector<double> b, d;
  ::testing::internal::CaptureStdout();
  // The stage comes first: it sets np and leaves in tempx.a the inverse that dmat works with.
  zol::surface_stage(natom, np);
  zol::dmat(natom, np, b, d);
  const double f = zol::dielectric_factor(zol::solvent.eps);
  const double epol = zol::qsini(natom, zol::dens.qatom.data(), np, zol::dens.qs.data(),
                                 zol::dens.pot.data(), zol::solvent.poslv, f);
  support::TextOut::out().flush();
  ::testing::internal::GetCapturedStdout();
  // Guards against an empty comparison: with no surface or no energy, zero would agree with zero.
  ASSERT_GT(np, 100);
  ASSERT_LT(epol, 0);

  // The quadratic form over all pairs of atoms, with D read column by column.
  double qdq = 0;
  for (std::int32_t j = 1; j <= natom; ++j)
    for (std::int32_t i = 1; i <= natom; ++i)
      qdq += zol::dens.qatom[i] * d[static_cast<std::size_t>((j - 1) * natom + (i - 1))] *
             zol::dens.qatom[j];
  const double from_d = -0.5 * f * 27.2113961 * qdq;
  EXPECT_NEAR(from_d, epol, 1e-10 * std::abs(epol));
  // And so the same printed energy in kcal/mol.
  auto kcal = [](double ev) {
    const std::vector<support::Item> one{support::Item(23.060542301389 * ev)};
    return support::format_records("(F8.3)", one)[0];
  };
  // Rounded to three decimals, the energy as printed must not depend on which of the two ways it
  // was found.
  EXPECT_EQ(kcal(from_d), kcal(epol));
}

// The stage as zol_main runs it, driven by the keyword string.
class StageKeywordTest : public StageTest {
 protected:
  void SetUp() override {
    // The base class goes first, as it moves into the scratch directory; the globals are then
    // cleared so that nothing is left from another test.
    StageTest::SetUp();
    zol::csfe = {};
    zol::pun = {};
    zol::radii = {};
    zol::csfe.iz[1] = 6;  // one carbon atom at the origin
    zol::dens.qatom[1] = 0;
    zol::solvent.qtype = support::pad("CM5", 20);
  }
  void TearDown() override {
    // Blanks the global keyword string, or tests that follow would run with these keywords.
    zol::keywrd = std::string(800, ' ');
    StageTest::TearDown();
  }
  // Runs the stage with the keywords kw; returns what it printed.
  std::string stage(const std::string& kw, std::int32_t& natom, std::int32_t& np) {
    zol::keywrd = support::pad(kw, 800);
    ::testing::internal::CaptureStdout();
    try {
      zol::surface_stage(natom, np);
    } catch (...) {
      // The capture has to be closed before the exception goes on, or stdout would stay captured;
      // the text is kept in last_ for tests that expect a stop.
      support::TextOut::out().flush();
      last_ = ::testing::internal::GetCapturedStdout();
      throw;
    }
    support::TextOut::out().flush();
    return last_ = ::testing::internal::GetCapturedStdout();
  }
  std::string last_;
};

TEST_F(StageKeywordTest, BuildSetsTheTwoSphereRadiiAndC1NeedsExactlyFourValues) {
  std::int32_t natom = 1, np = 0;
  // One atom with NDIV=1 gives 60 tesserae, the number the checks below are measured against.
  std::string out = stage(" VDW NDIV=1 RD=2.5", natom, np);
  EXPECT_EQ(zol::radii[87], 2.5);
  EXPECT_EQ(zol::radii[88], 3.0);
  ASSERT_EQ(np, 60);
  EXPECT_EQ(out.find("Check of"), std::string::npos);

  // Three values and five values: either list is passed over without a message, a removal or a
  // file.
  for (const char* list : {"C1=(1.7,0,0)", "C1=(1.7,0,0,0.9,1)"}) {
    np = 0;
    out = stage(std::string(" VDW NDIV=1 ") + list, natom, np);
    EXPECT_EQ(np, 60) << list;
    EXPECT_EQ(out.find("Check of"), std::string::npos) << list;
    EXPECT_FALSE(fs::exists("removed_qs.xyz")) << list;
  }

  // The sphere about (1.7, 0, 0) with radius 0.9 cuts into the atom's surface, so some tesserae go
  // and some stay.
  out = stage(" VDW NDIV=1 C1=(1.7,0,0,0.9)", natom, np);
  EXPECT_NE(out.find("\n Check of 60  QS elements \n "), std::string::npos) << out;
  EXPECT_GT(np, 0);
  EXPECT_LT(np, 60);
  for (std::int32_t k = 1; k <= np; ++k) {
    const double dx = zol::pun.xp[k] - 1.7, dy = zol::pun.yp[k], dz = zol::pun.zp[k];
    // 0.81 is 0.9 squared; strictly greater, since a tessera on the sphere is removed.
    EXPECT_GT((dx * dx + dy * dy) + dz * dz, 0.81) << k;
  }
  // The inverse is that of the kept set: row i of A times column 1 of the store is delta(i,1).
  auto a = [](std::int32_t i, std::int32_t j) {
    // A is rebuilt from the kept tesserae: the diagonal from the area, the rest as the inverse
    // distance in bohr.
    if (i == j) return 2.0060708902921403 / std::sqrt(zol::pun.ap[i]);
    const double dx = zol::pun.xp[i] - zol::pun.xp[j], dy = zol::pun.yp[i] - zol::pun.yp[j],
                 dz = zol::pun.zp[i] - zol::pun.zp[j];
    return 0.529177249 / std::sqrt((dx * dx + dy * dy) + dz * dz);
  };
  // Row 1 must give 1, rows 2 and np must give 0. An inverse made before the removal would belong
  // to 60 tesserae and fail here.
  for (std::int32_t i : {1, 2, np}) {
    double s = 0;
    for (std::int32_t j = 1; j <= np; ++j)
      s += a(i, j) * zol::tempx.a[static_cast<std::size_t>(j - 1)];
    EXPECT_NEAR(s, i == 1 ? 1.0 : 0.0, 1e-9) << i;
  }
}

TEST_F(StageKeywordTest, RestoreReplacesTheAtomsAndWritesTheFilesAgain) {
  // A surface of two atoms and three tesserae, saved under a name of its own.
  std::int32_t natom = 2, np = 3;
  // The atomic numbers are not in the surface file; they stay in csfe.iz and are needed for the
  // coordinate files below.
  zol::csfe.iz[2] = 8;
  zol::csfe.xe[2] = 1.25;
  for (std::int32_t k = 1; k <= np; ++k) {
    zol::pun.xp[k] = k;
    zol::pun.yp[k] = -0.5 * k;
    zol::pun.zp[k] = 0.125;
    zol::pun.ap[k] = 0.2;
    zol::pun.iso[k] = k == 3 ? 2 : 1;
  }
  zol::radii[6] = 1.7;
  zol::tempx.a.assign(9, 0.5);
  // Saved as MYSURF, because the stage itself writes SURFACE and the two are compared later.
  zol::write_surface("MYSURF", natom, np, 3.5, 1.5);
  // Spoils the position and empties the other tables, so that what is found afterwards was read
  // back.
  zol::csfe.xe[2] = 99;
  zol::pun = {};
  zol::radii = {};
  zol::tempx.a.clear();

  // On entry natom is the number of atoms known from the charges, and so the most the file may
  // hold.
  natom = 2;
  np = 0;
  const std::string out = stage(" SURFACE=MYSURF W_SURF QS_XYZ", natom, np);
  // The whole output: nothing of a build is printed on this path.
  EXPECT_EQ(out, "\n Solvent-excluded surface restored\n");
  EXPECT_EQ(natom, 2);
  EXPECT_EQ(np, 3);
  EXPECT_EQ(zol::csfe.xe[2], 1.25);
  EXPECT_EQ(zol::radii[6], 1.7);
  EXPECT_EQ(zol::radii[87], 0) << "rd is not set on the restore path";
  EXPECT_EQ(zol::tempx.a, std::vector<double>(9, 0.5));
  // Byte for byte the same, so restoring and saving again loses nothing.
  EXPECT_EQ(slurp("SURFACE"), slurp("MYSURF"));
  EXPECT_EQ(slurp("solute.xyz"), "  6   0.000   0.000   0.000\n  8   1.250   0.000   0.000\n");
  // The first line is the total, 2 atoms + 3 tesserae = 5, and the second gives the two counts.
  EXPECT_EQ(slurp("solute_solvent.xyz"),
            "5\n     2     3\n  6   0.000   0.000   0.000\n  8   1.250   0.000   0.000\n"
            " X    1.000  -0.500   0.125\n X    2.000  -1.000   0.125\n"
            " X    3.000  -1.500   0.125\n");

  // More atoms than the charges file gave is refused.
  natom = 1;
  // The file holds two atoms and only one is allowed now.
  EXPECT_THROW(stage(" SURFACE=MYSURF", natom, np), support::RunError);
}

TEST_F(StageKeywordTest, MissingSurfaceFileStopsAndNewSurfBuilds) {
  std::int32_t natom = 1, np = 0;
  // A missing file ends the run with Stop and a message, whereas a file that is there but does not
  // fit is a RunError.
  EXPECT_THROW(stage(" SURFACE=NOSUCH", natom, np), support::Stop);
  EXPECT_EQ(last_, "\n NOSUCH not found. Stop\n");

  // NEW_SURF builds whatever SURFACE= names; a blank value builds as well.
  for (const char* kw : {" SURFACE=NOSUCH NEW_SURF VDW NDIV=1", " SURFACE= VDW NDIV=1"}) {
    // Reset so that the 60 must come from this build.
    np = 0;
    EXPECT_NO_THROW(stage(kw, natom, np)) << kw;
    EXPECT_EQ(np, 60) << kw;
  }
}

}  // namespace

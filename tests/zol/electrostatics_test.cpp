// Surface matrix, inverse, solute potential and screening charges.
#include "zol/electrostatics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "refused_threads.h"
#include "support/errors.h"
#include "surface/steps.h"
#include "zol/globals.h"
#include "zol/interfaces.h"

namespace {

// Coordinates are divided by this before a distance enters a potential. In the matrix it moves to
// the numerator instead, since 1 / (d / kBohr) equals kBohr / d.
constexpr double kBohr = 0.529177249;
// Numerator of the self term: the matrix diagonal is this over the square root of the tessera's
// area, so area 4 gives half of it.
constexpr double kDiagonal = 2.0060708902921403;
constexpr double kPi = 3.14159265358979323846;

// The routines under test read and write global blocks, so a test would inherit the tesserae,
// atoms and charges of the one before without the reset in SetUp.
class Electrostatics : public ::testing::Test {
 protected:
  void SetUp() override { zol::reset_globals(); }

  // Fills slot k of the tessera block, counted from 1. The one iso argument goes into both iso and
  // isa.
  static void tessera(std::int32_t k, double x, double y, double z, double ap,
                      std::int32_t iso = 1) {
    zol::pun.xp[k] = x;
    zol::pun.yp[k] = y;
    zol::pun.zp[k] = z;
    zol::pun.ap[k] = ap;
    zol::pun.iso[k] = iso;
    zol::pun.isa[k] = iso;
  }

  // Element (i, j), both counted from 1, of a matrix stored column by column. np must be the order
  // the matrix was built with: a(300, 1, 2) reads index 300, the start of the second column.
  static double a(std::int32_t np, std::int32_t i, std::int32_t j) {
    return zol::tempx.a[static_cast<std::size_t>(j - 1) * np + (i - 1)];
  }

  // Reproducible points scattered over a box, none coinciding.
  static void scatter(std::int32_t np) {
    std::uint32_t s = 12345;
    auto next = [&s] {
      // Unsigned arithmetic wraps modulo 2^32, so the sequence is well defined and the same in
      // each run.
      s = s * 1664525u + 1013904223u;
      // The top 24 bits over 2^24 give a value in [0, 1) that a double holds exactly.
      return static_cast<double>(s >> 8) / 16777216.0;
    };
    for (std::int32_t k = 1; k <= np; ++k) {
      // Coordinates fall in [-5, 5) and areas in [0.2, 1.2); an area above zero keeps the diagonal
      // term finite.
      tessera(k, 10 * next() - 5, 10 * next() - 5, 10 * next() - 5, 0.2 + next());
    }
  }
};

// The 60 triangles of the pentakisdodecahedron projected on a sphere: congruent, so each carries
// one sixtieth of the sphere's area.
std::vector<std::array<double, 3>> pentakis_centres() {
  const double phi = (1 + std::sqrt(5.0)) / 2;
  std::vector<std::array<double, 3>> v;
  // Four sign pairs times three cyclic placements of (0, ±1, ±phi) give the 12 vertices of an
  // icosahedron with edge length 2.
  for (double s1 : {-1.0, 1.0}) {
    for (double s2 : {-1.0, 1.0}) {
      v.push_back({0, s1, s2 * phi});
      v.push_back({s1, s2 * phi, 0});
      v.push_back({s2 * phi, 0, s1});
    }
  }
  auto dist2 = [](const std::array<double, 3>& p, const std::array<double, 3>& q) {
    return (p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
           (p[2] - q[2]) * (p[2] - q[2]);
  };
  // Neighbouring vertices lie 2 apart, hence the squared distance of 4; the tolerance absorbs the
  // rounding in phi. A vertex is no neighbour of itself, as its distance is 0.
  auto edge = [&](int i, int j) { return std::abs(dist2(v[i], v[j]) - 4) < 1e-9; };
  auto unit = [](std::array<double, 3> p) {
    const double r = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    return std::array<double, 3>{p[0] / r, p[1] / r, p[2] / r};
  };
  // Three mutually adjacent vertices form a face. Keeping i < j < k lists each of the 20 faces
  // once.
  std::vector<std::array<int, 3>> faces;
  for (int i = 0; i < 12; ++i)
    for (int j = i + 1; j < 12; ++j)
      for (int k = j + 1; k < 12; ++k)
        if (edge(i, j) && edge(j, k) && edge(i, k)) faces.push_back({i, j, k});
  auto face_centre = [&](const std::array<int, 3>& f) {
    return unit({v[f[0]][0] + v[f[1]][0] + v[f[2]][0], v[f[0]][1] + v[f[1]][1] + v[f[2]][1],
                 v[f[0]][2] + v[f[1]][2] + v[f[2]][2]});
  };
  std::vector<std::array<double, 3>> centres;
  // Ordered pairs are meant here: each of the 30 edges is met as (i, j) and as (j, i), giving one
  // triangle with its apex at i and one at j, 60 in all.
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 12; ++j) {
      if (i == j || !edge(i, j)) continue;
      std::vector<std::array<double, 3>> d;
      for (const auto& f : faces) {
        const bool has_i = f[0] == i || f[1] == i || f[2] == i;
        const bool has_j = f[0] == j || f[1] == j || f[2] == j;
        // An edge borders exactly two faces, so d ends up with two entries and d[0] and d[1] below
        // exist.
        if (has_i && has_j) d.push_back(face_centre(f));
      }
      // The triangle's corners are vertex i and the two face centres, all brought to unit length
      // before they are averaged. Without that the corners would not lie on one sphere and the
      // direction would shift.
      const auto a = unit(v[i]);
      centres.push_back(
          unit({a[0] + d[0][0] + d[1][0], a[1] + d[0][1] + d[1][1], a[2] + d[0][2] + d[1][2]}));
    }
  }
  return centres;
}

TEST_F(Electrostatics, OneTesseraMatrixInverseAndCharge) {
  // Area 4: the diagonal and its inverse are exact halvings of the constant.
  tessera(1, 0.3, -1.2, 2.0, 4.0);
  zol::amatx(1);
  EXPECT_EQ(a(1, 1, 1), kDiagonal / 2.0);
  zol::ainv(1);
  EXPECT_EQ(a(1, 1, 1), 2.0 / kDiagonal);

  tessera(1, 0.3, -1.2, 2.0, 0.37);
  // No amatx call comes between the new area and this one: ainv builds the matrix from the
  // tesserae itself before inverting it.
  zol::ainv(1);
  EXPECT_DOUBLE_EQ(a(1, 1, 1), std::sqrt(0.37) / kDiagonal);

  zol::csfe.xe[1] = 1.0;
  zol::dens.qatom[1] = -0.4;
  const double f = (78.39 - 1) / 78.39;
  // The array bases are passed, not their first used elements, because qsini counts atoms and
  // tesserae from 1. The 0 is the softening term, so the potential is plain charge over distance.
  const double epol =
      zol::qsini(1, zol::dens.qatom.data(), 1, zol::dens.qs.data(), zol::dens.pot.data(), 0, f);
  const double dx = (0.3 - 1.0) / kBohr, dy = -1.2 / kBohr, dz = 2.0 / kBohr;
  // The grouping of the three squares matters: the next check is for exact equality, and another
  // order of addition could round differently.
  const double pot = -0.4 / std::sqrt((dx * dx + dy * dy) + dz * dz);
  EXPECT_EQ(zol::dens.pot[1], pot);
  // With one tessera the product of inverse and potential is a single term, so the charge is -f
  // times potential times sqrt(area) / kDiagonal.
  EXPECT_DOUBLE_EQ(zol::dens.qs[1], -f * pot * std::sqrt(0.37) / kDiagonal);
  EXPECT_DOUBLE_EQ(epol, zol::dens.qs[1] * pot * 27.2113961 * 0.5);
}

// The split over threads changes no bit of the matrix or the charges: one thread against many,
// more blocks than CPUs and uneven ones included.
TEST_F(Electrostatics, ThreadCountChangesNoBitAndInverseIsInverse) {
  const std::int32_t np = 300;  // enough to be split over threads
  const std::int32_t natom = 2;
  scatter(np);
  for (int i = 1; i <= natom; ++i) {
    zol::csfe.xe[i] = 0.7 * i;
    zol::csfe.ze[i] = -0.2;
    zol::dens.qatom[i] = i == 1 ? 0.35 : -0.35;
  }
  // Comparing raw bytes is stricter than ==, which takes 0.0 and -0.0 as equal.
  auto bits = [](const double* v, std::size_t n) {
    return std::vector<unsigned char>(reinterpret_cast<const unsigned char*>(v),
                                      reinterpret_cast<const unsigned char*>(v + n));
  };
  const std::size_t nn = static_cast<std::size_t>(np) * np;
  // Clears the outputs first, so that a block some thread left out shows up as zeros, then joins
  // the bytes of charges, potentials and energy into one value to compare.
  auto charges = [&](unsigned threads) {
    zol::dens.qs.fill(0.0);
    zol::dens.pot.fill(0.0);
    const double e = zol::qsini(natom, zol::dens.qatom.data(), np, zol::dens.qs.data(),
                                zol::dens.pot.data(), 0.1, 0.95, threads);
    std::vector<unsigned char> r = bits(zol::dens.qs.data() + 1, static_cast<std::size_t>(np));
    const std::vector<unsigned char> pot = bits(zol::dens.pot.data() + 1, np);
    r.insert(r.end(), pot.begin(), pot.end());
    const std::vector<unsigned char> energy = bits(&e, 1);
    r.insert(r.end(), energy.begin(), energy.end());
    return r;
  };
  zol::amatx(np, 1);
  const auto& p = zol::pun;
  // One ordinary pair, one in the last row and one on the diagonal, to tie the reference matrix to
  // its formula before other thread counts are held against it.
  for (auto [i, j] : {std::array{1, 2}, std::array{np, 17}, std::array{150, 150}}) {
    const double dx = p.xp[i] - p.xp[j], dy = p.yp[i] - p.yp[j], dz = p.zp[i] - p.zp[j];
    EXPECT_DOUBLE_EQ(a(np, i, j), i == j ? kDiagonal / std::sqrt(p.ap[i])
                                         : kBohr / std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  const std::vector<unsigned char> matrix = bits(zol::tempx.a.data(), nn);
  const std::vector<unsigned char> one = charges(1);  // the matrix as the store: only sums count
  // 300 tesserae split evenly over 2 or 3 threads but not over 7 or 64.
  for (unsigned threads : {2u, 3u, 7u, 64u, 0u}) {
    std::fill(zol::tempx.a.begin(), zol::tempx.a.end(), 0.0);
    zol::amatx(np, threads);
    EXPECT_TRUE(bits(zol::tempx.a.data(), nn) == matrix) << threads << " threads";
    EXPECT_TRUE(charges(threads) == one) << threads << " threads";
  }

  zol::amatx(np, 1);
  // ainv overwrites the matrix in place, so the original has to be copied first for the product
  // below.
  std::vector<double> copy(zol::tempx.a.begin(), zol::tempx.a.begin() + np * np);
  zol::ainv(np);
  double worst = 0;
  // Only every seventh column is checked, 43 of the 300, because each costs np * np
  // multiplications.
  for (std::int32_t j = 1; j <= np; j += 7) {
    for (std::int32_t i = 1; i <= np; ++i) {
      double s = 0;
      for (std::int32_t l = 1; l <= np; ++l) s += copy[(l - 1) * np + (i - 1)] * a(np, l, j);
      // Keeps the largest deviation of matrix times inverse from the identity.
      worst = std::max(worst, std::abs(s - (i == j ? 1.0 : 0.0)));
    }
  }
  EXPECT_LT(worst, 1e-9);
}

TEST_F(Electrostatics, ScreeningChargesMatchASequentialRowByRowSum) {
  // 257 is prime, so the rows cannot be shared out in equal blocks of more than one row.
  const std::int32_t np = 257;
  scatter(np);
  zol::ainv(np);
  const std::int32_t natom = 3;
  // Slot 0 is padding, since atoms count from 1.
  const double xs[] = {0, 0.5, -1.0, 2.0}, qa[] = {0, 0.3, -0.5, 0.2};
  for (int i = 1; i <= natom; ++i) {
    zol::csfe.xe[i] = xs[i];
    zol::csfe.ye[i] = -xs[i];
    zol::csfe.ze[i] = 0.1 * i;
    zol::dens.qatom[i] = qa[i];
  }
  const double f = 0.9, poslv = 0.25;
  const double epol = zol::qsini(natom, zol::dens.qatom.data(), np, zol::dens.qs.data(),
                                 zol::dens.pot.data(), poslv, f);
  double total = 0;
  for (std::int32_t k = 1; k <= np; ++k) {
    const double pk =
        zol::mepq(natom, zol::dens.qatom.data(), zol::csfe.xe.data(), zol::csfe.ye.data(),
                  zol::csfe.ze.data(), zol::pun.xp[k], zol::pun.yp[k], zol::pun.zp[k], poslv);
    // Exact equality: the potentials qsini stores must match single mepq calls at the same points
    // and softening, bit for bit.
    ASSERT_EQ(zol::dens.pot[k], pk);
  }
  for (std::int32_t k = 1; k <= np; ++k) {
    double s = 0;
    // Adds in ascending j, starting from zero. The charges are compared exactly, so summing in
    // another order or multiplying by f inside the loop could break the match in the last bits.
    for (std::int32_t j = 1; j <= np; ++j) s = s + a(np, k, j) * zol::dens.pot[j];
    ASSERT_EQ(zol::dens.qs[k], -(s * f)) << k;
    total = total + zol::dens.qs[k] * zol::dens.pot[k];
  }
  EXPECT_EQ(epol, (total * 27.2113961) * 0.5);
}

using ElectrostaticsDeathTest = Electrostatics;

// Threads the system refuses, all or some: their blocks of the matrix, the potentials and the row
// sums are done by the caller, to the same bits.
TEST_F(ElectrostaticsDeathTest, RefusedThreadsLeaveTheSameMatrixAndCharges) {
  // GoogleTest runs suites whose name ends in DeathTest ahead of the others, which is what the
  // fixture's alias is for.
  const std::int32_t np = 500, natom = 2;
  scatter(np);
  for (int i = 1; i <= natom; ++i) {
    zol::csfe.xe[i] = i;
    zol::dens.qatom[i] = i == 1 ? 0.4 : -0.4;
  }
  auto charges = [&] {
    zol::qsini(natom, zol::dens.qatom.data(), np, zol::dens.qs.data(), zol::dens.pot.data(), 0,
               0.9);
    return std::vector<double>(zol::dens.qs.begin() + 1, zol::dens.qs.begin() + np + 1);
  };
  auto same = [](const std::vector<double>& u, const std::vector<double>& v) {
    return u.size() == v.size() && std::memcmp(u.data(), v.data(), u.size() * sizeof(double)) == 0;
  };
  // The references are computed here with no thread limit, before the child process lowers its
  // own.
  zol::amatx(np);
  const std::vector<double> matrix(zol::tempx.a.begin(), zol::tempx.a.begin() + np * np);
  const std::vector<double> qs = charges();  // from the matrix itself: the sums are what counts
  for (rlim_t limit : {1, 2, 3}) {
    // Runs in the process that EXPECT_EXIT creates, so neither the limit nor the cleared blocks
    // reach the parent or the next round.
    auto child = [&] {
      // Where the limit cannot be set there is nothing to test, and the child reports success.
      if (!zol_test::limit_threads(limit)) std::_Exit(0);
      // Nothing left over from the parent's run may stand in for a block not done.
      std::fill(zol::tempx.a.begin(), zol::tempx.a.end(), 0.0);
      zol::dens.pot.fill(0.0);
      zol::dens.qs.fill(0.0);
      zol::amatx(np);
      const std::vector<double> m(zol::tempx.a.begin(), zol::tempx.a.begin() + np * np);
      // The exit code is the only result handed back: 0 when matrix and charges both match. _Exit
      // skips static destructors and exit handlers, which belong to the parent's run.
      std::_Exit(same(m, matrix) && same(charges(), qs) ? 0 : 1);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "") << "limit " << limit;
  }
}

TEST_F(Electrostatics, PotentialIsSoftenedCoulombSum) {
  const double c[] = {0, 1.0, -2.0};
  const double x[] = {0, 0.0, 1.0}, y[] = {0, 0.0, 0.0}, z[] = {0, 0.0, 0.0};
  // A count of zero or below gives an empty sum, not an error.
  EXPECT_EQ(zol::mepq(0, c, x, y, z, 3, 0, 0, 0), 0.0);
  EXPECT_EQ(zol::mepq(-1, c, x, y, z, 3, 0, 0, 0), 0.0);
  // The point lies at x = 3 and the charges at 0 and 1, so the distances are 3 and 2, converted by
  // kBohr.
  const double r1 = 3 / kBohr, r2 = 2 / kBohr;
  EXPECT_DOUBLE_EQ(zol::mepq(2, c, x, y, z, 3, 0, 0, 0), 1 / r1 - 2 / r2);
  // The softening term is added to the squared distance after that conversion, under the root.
  EXPECT_DOUBLE_EQ(zol::mepq(2, c, x, y, z, 3, 0, 0, 0.5),
                   1 / std::sqrt(r1 * r1 + 0.5) - 2 / std::sqrt(r2 * r2 + 0.5));
}

TEST_F(Electrostatics, DielectricFactorThreshold) {
  // The factor is (eps - 1) / (eps + x). At 60 and 2.38 x is 0.5, at 61 and 78.39 it is 0, so the
  // switch lies somewhere from 60 up to 61.
  EXPECT_EQ(zol::dielectric_factor(60.0), 59.0 / 60.5);
  EXPECT_EQ(zol::dielectric_factor(61.0), 60.0 / 61.0);
  EXPECT_EQ(zol::dielectric_factor(78.39), 77.39 / 78.39);
  EXPECT_EQ(zol::dielectric_factor(2.38), 1.38 / 2.88);
}

TEST_F(Electrostatics, AprmAlwaysWins) {
  // Both replacement texts are nine characters long, so the keyword string keeps its width and the
  // second fully covers the first.
  zol::keywrd.replace(0, 9, "APRM=0.5 ");
  // 78.39 alone would get x = 0; the keyword turns the denominator into 78.39 + 0.5. The second
  // check goes the other way and removes the 0.5 at 60.
  EXPECT_EQ(zol::dielectric_factor(78.39), 77.39 / 78.89);
  zol::keywrd.replace(0, 9, "APRM=0   ");
  EXPECT_EQ(zol::dielectric_factor(60.0), 59.0 / 60.0);
}

// A lone ion in a sphere of tesserae: the printed energy is Born's, and by Gauss the screening
// charge on the closed surface is -f q. The sphere is either built from the exact directions of
// the 60 congruent triangles or generated by the tessellation at level 3.
TEST_F(Electrostatics, LoneIonMatchesBornEnergy) {
  struct Case {
    const char* what;
    bool generated;
    double r, cx, cy, cz;
  };
  const double eps = 78.39;
  for (const Case& c : {Case{"exact directions", false, 2.0, 0.7, -0.4, 1.3},
                        Case{"generated sphere", true, 1.8, -0.3, 0.2, 0.9}}) {
    SCOPED_TRACE(c.what);
    // GoogleTest calls SetUp once per test, so the second case needs its own reset to drop the
    // tesserae and atom of the first.
    SetUp();
    zol::csfe.xe[1] = c.cx;
    zol::csfe.ye[1] = c.cy;
    zol::csfe.ze[1] = c.cz;
    zol::csfe.iz[1] = 11;
    std::int32_t np = 60;
    if (c.generated) {
      // Radius and state are set by hand instead of through the radius tables; tes, divide and
      // geocav then run in turn, and geocav hands back the tessera count in np.
      zol::csfe.re[1] = c.r;
      zol::csfe.iuse[1] = surf::kVisible;
      surf::tes<zol::Z>(false);
      surf::divide<zol::Z>(3, false);
      surf::geocav<zol::Z>(1, np, 3, false, false);
      ASSERT_EQ(np, 60);
    } else {
      const auto dirs = pentakis_centres();
      ASSERT_EQ(dirs.size(), 60u);
      for (std::int32_t k = 1; k <= 60; ++k) {
        const auto& d = dirs[static_cast<std::size_t>(k - 1)];
        // The directions have unit length, so scaling by r and shifting by the centre puts each
        // point on the sphere. For r = 2 each area is 4 * pi * 4 / 60, about 0.838.
        tessera(k, c.cx + c.r * d[0], c.cy + c.r * d[1], c.cz + c.r * d[2],
                4 * kPi * c.r * c.r / 60);
      }
    }
    zol::ainv(np);
    zol::solvent.eps = eps;
    zol::solvent.name = "DMF                 ";  // no correction set: the line shows E itself
    zol::solvent.qtype = "XCM5                ";
    // One inverse serves both signs, because the matrix depends on the geometry alone. The energy
    // goes with q squared and stays the same, while the summed charge changes sign.
    for (double q : {1.0, -1.0}) {
      zol::dens.qatom[1] = q;
      testing::internal::CaptureStdout();
      zol::solv(1, np);
      const std::string out = testing::internal::GetCapturedStdout();
      const std::string head = " Free solvation energy ";
      ASSERT_EQ(out.substr(0, head.size()), head) << out;
      double e = 0;
      const char* first = out.data() + head.size();
      while (*first == ' ') ++first;
      // from_chars does not skip leading blanks, which is why the loop above does. It stops after
      // the number and ignores the rest of the line.
      ASSERT_EQ(std::from_chars(first, out.data() + out.size(), e).ec, std::errc{}) << out;
      // For r = 2 and q = 1 or -1 this is about -81.96, so the relative tolerance below allows
      // roughly 0.08.
      const double born = -(eps - 1) / eps * q * q / (2 * c.r) * 332.0637;
      EXPECT_NEAR(e, born, 1e-3 * std::abs(born)) << out;
      double total = 0;
      for (std::int32_t k = 1; k <= np; ++k) total += zol::dens.qs[k];
      EXPECT_NEAR(total, -(eps - 1) / eps * q, 0.01);
    }
  }
}

TEST_F(Electrostatics, InversionFailures) {
  // No tesserae: the status LAPACK's argument check gives a leading dimension of 0.
  testing::internal::CaptureStdout();
  EXPECT_THROW(zol::ainv(0), support::Stop);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n Inversion of matrix A failed info=-4\n");

  // Two tesserae whose self term equals their mutual term: an exactly singular matrix.
  const double b = kBohr / 1.0;
  // Solves kDiagonal / sqrt(ap) = b for the area. Rounding can leave the result a few steps off,
  // so the loop moves ap one representable value at a time, upwards while the self term is too
  // large.
  double ap = (kDiagonal / b) * (kDiagonal / b);
  for (int step = 0; step < 100 && kDiagonal / std::sqrt(ap) != b; ++step) {
    ap = std::nextafter(ap, kDiagonal / std::sqrt(ap) > b ? 1e300 : 0.0);
  }
  // The matrix is exactly singular only if the two terms agree to the last bit, so the premise is
  // checked before it is used.
  ASSERT_EQ(kDiagonal / std::sqrt(ap), b);
  tessera(1, 0, 0, 0, ap);
  tessera(2, 1, 0, 0, ap);
  testing::internal::CaptureStdout();
  EXPECT_THROW(zol::ainv(2), support::Stop);
  // With all four elements equal to b, the first pivot is b and the second becomes b - b = 0,
  // hence info=2.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n Inversion of matrix A failed info=2\n");
}

TEST_F(Electrostatics, UnobtainableStoreEndsTheRun) {
  testing::internal::CaptureStdout();
  // The square of this count is 4e18 doubles, or 3.2e19 bytes, more than a 64-bit size can
  // express, so the request fails whatever memory the machine has.
  EXPECT_THROW(zol::reserve_matrix(2000000000), support::Stop);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n Not enough memory for the surface matrix of 2000000000 tesserae: STOP\n");
}

TEST_F(Electrostatics, NoTesseraeGiveNoEnergy) {
  // The atom carries a charge, so the zero energy comes from the missing tesserae and not from a
  // neutral solute.
  zol::dens.qatom[1] = 1.0;
  EXPECT_EQ(
      zol::qsini(1, zol::dens.qatom.data(), 0, zol::dens.qs.data(), zol::dens.pot.data(), 0, 0.98),
      0.0);
}

}  // namespace

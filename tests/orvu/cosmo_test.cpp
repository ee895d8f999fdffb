#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"
#include "gauss_plain.h"
#include "orvu/orvu.h"
#include "support/errors.h"

namespace {

using orvu_test::OrvuState;

class Cosmo : public OrvuState {
 protected:
  // Energy of the solute already built, with the command line given.
  static float energy(std::vector<std::string> args, std::vector<float>* q_out = nullptr) {
    command_line(std::move(args));
    std::vector<float> q(orvu::gepol.np);
    float e = 0;
    const orvu::Chargegeoms& c = orvu::chargegeoms;
    ::testing::internal::CaptureStdout();
    orvu::cosmo_energy("mol", c.natom, c.x.data(), c.y.data(), c.z.data(), c.cha.data(),
                       orvu::gepol.np, q.data(), e);
    last_output = captured();
    if (q_out) *q_out = q;
    return e;
  }
  // The surface matrix of the built surface, as cosmo_energy forms it.
  static std::vector<float> surface_matrix() {
    const orvu::Gepol& g = orvu::gepol;
    const std::size_t n = g.np;
    std::vector<float> a(n * n);
    for (std::size_t i = 0; i < n; ++i) {
      a[i * n + i] = 3.79f / std::sqrt(g.ap[i]);
      for (std::size_t j = i + 1; j < n; ++j) {
        const float dx = g.xp[i] - g.xp[j], dy = g.yp[i] - g.yp[j], dz = g.zp[i] - g.zp[j];
        a[i * n + j] = a[j * n + i] = 1.0f / std::sqrt(dz * dz + (dy * dy + dx * dx));
      }
    }
    return a;
  }
};

// A lone ion in water against the Born energy -(1 - 1/eps) q^2 / (2R).
TEST_F(Cosmo, LoneIonNearBornEnergy) {
  build(write_charges("ion.charges", {"  11  0.0 0.0 0.0"}, " 10000"));
  const float e = energy({"ion.charges"});
  const double r = 2.27, eps = 78.36;
  const double born = -(1 - 1 / eps) * 0.5 / r * 0.52917701 * 627.5095;
  EXPECT_NEAR(e, born, 0.02 * std::fabs(born));
  EXPECT_EQ(last_output, "");
}

TEST_F(Cosmo, DielectricOverridesAndUnits) {
  build(write_charges("ion.charges", {"  11  0.0 0.0 0.0"}, " 10000"));
  const float water = energy({"ion.charges"});
  // eps = 1: no screening, and the sign change gives a negative zero.
  const float vacuum = energy({"ion.charges", "-EPSILON", "1"});
  EXPECT_EQ(vacuum, 0.0f);
  EXPECT_TRUE(std::signbit(vacuum));
  EXPECT_EQ(last_output,
            "  Dielectric constant eps=   1.00000000      is read from the command line\n");
  orvu::parametry.eps = 78.36f;
  const float prefac = energy({"ion.charges", "-xprefac", "0.5", "-eps", "78.36"});
  EXPECT_FLOAT_EQ(prefac, water * (78.36f / 78.86f));
  orvu::parametry.xprefac = 0;
  orvu::lxlylz.unitlength = 1.0f;
  EXPECT_FLOAT_EQ(energy({"ion.charges"}), water / 0.52917701f);
  command_line({"ion.charges", "-EPS", "abc"});
  EXPECT_THROW(orvu::findepsilon(), support::RunError);
}

TEST_F(Cosmo, InconsistentChargesFallBackToUniform) {
  // A neutral solute whose second charge lies far outside the cavity: the surface screens
  // only the first, so the charges cannot compensate the total.
  build(write_charges("ion.charges", {"  11  0.0 0.0 0.0"}, " 10000"));
  orvu::Chargegeoms& c = orvu::chargegeoms;
  c.natom = 2;
  c.x.push_back(0.0f);
  c.y.push_back(0.0f);
  c.z.push_back(1000.0f);
  c.cha.push_back(-1.0f);
  std::vector<float> q;
  testing::internal::CaptureStderr();
  energy({"far.charges"}, &q);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(" mol: inconstistent screening charges: SUM(q)="), std::string::npos);
  EXPECT_NE(last_output.find("\n  The results may be erroneous\n  Using a uniform charge "
                             "distribution instead of COSMO. May be wrong.\n"),
            std::string::npos);
  for (float v : q) EXPECT_EQ(v, q[0]);
}

// The solution on a real surface matrix: its residual, formed in double precision against
// the double-precision solution, stays at single-precision level.
TEST_F(Cosmo, GaussOnSurfaceMatrixAgainstDoubleSolve) {
  build(std::string(EXAMPLES_DIR) + "/phenol.charges");
  const std::vector<float> a = surface_matrix();
  const int n = orvu::gepol.np;
  ASSERT_GT(n, 200);
  std::vector<float> b(n);
  for (int k = 0; k < n; ++k) b[k] = 1.0f / (1.0f + 0.01f * k);
  std::vector<float> work = a, x(n);
  orvu::gauss(work.data(), b.data(), x.data(), n);

  // Double-precision elimination with partial pivoting.
  std::vector<double> ad(a.begin(), a.end()), bd(b.begin(), b.end()), xd(n);
  for (int i = 0; i < n; ++i) {
    int p = i;
    for (int r = i + 1; r < n; ++r)
      if (std::fabs(ad[r * n + i]) > std::fabs(ad[p * n + i])) p = r;
    for (int j = 0; j < n; ++j) std::swap(ad[i * n + j], ad[p * n + j]);
    std::swap(bd[i], bd[p]);
    for (int r = i + 1; r < n; ++r) {
      const double m = ad[r * n + i] / ad[i * n + i];
      for (int j = i; j < n; ++j) ad[r * n + j] -= m * ad[i * n + j];
      bd[r] -= m * bd[i];
    }
  }
  for (int i = n - 1; i >= 0; --i) {
    double s = bd[i];
    for (int j = i + 1; j < n; ++j) s -= ad[i * n + j] * xd[j];
    xd[i] = s / ad[i * n + i];
  }
  double err = 0, norm = 0, res = 0, bnorm = 0;
  for (int i = 0; i < n; ++i) {
    err = std::max(err, std::fabs(x[i] - xd[i]));
    norm = std::max(norm, std::fabs(xd[i]));
    double r = -static_cast<double>(b[i]);
    for (int j = 0; j < n; ++j) r += static_cast<double>(a[i * n + j]) * x[j];
    res = std::max(res, std::fabs(r));
    bnorm = std::max(bnorm, std::fabs(static_cast<double>(b[i])));
  }
  EXPECT_LT(err / norm, 1e-4);
  EXPECT_LT(res / bnorm, 1e-4);

  // And bit for bit the plain loops on this matrix.
  std::vector<float> want;
  ASSERT_TRUE(orvu_test::gauss_plain(a, b, want, n));
  EXPECT_EQ(std::memcmp(want.data(), x.data(), n * sizeof(float)), 0);
}

TEST_F(Cosmo, NoAtomsGivesNegativeZero) {
  build(write_charges("empty.charges", {}, ""));
  const float e = energy({"empty.charges"});
  EXPECT_EQ(e, 0.0f);
  EXPECT_TRUE(std::signbit(e));
}

TEST_F(Cosmo, WorkArraysThatCannotBeObtainedStop) {
  build(write_charges("ion.charges", {"  11  0.0 0.0 0.0"}, " 10000"));
  for (int countdown : {1, 2, 3, 4}) {  // A, B, V, then gauss's own copy of b
    orvu::alloc_fail_countdown = countdown;
    EXPECT_THROW(energy({"ion.charges"}), support::Stop) << countdown;
    support::TextOut::out().flush();
    (void)testing::internal::GetCapturedStdout();
  }
}

// A surface of over 1000 tesserae, whose matrix is built on several threads: refused threads
// leave the same charges and energy.
TEST_F(Cosmo, RefusedThreadsLeaveTheSameEnergy) {
  std::vector<std::string> atoms;
  for (int i = 0; i < 18; ++i) {
    char x[8];
    atoms.push_back("  1 " + std::string(x, std::to_chars(x, x + sizeof x, 10 * i).ptr) + " 0 0");
  }
  build(write_charges("h18.charges", atoms, "  0.1000 -0.1000  0.2000\n  0.3000"));
  ASSERT_GE(orvu::gepol.np, 1024);
  std::vector<float> want_q;
  const float want = energy({"h18.charges"}, &want_q);
  const orvu::Chargegeoms& c = orvu::chargegeoms;
  for (rlim_t limit : {1, 3}) {
    auto child = [&] {
      if (!orvu_test::limit_threads(limit)) std::_Exit(0);
      std::vector<float> q(orvu::gepol.np);
      float e = 0;
      orvu::cosmo_energy("mol", c.natom, c.x.data(), c.y.data(), c.z.data(), c.cha.data(),
                         orvu::gepol.np, q.data(), e);
      std::_Exit(std::memcmp(&e, &want, sizeof e) == 0 && q == want_q ? 0 : 1);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "") << "limit " << limit;
  }
}

}  // namespace

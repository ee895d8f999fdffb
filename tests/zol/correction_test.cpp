// The empirical correction and the energy report, against sums worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/text.h"
#include "zol/globals.h"
#include "zol/interfaces.h"

namespace {

// The constant is rounded to single precision before it is widened. A plain double 23.061 differs
// in its last digits and could break the exact comparisons of dG.
constexpr double kC = static_cast<double>(23.061f);

const std::string kZolMethod =
    "\n It is estimated using the ZOL method:\n Cavity: GEPOL93 surface algorithm\n"
    " Electrostatics: conductor-like screening model (COSMO)\n"
    " Correction: empirical area and surface-charge terms by element\n";

// One atom as the hand sums see it: element number, total screening charge and total exposed area
// of its tesserae.
struct Atom {
  int z;
  double q, s;
};

class Correction : public ::testing::Test {
 protected:
  void SetUp() override { zol::reset_globals(); }

  // Fills slot k of the tessera tables, with the carrying sphere and the assigned atom set to the
  // same number.
  void tessera(int k, int iso, double ap, double qs, int ito = 0) {
    zol::pun.iso[k] = iso;
    zol::pun.isa[k] = iso;
    zol::pun.ito[k] = ito;
    zol::pun.ap[k] = ap;
    zol::dens.qs[k] = qs;
  }

  // Three atoms: O with two tesserae (S = 3.5), H with one small tessera (S = 1), a dummy atom
  // (no coefficients) with S = 4; a tessera on an added sphere and one on sphere 0 count for
  // no atom. q1 and q3 are the screening charges of the O and dummy tesserae.
  void solute(double qo1, double qo2, double q3) {
    zol::csfe.iz[1] = 8;
    zol::csfe.iz[2] = 1;
    zol::csfe.iz[3] = 99;
    tessera(1, 1, 2.0, qo1, 7);
    tessera(2, 1, 1.5, qo2, 8);
    tessera(3, 2, 1.0, 0.02, 9);
    tessera(4, 4, 0.7, 0.5);
    tessera(5, 3, 4.0, q3);
    tessera(6, 0, 1.0, 0.9);
  }

  std::string run(const char* solvent, const char* qtype, double e, double& dg) {
    zol::solvent.name = support::pad(solvent, 20);
    zol::solvent.qtype = support::pad(qtype, 20);
    double es = 0;
    testing::internal::CaptureStdout();
    zol::zolcor(3, 6, zol::dens.qs.data(), e, zol::solvent.qtype, dg, es);
    // p_scale is read after the call, since zolcor may install the solvent's own scale while it
    // runs.
    EXPECT_EQ(es, e * zol::spgf.p_scale);
    return testing::internal::GetCapturedStdout();
  }

  // The sums of the correction, written out again from the installed coefficients.
  static double by_hand(const std::vector<Atom>& atoms, bool xcm5, double e, double smin = 0,
                        double qmin = 0) {
    // These are the coefficients the last zolcor call left behind, so run() has to come before
    // by_hand(). Sums and products keep a fixed order because the tests compare doubles with
    // EXPECT_EQ, and another order could change the last bit.
    const auto& p = zol::spgf;
    // Elements outside 1 to 86 have no coefficient and count as 0; the dummy atom with number 99
    // relies on this.
    auto at = [](const std::array<double, 87>& t, int z) { return z >= 1 && z <= 86 ? t[z] : 0; };
    double ea = 0, eq = 0, rmax = -10, rmin = 10;
    for (const Atom& a : atoms) {
      if (a.s > smin) ea = at(p.area_coef, a.z) * a.s + ea;
      if (!xcm5) {
        if (std::abs(a.q) > qmin) eq = at(p.charge_coef, a.z) * a.q + eq;
        // Areas below 3 are left out of this term, so the hydrogen with S = 1 adds nothing here.
        if (a.s >= 3) eq = eq - ((a.q * a.q) / a.s) * at(p.charge_area_coef, a.z) * kC;
      } else {
        // With XCM5 the charge enters squared and QMIN plays no part.
        eq = (a.q * a.q) * at(p.charge_coef, a.z) + eq;
        if (a.s >= 3) {
          const double r = a.q / a.s;
          // A ratio that raises the maximum is not tried as the minimum. The first atom with
          // enough area therefore sets rmax, and rmin keeps its start value of 10 until a later
          // ratio fails to raise the maximum.
          if (r > rmax) {
            rmax = r;
          } else if (r < rmin) {
            rmin = r;
          }
        }
      }
    }
    double ex = 0;
    // In the XCM5 set, slot 10 holds constants of the whole-molecule term and not those of an
    // element. A zero saturation constant skips the term, which would otherwise divide by zero.
    if (xcm5 && p.charge_coef[10] != 0) {
      const double g = std::abs(rmin) * 20, h = std::abs(rmax) * 20;
      ex = (g * (g * g)) * p.charge_area_coef[10] + (h * (h * h)) * p.extra_coef[10];
      const double u = std::abs(ex) / p.charge_coef[10];
      // Damps the term: for small u it is nearly unchanged, at u = 1 it is halved, and for large u
      // it falls towards zero.
      ex = ex / (u * u + 1);
    }
    return (ex + (eq + ea)) + e * p.p_scale;
  }
};

TEST_F(Correction, Cm5InWaterByHand) {
  solute(-0.05, -0.03, 0.01);
  double dg = 0;
  const std::string out = run("WATER", "CM5", -10.0, dg);
  // The charge and area are added up from 0.0 in tessera order, as the exact comparison needs:
  // -0.08 and 3.5 for the oxygen.
  const double q1 = (0.0 + -0.05) + -0.03, s1 = (0.0 + 2.0) + 1.5;
  EXPECT_EQ(dg, by_hand({{8, q1, s1}, {1, 0.02, 1.0}, {99, 0.01, 4.0}}, false, -10.0));
  EXPECT_EQ(zol::spgf.p_scale, static_cast<double>(1.15f));
  EXPECT_EQ(out, " Free solvation energy  -12.874 kcal/mol\n" + kZolMethod);
}

TEST_F(Correction, Xcm5InWaterByHand) {
  // O: ratio 0.009 / 3.5 raises the maximum; dummy: -0.09 / 4 becomes the minimum.
  solute(0.005, 0.004, -0.09);
  double dg = 0;
  const std::string out = run("WATER", "XCM5", -10.0, dg);
  const double q1 = (0.0 + 0.005) + 0.004, s1 = (0.0 + 2.0) + 1.5;
  EXPECT_EQ(dg, by_hand({{8, q1, s1}, {1, 0.02, 1.0}, {99, -0.09, 4.0}}, true, -10.0));
  EXPECT_EQ(out, " Free solvation energy  -16.594 kcal/mol\n");
}

TEST_F(Correction, Xcm5WithoutSaturationConstantHasNoSaturatingTerm) {
  solute(0.005, 0.004, -0.09);
  double dg = 0;
  const std::string out = run("TOLUENE", "XCM5", -10.0, dg);
  ASSERT_TRUE(std::isfinite(dg));
  const double q1 = (0.0 + 0.005) + 0.004, s1 = (0.0 + 2.0) + 1.5;
  EXPECT_EQ(dg, by_hand({{8, q1, s1}, {1, 0.02, 1.0}, {99, -0.09, 4.0}}, true, -10.0));
  EXPECT_EQ(out, " Free solvation energy  -11.922 kcal/mol\n");

  double dg2 = 0;
  // DMF has no coefficient set, so dG is E itself and nothing of the toluene set may carry over
  // from the run before.
  run("DMF", "XCM5", -10.0, dg2);
  EXPECT_EQ(dg2, -10.0);
}

TEST_F(Correction, Xcm5RisingRatiosLeaveTheMinimumAtTen) {
  // The ratios q / S are 0.01, 0.02 and 0.03. Each raises the maximum, so none is ever tried as
  // the minimum.
  for (int i = 1; i <= 3; ++i) {
    zol::csfe.iz[i] = 6;
    tessera(i, i, 4.0, 0.04 * i);
  }
  zol::solvent.name = support::pad("WATER", 20);
  zol::solvent.qtype = support::pad("XCM5", 20);
  double dg = 0, es = 0;
  testing::internal::CaptureStdout();
  zol::zolcor(3, 3, zol::dens.qs.data(), -5.0, zol::solvent.qtype, dg, es);
  const std::string out = testing::internal::GetCapturedStdout();
  // r_min = 10 gives g = 200, a huge E_x saturated to about -8.5e-7.
  EXPECT_EQ(dg, by_hand({{6, 0.04 * 1, 4.0}, {6, 0.04 * 2, 4.0}, {6, 0.04 * 3, 4.0}}, true, -5.0));
  EXPECT_EQ(out, " Free solvation energy   -4.959 kcal/mol\n");
}

TEST_F(Correction, MethodLinesByChargeModel) {
  solute(-0.05, -0.03, 0.01);
  double dg = 0;
  const std::string icm5 = run("WATER", "ICM5", -10.0, dg);
  const std::string tail =
      "\n It is estimated using the I-ZOL method:\n"
      " Model: COSMO screening charges with an empirical correction for ions\n\n";
  ASSERT_GT(icm5.size(), tail.size());
  EXPECT_EQ(icm5.substr(icm5.size() - tail.size()), tail);
  // The first newline ends right where the tail begins, so exactly one line, the energy, comes
  // before it.
  EXPECT_EQ(icm5.find('\n') + 1, icm5.size() - tail.size());

  // A charge model without a set still gets the method lines; dG is E.
  const std::string foo = run("WATER", "FOO", -10.0, dg);
  EXPECT_EQ(dg, -10.0);
  EXPECT_EQ(foo, " Free solvation energy  -10.000 kcal/mol\n" + kZolMethod);

  // -123456.000 needs 11 characters and the field has 8, so it is filled with asterisks.
  const std::string wide = run("DMF", "CM5", -123456.0, dg);
  EXPECT_EQ(wide, " Free solvation energy ******** kcal/mol\n" + kZolMethod);
}

TEST_F(Correction, ThresholdAndScaleKeywords) {
  solute(-0.05, -0.03, 0.01);
  const double q1 = (0.0 + -0.05) + -0.03, s1 = (0.0 + 2.0) + 1.5;
  // The replacement is exactly as long as the part it overwrites, which keeps the keyword text at
  // 800 characters. SMIN = 3.6 drops the oxygen's area term (S = 3.5); QMIN = 0.05 drops the
  // hydrogen's charge of 0.02 but keeps the oxygen's -0.08.
  zol::keywrd.replace(0, 20, "SMIN=3.6 QMIN=0.05  ");
  double dg = 0;
  run("WATER", "CM5", -10.0, dg);
  EXPECT_EQ(dg, by_hand({{8, q1, s1}, {1, 0.02, 1.0}, {99, 0.01, 4.0}}, false, -10.0, 3.6, 0.05));
  EXPECT_NE(dg, by_hand({{8, q1, s1}, {1, 0.02, 1.0}, {99, 0.01, 4.0}}, false, -10.0));

  // A built-in set replaces P_SCALE; a solvent without one keeps it.
  zol::keywrd.assign(800, ' ');
  zol::keywrd.replace(0, 10, "P_SCALE=2 ");
  run("WATER", "CM5", -10.0, dg);
  EXPECT_EQ(zol::spgf.p_scale, static_cast<double>(1.15f));
  // The keyword takes effect again in this run, although the water set had put 1.15 in its place:
  // -10 times 2 gives -20.
  const std::string out = run("DMF", "CM5", -10.0, dg);
  EXPECT_EQ(dg, -20.0);
  EXPECT_EQ(out, " Free solvation energy  -20.000 kcal/mol\n" + kZolMethod);
}

TEST_F(Correction, QsPrintListsEveryTessera) {
  solute(-0.05, -0.03, 0.01);
  zol::keywrd.replace(0, 9, "QS_PRINT ");
  double dg = 0;
  // The listing covers all six tesserae, including those on spheres 4 and 0 that the atom sums
  // leave out.
  const std::string out = run("WATER", "XCM5", -10.0, dg);
  const std::string head =
      " i,ito,iso,isa,ap,qs   1   7   1   1  2.0000 -0.0500\n"
      " i,ito,iso,isa,ap,qs   2   8   1   1  1.5000 -0.0300\n"
      " i,ito,iso,isa,ap,qs   3   9   2   2  1.0000  0.0200\n"
      " i,ito,iso,isa,ap,qs   4   0   4   4  0.7000  0.5000\n"
      " i,ito,iso,isa,ap,qs   5   0   3   3  4.0000  0.0100\n"
      " i,ito,iso,isa,ap,qs   6   0   0   0  1.0000  0.9000\n";
  EXPECT_EQ(out.substr(0, head.size()), head);
  EXPECT_EQ(out.substr(head.size(), 23), " Free solvation energy ");
}

}  // namespace

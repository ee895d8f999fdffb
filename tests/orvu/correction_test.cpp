#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fixture.h"
#include "orvu/orvu.h"

namespace {

using orvu_test::OrvuState;

class Correction : public OrvuState {
 protected:
  // Two carbons and a hydrogen that owns no tessera; tesserae 1-2 on atom 1, 3 on atom 2.
  void SetUp() override {
    OrvuState::SetUp();
    orvu::chargegeoms.natom = 3;
    orvu::chargegeoms.atomicnumber = {6, 6, 1};
    orvu::gepol.np = 3;
    orvu::gepol.isa = {1, 1, 2};
    orvu::gepol.area = {10.0f, 5.0f, 0.0f};
    orvu::gepol.volume = {7.0f, 3.0f, 0.0f};
  }
  // Starting from a fresh Parametry keeps one class's coefficients out of the next call.
  static float term(char cls, const std::vector<float>& q) {
    orvu::parametry = orvu::Parametry{};
    orvu::parametry.solvclass = cls;
    orvu::install_class(cls);
    if (cls == 'C' || cls == 'D') orvu::parametry.xi_solv = 0.002f;
    float r = 0;
    orvu::correction_term(orvu::chargegeoms.natom, orvu::gepol.area.data(), q.data(), r);
    return r;
  }
};

TEST_F(Correction, ClassFormsByHand) {
  const std::vector<float> q = {-0.1f, -0.2f, 0.05f};
  const float qa1 = -0.1f + -0.2f, qa2 = 0.05f;
  const float kc = 0.17f, pc = 12.89f, gc = 9.27f;
  const float skx = (kc + 0.002f) * 10.0f + (kc + 0.002f) * 5.0f;
  const float pq2 = (qa1 * qa1) * pc + (qa2 * qa2) * pc;
  // Volumes 7 and 3 give the factor 10; with atom charges -0.3 and 0.05 the sum is about -2.36 -
  // 2.32 + 1.19 + 2.58 = -0.91.
  EXPECT_EQ(term('C', q), -0.236f * 10.0f + ((gc * qa1 + gc * qa2) + (pq2 + skx)));
  // Class A: dmin = |smallest ratio| = 0.03, dmax = |largest| = 0.01; the 0/0 of H is skipped.
  const float d1 = qa1 / 10.0f, d2 = qa2 / 5.0f;
  const float dmin = std::fabs(d1), dmax = std::fabs(d2);
  const float t = erff(dmax * dmax * dmax * 87700.0f + dmin * dmin * dmin * 68500.0f) * -8.87f;
  const float ka = -0.003f, pa = 35.4f;
  EXPECT_EQ(term('A', q), t + ((ka * 10.0f + ka * 5.0f) + ((qa1 * qa1) * pa + (qa2 * qa2) * pa)));
}

TEST_F(Correction, SignReversal) {
  const std::vector<float> q = {-0.1f, -0.2f, 0.05f}, r = {0.1f, 0.2f, -0.05f};
  EXPECT_EQ(term('D', q), term('D', r));
  // Class C has a term linear in charge, which changes sign; in class A the reversal turns dmin
  // 0.03 and dmax 0.01 into 0.01 and 0.03.
  EXPECT_NE(term('C', q), term('C', r));
  EXPECT_NE(term('A', q), term('A', r));
}

// A tessera carried by a sphere numbered beyond the atoms has its entry in every per-atom array
// and enters no atom's sums.
TEST_F(Correction, TesseraBeyondTheAtoms) {
  const std::vector<float> q = {-0.1f, -0.2f, 0.05f};
  const float d = term('D', {-0.1f, -0.2f, 0.0f});
  orvu::gepol.isa = {1, 1, 4};
  orvu::gepol.ncent = 4;
  orvu::gepol.area.push_back(2.0f);
  orvu::gepol.volume.push_back(1.0f);
  EXPECT_EQ(term('D', q), d);
}

TEST_F(Correction, NoAtoms) {
  orvu::chargegeoms = orvu::Chargegeoms{};
  orvu::gepol = orvu::Gepol{};
  // With no atoms the erf factor comes out as 1, so the whole -8.87 remains.
  EXPECT_EQ(term('A', {}), -8.87f);
  EXPECT_EQ(term('B', {}), -2.36f);
  EXPECT_EQ(term('C', {}), 0.0f);
  EXPECT_EQ(term('D', {}), 0.0f);
}

}  // namespace

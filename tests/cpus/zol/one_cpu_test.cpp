// zol's threaded routines on the CPUs they are given: under a mask of one CPU the matrix
// build, the potentials, the row sums and the surface-file read start no helper thread, and
// give what they give on every CPU.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "cpus/thread_starts.h"
#include "zol/electrostatics.h"
#include "zol/globals.h"
#include "zol/interfaces.h"
#include "zol/surface_file.h"

namespace fs = std::filesystem;

namespace {

using cpus_test::allowed_cpus;
using cpus_test::Pinned;
using cpus_test::thread_starts;

// 2100 tesserae: many blocks for the matrix build and the sums, and a matrix record long enough
// to be read in blocks side by side.
constexpr std::int32_t kN = 2, kP = 2100;

struct Result {
  std::vector<double> matrix, qs, restored;
  double energy = 0;
  int started = 0;
};

Result compute(const std::string& path) {
  Result r;
  const int before = thread_starts.load();
  zol::amatx(kP);
  r.matrix.assign(zol::tempx.a.begin(), zol::tempx.a.begin() + kP * kP);
  r.energy = zol::qsini(kN, zol::dens.qatom.data(), kP, zol::dens.qs.data(), zol::dens.pot.data(),
                        0.0, 0.9);
  r.qs.assign(zol::dens.qs.begin() + 1, zol::dens.qs.begin() + kP + 1);
  zol::write_surface(path, kN, kP, 1.0, 2.0);
  std::int32_t natom = 0, np = 0;
  double area = 0, volume = 0;
  zol::read_surface(path, kN, natom, np, area, volume);
  r.restored.assign(zol::tempx.a.begin(), zol::tempx.a.begin() + kP * kP);
  r.started = thread_starts.load() - before;
  return r;
}

TEST(ZolCpus, OneCpuStartsNoHelperThread) {
  for (std::int32_t i = 1; i <= kN; ++i) {
    zol::csfe.xe[i] = 3.0 * i;
    zol::csfe.ye[i] = zol::csfe.ze[i] = 0;
    zol::dens.qatom[i] = i == 1 ? 0.4 : -0.4;
  }
  // Tesserae on a sphere of radius 10 about the origin, none on another.
  for (std::int32_t k = 1; k <= kP; ++k) {
    const double t = std::acos(1 - 2 * (k - 0.5) / kP), f = 2.399963 * k;
    zol::pun.xp[k] = 10 * std::sin(t) * std::cos(f);
    zol::pun.yp[k] = 10 * std::sin(t) * std::sin(f);
    zol::pun.zp[k] = 10 * std::cos(t);
    zol::pun.ap[k] = 0.6;
    zol::pun.iso[k] = 1;
  }
  const fs::path path =
      fs::temp_directory_path() / ("zol_one_cpu_" + std::to_string(::getpid()) + ".surf");
  const std::vector<int> cpus = allowed_cpus();
  ASSERT_FALSE(cpus.empty());

  Result one;
  {
    Pinned pinned({cpus[0]});
    ASSERT_TRUE(pinned.ok());
    one = compute(path.string());
  }
  EXPECT_EQ(one.started, 0);

  if (cpus.size() >= 2) {
    const Result all = compute(path.string());
    EXPECT_GT(all.started, 0);
    EXPECT_TRUE(all.matrix == one.matrix);
    EXPECT_TRUE(all.qs == one.qs);
    EXPECT_EQ(all.energy, one.energy);
    EXPECT_TRUE(all.restored == one.restored);
  }
  EXPECT_TRUE(one.restored == one.matrix);
  fs::remove(path);
  zol::tempx.a.clear();
  zol::tempx.a.shrink_to_fit();
}

}  // namespace

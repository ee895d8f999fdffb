// Time of the surface matrix (amatx), its inversion (ainv: amatx, DGETRF and DGETRI with the
// optimal work array) and the screening charges (qsini) at a few orders np.
//   inversion [np ...]   (default 2000 6000 12000)
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "support/errors.h"
#include "zol/electrostatics.h"
#include "zol/globals.h"
#include "zol/interfaces.h"

extern "C" char* openblas_get_config(void);
extern "C" int openblas_get_num_threads(void);

namespace {

// np points spread evenly over one sphere, with the area per tessera of a real surface.
void surface(std::int32_t np) {
  const double pi = 3.14159265358979323846;
  const double ap = 0.25;
  const double r = std::sqrt(np * ap / (4 * pi));
  const double golden = pi * (3 - std::sqrt(5.0));
  for (std::int32_t k = 1; k <= np; ++k) {
    const double z = 1 - 2 * (k - 0.5) / np;
    const double rho = std::sqrt(1 - z * z);
    zol::pun.xp[k] = r * rho * std::cos(golden * k);
    zol::pun.yp[k] = r * rho * std::sin(golden * k);
    zol::pun.zp[k] = r * z;
    zol::pun.ap[k] = ap;
    zol::pun.iso[k] = 1;
  }
  zol::dens.qatom[1] = 1.0;
}

double seconds(const std::chrono::steady_clock::time_point& t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::int32_t> orders;
  for (int i = 1; i < argc; ++i) orders.push_back(std::atoi(argv[i]));
  if (orders.empty()) orders = {2000, 6000, 12000};
  std::printf("BLAS: %s\nBLAS threads: %d, hardware threads: %u\n", openblas_get_config(),
              openblas_get_num_threads(), std::thread::hardware_concurrency());
  std::printf("%8s %12s %10s %10s %10s %10s\n", "np", "alloc+amatx", "amatx s", "ainv s",
              "invert s", "qsini s");
  return support::run_main("inversion", [&] {
    for (std::int32_t np : orders) {
      if (np < 1 || np > zol::Z::mp) continue;
      surface(np);
      auto t0 = std::chrono::steady_clock::now();
      zol::amatx(np);  // the first call also allocates the store
      const double t_first = seconds(t0);
      t0 = std::chrono::steady_clock::now();
      zol::amatx(np);
      const double t_amatx = seconds(t0);
      t0 = std::chrono::steady_clock::now();
      zol::ainv(np);
      const double t_ainv = seconds(t0);
      t0 = std::chrono::steady_clock::now();
      zol::qsini(1, zol::dens.qatom.data(), np, zol::dens.qs.data(), zol::dens.pot.data(), 0, 0.98);
      const double t_qsini = seconds(t0);
      std::printf("%8d %12.3f %10.3f %10.3f %10.3f %10.3f\n", np, t_first, t_amatx, t_ainv,
                  t_ainv - t_amatx, t_qsini);
      std::fflush(stdout);
    }
  });
}

// Times one inversion of a large surface matrix against writing and restoring it through the
// surface file, on a synthetic surface of np tesserae (default the full 12000), and the same
// bytes written in place for the cost of replacing the file whole.
//   zol_surface_file_bench [np] [folder]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/machine.h"
#include "support/errors.h"
#include "zol/globals.h"
#include "zol/interfaces.h"
#include "zol/surface_file.h"

namespace {

using bench::seconds_since;

}  // namespace

int main(int argc, char** argv) {
  return support::run_main("zol_surface_file_bench", [&] {
    const std::int32_t np = argc > 1 ? std::atoi(argv[1]) : zol::Z::mp;
    const std::string dir = argc > 2 ? argv[2] : std::filesystem::temp_directory_path().string();
    const std::string path = dir + "/zol_surface_file_bench.SURFACE";
    // Tesserae on a sphere of 30 angstrom, spread by a golden-angle spiral.
    for (std::int32_t k = 1; k <= np; ++k) {
      const double t = (k - 0.5) / np, z = 1 - 2 * t, r = std::sqrt(1 - z * z);
      const double phi = k * 2.399963229728653;
      zol::pun.xp[k] = 30 * r * std::cos(phi);
      zol::pun.yp[k] = 30 * r * std::sin(phi);
      zol::pun.zp[k] = 30 * z;
      zol::pun.ap[k] = 4 * 3.141592653589793 * 900 / np;
      zol::pun.iso[k] = 1;
    }
    zol::csfe.xe[1] = zol::csfe.ye[1] = zol::csfe.ze[1] = 0;

    auto t0 = std::chrono::steady_clock::now();
    zol::ainv(np);
    const double t_inv = seconds_since(t0);
    t0 = std::chrono::steady_clock::now();
    zol::write_surface(path, 1, np, 0, 0);
    const double t_write = seconds_since(t0);
    // The same bytes written in place, without the temporary name, the sync to disk and the
    // rename that replace a surface file whole: what those cost.
    const std::string plain = path + ".plain";
    t0 = std::chrono::steady_clock::now();
    if (std::FILE* f = std::fopen(plain.c_str(), "wb")) {
      const std::size_t nn = static_cast<std::size_t>(np) * static_cast<std::size_t>(np);
      std::fwrite(zol::tempx.a.data(), 8, nn, f);
      std::fclose(f);
    }
    const double t_plain = seconds_since(t0);
    std::filesystem::remove(plain);
    zol::tempx.a.clear();
    std::int32_t natom = 0, np2 = 0;
    double area = 0, volume = 0;
    t0 = std::chrono::steady_clock::now();
    zol::read_surface(path, 1, natom, np2, area, volume);
    const double t_read = seconds_since(t0);
    std::filesystem::remove(path);
    std::printf(
        "np %d: build and invert %.2f s, write %.2f s (its bytes written in place %.2f s), "
        "restore %.2f s\n",
        np, t_inv, t_write, t_plain, t_read);
  });
}

// The surface of a large solute (about 11400 tesserae): its build alone at NDIV 3 and 5, and a
// zol run that restores its surface file (written by W_SURF) against one that builds and
// inverts, taken in turn in one run so that both see the same load.
//   surface_restore_bench [repeats (3)] [solute] [zol]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "zol_run.h"

// Drives zol as a child process in one scratch folder. It first finds the fastest surface-only
// build for each NDIV. One run then writes the surface file and sets the reference energy text,
// and each repeat times a full run followed by a restored one. Any mismatch with the reference
// ends the program with status 1 before the summary.
int main(int argc, char** argv) try {
  using namespace zolbench;
  const auto args = positional(argc, argv);
  const int repeats = args.size() > 0 ? std::max(1, std::atoi(args[0].c_str())) : 3;
  const std::string solute = args.size() > 1 ? args[1] : LARGE_SOLUTE;
  const std::string zol = args.size() > 2 ? args[2] : ZOL_PROGRAM;
  print_machine();
  std::printf("zol: %s\nsolute: %s\n\n", zol.c_str(), solute.c_str());
  Scratch scratch;
  const auto& dir = scratch.path();

  for (int ndiv : {3, 5}) {
    double best = 1e300;
    std::int32_t np = 0;
    Run b;
    for (int k = 0; k < repeats; ++k) {
      np = build_only(zol, solute, "NDIV=" + std::to_string(ndiv), dir, b);
      best = std::min(best, b.seconds);
    }
    // build_only gives -1 when zol printed no tessera count. The other branch then shows what
    // followed the cavity heading in the last run, because b is overwritten by each repeat.
    if (np > 0)
      std::printf(
          "surface build, ESURF NDIV %d: np %d, best of %d %.3f s (zol run up to the "
          "inversion), %s\n",
          ndiv, np, repeats, best, load().c_str());
    else
      std::printf("surface build, ESURF NDIV %d: stopped after best of %d %.3f s: %s\n", ndiv,
                  repeats, best, after(b.out, " Cavity: GEPOL93 surface algorithm\n").c_str());
  }

  std::ofstream(dir / "write.kw") << "W_SURF\n";
  std::ofstream(dir / "restore.kw") << "SURFACE=surface\n";
  const std::vector<std::string> base = {"-m", solute, "-q", "cm5"};
  auto with = [&](const char* kw) {
    auto a = base;
    a.insert(a.end(), {"-i", kw});
    return a;
  };
  // This run has to precede the loop: the restore runs read the surface file it leaves in dir, and
  // file_size throws if that file is absent.
  const Run w = run_zol(zol, with("write.kw"), dir);
  const auto bytes = std::filesystem::file_size(dir / "SURFACE");
  std::printf("\nbuild + invert + W_SURF %.3f s, surface file %.1f MB, %s\n", w.seconds,
              bytes / 1e6, load().c_str());
  const std::string want = after(w.out, " Free solvation energy");

  std::printf("%6s %12s %10s %8s  %s\n", "repeat", "build+inv s", "restore s", "ratio",
              "load (1, 5, 15 min)");
  std::vector<double> ratios;
  double best_build = 1e300, best_restore = 1e300;
  for (int k = 1; k <= repeats; ++k) {
    const Run b = run_zol(zol, base, dir);
    const Run r = run_zol(zol, with("restore.kw"), dir);
    // Guards against timing a run that did not really restore: zol must say so, and both energies
    // must match the reference as text, so even a different last digit fails.
    if (r.out.find("Solvent-excluded surface restored") == std::string::npos ||
        after(r.out, " Free solvation energy") != want ||
        after(b.out, " Free solvation energy") != want) {
      std::printf("restored run differs from the built one:\n%s", r.out.c_str());
      return 1;
    }
    ratios.push_back(r.seconds / b.seconds);
    best_build = std::min(best_build, b.seconds);
    best_restore = std::min(best_restore, r.seconds);
    std::printf("%6d %12.3f %10.3f %8.4f  %s\n", k, b.seconds, r.seconds, r.seconds / b.seconds,
                load().c_str());
    std::fflush(stdout);
  }
  // Sorting puts the best ratio first. There is at least one, as repeats is at least 1; with 4
  // repeats the median printed is element 2, the upper of the middle pair.
  std::sort(ratios.begin(), ratios.end());
  std::printf(
      "\nrestore / (build + invert): best %.4f, median %.4f, fastest restore / fastest "
      "build %.4f (%.3f s / %.3f s; target at most 0.05)\n",
      ratios.front(), ratios[ratios.size() / 2], best_restore / best_build, best_restore,
      best_build);
  return 0;
} catch (const std::exception& e) {
  std::fprintf(stderr, "surface_restore_bench: %s\n", e.what());
  return 1;
}

// zol end to end on a large solute (about 11400 tesserae) against the bare inversion of its
// own surface matrix (DGETRF + DGETRI with the optimal work array), taken in turn in one
// run so that both see the same load; with zol's peak memory against 8*np^2 bytes + 100 MB and
// the wall time of zol on every shipped example.
//   zol_end_to_end_bench [repeats (3)] [solute] [zol]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/text.h"
#include "surface/cgepol.h"
#include "zol/globals.h"
#include "zol/interfaces.h"
#include "zol_run.h"

namespace {

// zol's own surface matrix of the solute in tempx, built here with zol's report muted; returns
// its order.
std::int32_t surface_matrix(const std::string& solute) {
  std::fflush(stdout);
  const int saved = dup(1), null = open("/dev/null", O_WRONLY);
  if (saved < 0 || null < 0 || dup2(null, 1) < 0) throw std::runtime_error("cannot mute zol");
  close(null);
  std::int32_t natom = 0, np = 0, ns = 0;
  bool done = false;
  try {
    double area = 0, volume = 0;
    zol::solvent.qtype = support::pad("CM5", 20);
    zol::radii[87] = zol::radii[88] = 3.0;
    zol::read_charges(solute, natom);
    surf::cgepol(np, area, volume, natom, ns);
    zol::amatx(np);
    done = true;
  } catch (...) {
  }
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  if (!done) throw std::runtime_error("no surface matrix for " + solute);
  return np;
}

}  // namespace

int main(int argc, char** argv) try {
  using namespace zolbench;
  const auto args = positional(argc, argv);
  const int repeats = args.size() > 0 ? std::max(1, std::atoi(args[0].c_str())) : 3;
  const std::string solute = args.size() > 1 ? args[1] : LARGE_SOLUTE;
  const std::string zol = args.size() > 2 ? args[2] : ZOL_PROGRAM;
  const std::string examples = EXAMPLES_DIR;
  print_machine();
  std::printf("zol: %s\nsolute: %s\n", zol.c_str(), solute.c_str());
  Scratch scratch;

  Run build;
  const std::int32_t np = build_only(zol, solute, "", scratch.path(), build);
  if (np <= 0) {
    std::printf("no tessera count from zol:\n%s", build.out.c_str());
    return 1;
  }
  std::printf("np %d, surface build alone %.3f s\n\n", np, build.seconds);
  if (surface_matrix(solute) != np) {
    std::printf("the surface built here differs from zol's\n");
    return 1;
  }

  std::printf("%6s %10s %10s %10s %10s %8s %10s  %s\n", "repeat", "bare s", "zol s", "zol inv s",
              "zol rest s", "ratio", "peak MB", "load (1, 5, 15 min)");
  std::vector<double> ratios, beside;
  double best_bare = 1e300, best_zol = 1e300;
  long rss_kb = 0;
  std::string first;
  for (int k = 1; k <= repeats; ++k) {
    zol::amatx(np);  // a fresh A for every repeat, made in place like zol's
    const double bare = invert(zol::tempx.a.data(), np);
    const auto times = scratch.path() / "inversion.times";
    std::filesystem::remove(times);
    const Run z =
        run_zol(zol, {"-m", solute, "-q", "cm5"}, scratch.path(),
                {"LD_PRELOAD=" INVERSION_TIMER, "ZOL_BENCH_INVERSION_TIMES=" + times.string()});
    double own = 0;
    std::ifstream in(times);
    for (double t; in >> t;) own += t;
    if (z.status != 0 || z.out.find("Free solvation energy") == std::string::npos) {
      std::printf("zol failed (status %d):\n%s", z.status, z.out.c_str());
      return 1;
    }
    if (k == 1) first = stable(z.out);
    if (stable(z.out) != first) std::printf("zol's output changed between runs\n");
    ratios.push_back(z.seconds / bare);
    beside.push_back((bare + z.seconds - own) / bare);
    best_bare = std::min(best_bare, bare);
    best_zol = std::min(best_zol, z.seconds);
    rss_kb = std::max(rss_kb, z.max_rss_kb);
    std::printf("%6d %10.3f %10.3f %10.3f %10.3f %8.3f %10.1f  %s\n", k, bare, z.seconds, own,
                z.seconds - own, z.seconds / bare, z.max_rss_kb / 1024.0, load().c_str());
    std::fflush(stdout);
  }
  std::sort(ratios.begin(), ratios.end());
  std::sort(beside.begin(), beside.end());
  const double limit_mb = (8.0 * np * np + 100e6) / (1024.0 * 1024.0);
  std::printf(
      "\nzol / bare inversion: best %.3f, median %.3f, fastest zol / fastest bare %.3f "
      "(%.3f s / %.3f s; target at most 1.10)\n",
      ratios.front(), ratios[ratios.size() / 2], best_zol / best_bare, best_zol, best_bare);
  // The load slows the inversion in one run more than in the other; what zol spends beside its
  // own inversion, added to the bare one, gives the ratio without that noise.
  std::printf("(bare + zol beside its own inversion) / bare: best %.3f, median %.3f\n",
              beside.front(), beside[beside.size() / 2]);
  std::printf("zol peak resident %.1f MB, 8*np^2 + 100 MB = %.1f MB: %s\n", rss_kb / 1024.0,
              limit_mb, rss_kb / 1024.0 <= limit_mb ? "within" : "ABOVE");

  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(examples))
    if (e.path().extension() == ".charges") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  double worst = 0;
  std::string worst_name;
  std::int32_t np_max = 0;
  for (const auto& f : files) {
    Run b;
    np_max = std::max(np_max, build_only(zol, f.string(), "", scratch.path(), b));
    const Run z = run_zol(zol, {"-m", f.string(), "-q", "cm5"}, scratch.path());
    if (z.seconds > worst) {
      worst = z.seconds;
      worst_name = f.filename().string();
    }
  }
  std::printf("%zu examples (np at most %d): slowest run %.3f s (%s), %s\n", files.size(), np_max,
              worst, worst_name.c_str(), load().c_str());
  return 0;
} catch (const std::exception& e) {
  std::fprintf(stderr, "zol_end_to_end_bench: %s\n", e.what());
  return 1;
}

// Solvent-excluding surface builds of about 200 atoms at NDIV 3 and 5: copies of the shipped
// molecules on a grid of the given spacing (12: copies apart; 9: neighbouring copies close
// enough to leave crevices between them).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/solute.h"
#include "support/errors.h"
#include "support/format.h"
#include "surface/solvent_excluded.h"
#include "surface/steps.h"

namespace {

using Z = surf::ZolConfig;

using bench::Atom;
using bench::radius;

// Measures the whole solvent-excluded build, from atoms to area and volume. The atom list is made
// once, outside the timed loop; each iteration then copies it into the shared store surf::csfe<Z>
// and calls build, whose steps work on that store and hand the sphere count ns and tessera count
// np from one to the next.
std::vector<Atom> solute(double spacing, std::size_t atoms) {
  return bench::solute(spacing, atoms, 4);
}

void build(std::int32_t natom, std::int32_t ndiv, std::int32_t& ns, std::int32_t& np, double& area,
           double& volume) {
  surf::tes<Z>(false);
  surf::divide<Z>(ndiv, false);
  surf::bulk(natom, ns, ndiv, 0.8, 1.4, false);
  surf::clean5(natom, ns, ndiv, false, Z::mc);
  surf::crea(natom, ns, 0.5, 0.8, 1.4, false, ndiv);
  surf::clean5(natom, ns, ndiv, false, Z::mc);
  surf::geocav<Z>(ns, np, ndiv, false, false);
  surf::assign1<Z>(np, natom, false, false);
  surf::volare<Z>(np, false, false, area, volume);
}

void ses_build(benchmark::State& state) {
  const auto ndiv = static_cast<std::int32_t>(state.range(0));
  const auto atoms = solute(static_cast<double>(state.range(1)), 200);
  const auto natom = static_cast<std::int32_t>(atoms.size());
  std::int32_t np = 0, ns = 0;
  double area = 0, volume = 0;
  for (auto _ : state) {
    auto& s = surf::csfe<Z>;
    // The surface arrays are filled from index 1 while atoms starts at 0, hence the i - 1.
    for (std::int32_t i = 1; i <= natom; ++i) {
      const auto& a = atoms[static_cast<std::size_t>(i - 1)];
      s.xe[i] = a.x;
      s.ye[i] = a.y;
      s.ze[i] = a.zc;
      s.re[i] = radius(a.z);
      s.iuse[i] = surf::kVisible;
      s.iz[i] = a.z;
    }
    // build takes ns by reference, so it has to start again from the atom count; otherwise one
    // iteration's result would feed the next.
    ns = natom;
    try {
      build(natom, ndiv, ns, np, area, volume);
    } catch (const support::Stop&) {
      // Pushes out buffered report text before the benchmark is marked as failed.
      support::TextOut::out().flush();
      state.SkipWithError("the build stopped");
      break;
    }
    benchmark::DoNotOptimize(area);
  }
  state.counters["atoms"] = natom;
  // Spheres beyond the input atoms, as left by the last iteration.
  state.counters["added"] = ns - natom;
  state.counters["tesserae"] = np;
  state.counters["area"] = area;
}

// Each pair is NDIV, then spacing: {5, 9} builds at NDIV 5 with copies 9 apart.
BENCHMARK(ses_build)->Args({3, 12})->Args({5, 12})->Args({3, 9})->Args({5, 9})->Unit(
    benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Van der Waals surface builds of about 200 atoms at NDIV 5, assembled from copies of the
// shipped molecules: spread apart on a grid, and packed so that the copies interpenetrate.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/solute.h"
#include "surface/steps.h"

namespace {

using bench::Atom;
using bench::radius;

// Measures the plain van der Waals build for two configurations and several packings through one
// template. Each registered function fixes a configuration and a spacing; vdw_build makes the
// atoms once, then in every iteration refills the configuration's shared store surf::csfe<C> and
// runs the surface steps on it. No spheres are added here, so the sphere count stays equal to the
// atom count.
std::vector<Atom> solute(double spacing, std::size_t atoms) {
  return bench::solute(spacing, atoms, 6);
}

template <class C>
void vdw_build(benchmark::State& state, double spacing, std::size_t size = 200) {
  using real = typename C::real;
  // Whole molecules are placed until size is reached, so the atom count can exceed it; the
  // counters report the real number.
  const auto atoms = solute(spacing, size);
  const auto ns = static_cast<std::int32_t>(atoms.size());
  std::int32_t np = 0;
  double area = 0, volume = 0;
  for (auto _ : state) {
    auto& s = surf::csfe<C>;
    for (std::int32_t i = 1; i <= ns; ++i) {
      const auto& a = atoms[static_cast<std::size_t>(i - 1)];
      // The coordinates are read as double and narrowed to whatever real type the configuration
      // stores.
      s.xe[i] = static_cast<real>(a.x);
      s.ye[i] = static_cast<real>(a.y);
      s.ze[i] = static_cast<real>(a.zc);
      s.re[i] = static_cast<real>(radius(a.z));
      s.iuse[i] = surf::kVisible;
    }
    surf::tes<C>(false);
    surf::divide<C>(5, false);
    surf::geocav<C>(ns, np, 5, false, false);
    // Configurations with prints_totals set skip this call at compile time, and their area and
    // volume stay 0 here.
    if constexpr (!C::prints_totals) surf::volare<C>(np, false, false, area, volume);
    benchmark::DoNotOptimize(area);
  }
  state.counters["atoms"] = ns;
  state.counters["tesserae"] = np;
  // The library multiplies np by the iterations and divides by the elapsed time: 10000 tesserae
  // over 100 iterations in 2 s give 500000 per second.
  state.counters["tesserae/s"] =
      benchmark::Counter(static_cast<double>(np), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ZolApart(benchmark::State& s) { vdw_build<surf::ZolConfig>(s, 12.0); }
void BM_ZolPacked(benchmark::State& s) { vdw_build<surf::ZolConfig>(s, 4.0); }
void BM_OrvuApart(benchmark::State& s) { vdw_build<surf::OrvuConfig>(s, 12.0); }
void BM_OrvuPacked(benchmark::State& s) { vdw_build<surf::OrvuConfig>(s, 4.0); }
// The largest solute zol takes, in orvu's configuration for room for its tesserae.
void BM_Orvu1000Packed(benchmark::State& s) { vdw_build<surf::OrvuConfig>(s, 5.0, 1000); }
BENCHMARK(BM_ZolApart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZolPacked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrvuApart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrvuPacked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Orvu1000Packed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

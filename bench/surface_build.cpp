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

#include "surface/steps.h"

namespace {

struct Atom {
  int z;
  double x, y, zc;
};

std::vector<Atom> read_atoms(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  std::vector<Atom> atoms;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!inside) {
      inside = line.find("Atomic coordinates") != std::string::npos;
      continue;
    }
    double v[4];
    int n = 0;
    const char* p = line.data();
    const char* end = line.data() + line.size();
    while (n < 4) {
      while (p < end && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
      if (p >= end) break;
      const auto r = std::from_chars(p, end, v[n]);
      if (r.ec != std::errc()) break;
      p = r.ptr;
      ++n;
    }
    if (n < 4) break;
    atoms.push_back({static_cast<int>(v[0]), v[1], v[2], v[3]});
  }
  return atoms;
}

double radius(int z) {
  switch (z) {
    case 1:
      return 1.2;
    case 6:
      return 1.7;
    case 7:
      return 1.55;
    case 8:
      return 1.52;
    case 9:
      return 1.47;
    case 16:
      return 1.8;
    case 17:
      return 1.75;
    case 35:
      return 1.85;
    default:
      return 2.0;
  }
}

// Copies of the shipped molecules, in name order, on a cubic grid of the given spacing, until
// at least the given number of atoms.
std::vector<Atom> solute(double spacing, std::size_t atoms) {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(EXAMPLES_DIR))
    if (e.path().extension() == ".charges") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::vector<Atom> all;
  for (int m = 0; all.size() < atoms; ++m) {
    const auto mol = read_atoms(files[static_cast<std::size_t>(m) % files.size()]);
    const double ox = spacing * (m % 6), oy = spacing * ((m / 6) % 6), oz = spacing * (m / 36);
    for (const auto& a : mol) all.push_back({a.z, a.x + ox, a.y + oy, a.zc + oz});
  }
  return all;
}

template <class C>
void vdw_build(benchmark::State& state, double spacing, std::size_t size = 200) {
  using real = typename C::real;
  const auto atoms = solute(spacing, size);
  const auto ns = static_cast<std::int32_t>(atoms.size());
  std::int32_t np = 0;
  double area = 0, volume = 0;
  for (auto _ : state) {
    auto& s = surf::csfe<C>;
    for (std::int32_t i = 1; i <= ns; ++i) {
      const auto& a = atoms[static_cast<std::size_t>(i - 1)];
      s.xe[i] = static_cast<real>(a.x);
      s.ye[i] = static_cast<real>(a.y);
      s.ze[i] = static_cast<real>(a.zc);
      s.re[i] = static_cast<real>(radius(a.z));
      s.iuse[i] = surf::kVisible;
    }
    surf::tes<C>(false);
    surf::divide<C>(5, false);
    surf::geocav<C>(ns, np, 5, false, false);
    if constexpr (!C::prints_totals) surf::volare<C>(np, false, false, area, volume);
    benchmark::DoNotOptimize(area);
  }
  state.counters["atoms"] = ns;
  state.counters["tesserae"] = np;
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

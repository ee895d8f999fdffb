// zol's surface-file reader on any bytes. A file it accepts is written again and read back:
// the second reading must give the same tables, bit for bit.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "support/errors.h"
#include "zol/globals.h"
#include "zol/surface_file.h"

namespace {

struct State {
  std::int32_t natom = -1, np = -1;
  double area = -1, volume = -1;
};

bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The tables a reading fills, for natom atoms and np tesserae.
std::vector<double> snapshot(const State& s) {
  std::vector<double> v{s.area, s.volume};
  for (std::int32_t i = 1; i <= s.natom; ++i) {
    v.push_back(zol::csfe.xe[i]);
    v.push_back(zol::csfe.ye[i]);
    v.push_back(zol::csfe.ze[i]);
  }
  for (std::int32_t z = 1; z <= 86; ++z) v.push_back(zol::radii[z]);
  for (std::int32_t k = 1; k <= s.np; ++k) {
    v.push_back(zol::pun.xp[k]);
    v.push_back(zol::pun.yp[k]);
    v.push_back(zol::pun.zp[k]);
    v.push_back(zol::pun.ap[k]);
    v.push_back(zol::pun.iso[k]);
  }
  const std::size_t nn = static_cast<std::size_t>(s.np) * static_cast<std::size_t>(s.np);
  v.insert(v.end(), zol::tempx.a.begin(), zol::tempx.a.begin() + static_cast<std::ptrdiff_t>(nn));
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Bytes in(data, size);
  // The charges file's atom count, which bounds the restored one.
  const std::int32_t max_natom = in.value<std::uint16_t>() % 1001;
  const std::string& path = fuzz::scratch_path("surface");
  fuzz::write_file(path, in.data(), in.size());

  State s;
  try {
    zol::read_surface(path, max_natom, s.natom, s.np, s.area, s.volume);
  } catch (const support::RunError&) {
    // A refused file leaves the counts as they were.
    if (s.natom != -1 || s.np != -1) std::abort();
    return 0;
  }
  if (s.natom < 0 || s.natom > max_natom || s.np < 0 || s.np > 12000) std::abort();
  for (std::int32_t k = 1; k <= s.np; ++k)
    if (zol::pun.iso[k] > 1000 || !std::isfinite(zol::pun.xp[k]) ||
        !std::isfinite(zol::pun.yp[k]) || !std::isfinite(zol::pun.zp[k]) ||
        !std::isfinite(zol::pun.ap[k]))
      std::abort();
  for (std::int32_t i = 1; i <= s.natom; ++i)
    if (!std::isfinite(zol::csfe.xe[i]) || !std::isfinite(zol::csfe.ye[i]) ||
        !std::isfinite(zol::csfe.ze[i]))
      std::abort();

  const std::vector<double> first = snapshot(s);
  const std::string& again = fuzz::scratch_path("surface-again");
  zol::write_surface(again, s.natom, s.np, s.area, s.volume);
  // Every record of an accepted file has exactly the length its counts give, so the file
  // written again is the accepted one, byte for byte, up to the end of its last record.
  {
    std::ifstream f(again, std::ios::binary);
    const std::vector<char> written((std::istreambuf_iterator<char>(f)), {});
    const auto size = static_cast<std::size_t>(zol::surface_file_size(s.natom, s.np));
    if (written.size() != size || in.size() < size ||
        std::memcmp(written.data(), in.data(), size) != 0)
      std::abort();
  }
  State t;
  zol::read_surface(again, max_natom, t.natom, t.np, t.area, t.volume);
  if (t.natom != s.natom || t.np != s.np) std::abort();
  const std::vector<double> second = snapshot(t);
  if (first.size() != second.size()) std::abort();
  for (std::size_t k = 0; k < first.size(); ++k)
    if (!same(first[k], second[k])) std::abort();
  return 0;
}

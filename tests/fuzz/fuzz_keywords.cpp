// zol's keyword file into the keyword string, then every lookup with every key the programs
// use. A run-time error in one lookup would end the run; here the other lookups still run.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "support/errors.h"
#include "support/format.h"
#include "zol/globals.h"
#include "zol/keywords.h"

namespace {

constexpr std::string_view kFlags[] = {"NEW_SURF",  "DMAT", "W_SURF", "QS_XYZ",
                                       "SES",       "SAS",  "VDW",    "REDUCE",
                                       "PRT_GEPOL", "PVEC", "PSPH",   "QS_PRINT"};
constexpr std::string_view kReals[] = {"EPS",  "N",    "POSLV", "APRM",     "P_SCALE",
                                       "SMIN", "QMIN", "RD",    "RA",       "RSLV",
                                       "RMIN", "OFAC", "DVEC",  "VDW_SCALE"};

template <class F>
void guarded(F f) {
  try {
    f();
  } catch (const support::RunError&) {
  }
}

// A key that does not occur in the string takes the same path through every lookup: looking
// up one such key is enough, and keeps the target fast.
bool present(std::string_view key) { return zol::keywrd.find(key) != std::string::npos; }

void lookups() {
  for (std::string_view k : kFlags)
    if (k == kFlags[0] || present(k)) zol::findk(k);
  guarded([] {
    std::int32_t v = 0;
    zol::findi("NDIV", v);
  });
  for (std::string_view k : kReals) {
    if (k != kReals[0] && !present(k)) continue;
    guarded([k] {
      double v = 0;
      zol::findr(k, v);
    });
  }
  // The element radius keys, built as the radius set-up builds them.
  for (std::int32_t z : {1, 6, 9, 10, 17, 53, 86}) {
    const std::string key = support::write_field(3, "(a1,I0)", {"R", z});
    const std::string_view k = std::string_view(key).substr(0, z < 10 ? 2 : 3);
    if (!present(k)) continue;
    guarded([&] {
      double v = 0;
      zol::findr(k, v);
    });
  }
  guarded([] {
    std::array<double, 4> c1{-1, -1, -1, -1};
    std::int32_t count = -1;
    if (zol::findmr("C1", count, c1) && count < 1) std::abort();
    if (count < 0) std::abort();
  });
  std::string surface(60, ' '), radii(10, ' ');
  zol::findc("SURFACE", surface);
  zol::findc("RADII", radii);
  if (surface.size() != 60 || radii.size() != 10) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = fuzz::scratch_path("keywords");
  fuzz::write_file(path, data, size);
  zol::keywrd.assign(800, ' ');
  try {
    zol::read_keywords(path);
  } catch (const support::Stop&) {
    return 0;
  } catch (const support::RunError&) {
    return 0;
  }
  if (zol::keywrd.size() != 800) std::abort();
  const std::string before = zol::keywrd;
  lookups();
  if (zol::keywrd != before) std::abort();
  return 0;
}

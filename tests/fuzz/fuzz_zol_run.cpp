// A whole zol run on any charges file: reading and checks, each kind of surface, the matrix
// and its inverse, the screening charges and the correction.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "support/errors.h"
#include "zol/globals.h"
#include "zol/interfaces.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte: the surface kind and its subdivision, and the charge model.
  static const char* const kKeywords[] = {"NDIV=2\n", "VDW\n", "SAS NDIV=2\n", "VDW NDIV=1\n"};
  static const char* const kModels[] = {"cm5", "xcm5", "icm5", "esp"};
  const std::string& path = fuzz::scratch_path("zol-run");
  const std::string& kw = fuzz::scratch_path("zol-run.kw");
  fuzz::write_file(path, data + 1, size - 1);
  const std::string keys = kKeywords[data[0] % 4];
  fuzz::write_file(kw, reinterpret_cast<const std::uint8_t*>(keys.data()), keys.size());

  zol::reset_globals();
  std::string a0 = "zol", a1 = "-m", a2 = path, a3 = "-q", a4 = kModels[data[0] / 4 % 4], a5 = "-i",
              a6 = kw;
  char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data(), a5.data(), a6.data()};
  try {
    zol::zol_main(7, argv);
  } catch (const support::Stop&) {
  } catch (const support::RunError&) {
  }
  return 0;
}

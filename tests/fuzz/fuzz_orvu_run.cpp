// A whole orvu run on any charges file: reading, the van der Waals surface, the screening
// charges and the correction, for one solvent of each class.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "orvu/data.h"
#include "orvu/orvu.h"
#include "support/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const kSolvents[] = {"water", "methanol", "acetonitrile", "toluene"};
  const std::string& path = fuzz::scratch_path("orvu-run");
  fuzz::write_file(path, data + 1, size - 1);

  orvu::reset_globals();
  std::string a0 = "orvu", a1 = path, a2 = "-SOLVENT", a3 = kSolvents[data[0] % 4];
  std::string a4 = data[0] & 4 ? "atomic_units" : "-EPS", a5 = "36.6";
  char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data(), a5.data()};
  try {
    orvu::orvu_main(6, argv);
  } catch (const support::Stop&) {
  } catch (const support::RunError&) {
  }
  return 0;
}

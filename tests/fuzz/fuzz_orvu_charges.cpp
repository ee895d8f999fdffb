// orvu's charges-file reader, with its two passes over the file and its solute report.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "orvu/data.h"
#include "orvu/orvu.h"
#include "support/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The static initialiser runs init_elements on the first input only; the comma expression
  // supplies the bool.
  static const bool once = (orvu::init_elements(), true);
  (void)once;
  const std::string& path = fuzz::scratch_path("charges");
  fuzz::write_file(path, data, size);

  orvu::clean_memory();
  orvu::chargegeoms.natom = 0;
  try {
    orvu::readcargef(path);
  } catch (const support::Stop&) {
    // Stop and RunError count as an orderly refusal; another exception would escape and end the
    // run as a crash.
    return 0;
  } catch (const support::RunError&) {
    return 0;
  }
  const orvu::Chargegeoms& g = orvu::chargegeoms;
  const auto n = static_cast<std::size_t>(g.natom);
  // A negative natom wraps to a huge n in the cast, so its sign is tested directly.
  if (g.natom < 0 || g.cha.size() != n || g.x.size() != n || g.atomicnumber.size() != n)
    std::abort();
  for (std::int32_t z : g.atomicnumber)
    if (z < 1 || z > orvu::kElements) std::abort();
  return 0;
}

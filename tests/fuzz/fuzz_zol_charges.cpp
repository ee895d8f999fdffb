// zol's charges-file reader and solute checks, for each charge model class (neutral only, or
// singly charged ions too).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "support/errors.h"
#include "support/text.h"
#include "zol/globals.h"
#include "zol/interfaces.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  constexpr std::string_view kModels[] = {"XCM5", "CM5", "ICM5", "ESP"};
  zol::reset_globals();
  zol::solvent.qtype = support::pad(kModels[data[0] % 4], 20);
  const std::string& path = fuzz::scratch_path("charges");
  fuzz::write_file(path, data + 1, size - 1);

  std::int32_t natom = -1;
  try {
    zol::read_charges(path, natom);
  } catch (const support::Stop&) {
    return 0;
  } catch (const support::RunError&) {
    return 0;
  }
  // A solute that passes every check fits the atom table.
  if (natom < 0 || natom > 1000) std::abort();
  return 0;
}

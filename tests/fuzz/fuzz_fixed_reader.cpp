// The "(10F8.4)" fixed-field reader: any number of values from any file, then line reads of
// what is left.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "support/errors.h"
#include "support/reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Bytes in(data, size);
  const int n = in.byte() % 64;
  const std::size_t width = in.byte() % 120 + 1;
  const std::string& path = fuzz::scratch_path("fixed");
  fuzz::write_file(path, in.data(), in.size());

  // One value past the end stays untouched: the reader fills exactly n.
  std::vector<float> values(static_cast<std::size_t>(n) + 1, -7.0f);
  try {
    support::TextIn file(path);
    support::read_10f84(file, values.data(), n);
    std::string field;
    while (support::read_line(file, width, field))
      if (field.size() != width) std::abort();
    support::read_line(file, width);  // at the end of the file: a run-time error
    std::abort();
  } catch (const support::RunError&) {
  }
  if (values[static_cast<std::size_t>(n)] != -7.0f) std::abort();
  return 0;
}

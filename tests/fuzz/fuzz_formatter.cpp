// The record formatter: random items of every kind through each format string the programs
// use, and the free-form record of the same items.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "support/errors.h"
#include "support/format.h"

namespace {

constexpr std::string_view kFormats[] = {
#include "formats.inc"
    // Forms the notation allows that the sources may not hold at the moment.
    // clang-format off
    "(/1x,'KEYWORDS: ',10(/1x,a) )",
    "(8D12.4)",
    "(10F8.4)",
    "(A,I7//)",
    "(2F10.5,2I10)",
    "(4F10.5,I8,1X,A,I7,1X,A,I3,1X,A,F10.5)",
    // clang-format on
};
constexpr std::size_t kCount = sizeof kFormats / sizeof kFormats[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Bytes in(data, size);
  const std::string_view format = kFormats[in.value<std::uint16_t>() % kCount];
  const std::size_t n = in.byte() % 24;
  std::vector<std::string> texts;
  texts.reserve(n);
  std::vector<support::Item> items;
  for (std::size_t k = 0; k < n && in.size() > 0; ++k) {
    const std::uint8_t kind = in.byte();
    switch (kind % 4) {
      case 0: {
        // Texts never carry line ends in the programs.
        std::string& t = texts.emplace_back(in.text(kind / 4u % 48));
        for (char& c : t)
          if (c == '\n') c = ' ';
        items.emplace_back(std::string_view(t));
        break;
      }
      case 1:
        items.emplace_back(in.value<std::int32_t>());
        break;
      case 2:
        items.emplace_back(in.value<double>());
        break;
      default:
        items.emplace_back(in.value<float>());
        break;
    }
  }

  try {
    for (const std::string& r : support::format_records(format, items))
      if (r.find('\n') != std::string::npos) std::abort();
  } catch (const support::RunError&) {
    // An item of the wrong kind for its descriptor.
  }
  const std::string free = support::free_record(items);
  if (free.empty() || free[0] != ' ' || free.find('\n') != std::string::npos) std::abort();
  return 0;
}

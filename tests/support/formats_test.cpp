// Every format string of the programs' sources parses: a fault in one would otherwise show only
// on the run that reaches it.
#include <gtest/gtest.h>

#include <string_view>

#include "support/errors.h"
#include "support/format.h"

namespace {

constexpr std::string_view kFormats[] = {
#include "formats.inc"
};

TEST(Formats, EveryFormatOfTheProgramsParses) {
  for (const std::string_view f : kFormats) {
    SCOPED_TRACE(f);
    // With no items a write stops at the first data descriptor, but the whole format is parsed.
    EXPECT_NO_THROW(support::format_records(f, {}));
  }
  EXPECT_THROW(support::format_records("(1x,A", {}), support::RunError);
}

}  // namespace

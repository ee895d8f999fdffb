// How run_main ends a run that throws: every exception becomes an exit status and at most one
// line on standard error, never an abort.
#include "support/errors.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <regex>
#include <stdexcept>
#include <string>
#include <system_error>

#include "support/format.h"

namespace {

struct Case {
  const char* name;
  std::function<void()> body;
  int status;
  // Used as a regular expression between ^ and $, so an empty pattern demands that nothing at all
  // was written.
  const char* stderr_line;  // the whole of standard error, as a pattern
};

TEST(RunMainDeathTest, EveryExceptionEndsWithAStatusAndOneLine) {
  // Stop counts as a normal end, with status 0 and no message; the errors give status 2 and a line
  // that starts with the program name.
  const Case cases[] = {
      {"normal end", [] {}, 0, ""},
      {"stop", [] { throw support::Stop{}; }, 0, ""},
      {"run error", [] { throw support::RunError("in.chg", "end of file"); }, 2,
       "prog: run-time error: in.chg: end of file\n"},
      {"out of memory", [] { throw std::bad_alloc(); }, 2, "prog: run-time error: out of memory\n"},
      {"thread refused",
       [] {
         // The error code std::thread reports when the system refuses to start a thread.
         throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
       },
       2, "prog: run-time error: Resource temporarily unavailable\n"},
      {"length", [] { throw std::length_error("vector::reserve"); }, 2,
       "prog: run-time error: vector::reserve\n"},
      {"logic", [] { throw std::out_of_range("vector::_M_range_check"); }, 2,
       "prog: run-time error: vector::_M_range_check\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The statement runs in a child process, and std::exit hands it the status that run_main
    // returns.
    EXPECT_EXIT(std::exit(support::run_main("prog",
                                            [&] {
                                              // Output comes before the throw, so each case also
                                              // ends a run that has already printed. The text
                                              // belongs on standard output and would break the
                                              // pattern if it reached standard error.
                                              support::print("(1x,a)", {"before"});
                                              c.body();
                                            })),
                testing::ExitedWithCode(c.status),
                std::string("^") + (c.stderr_line[0] ? c.stderr_line : "") + "$");
  }
}

}  // namespace

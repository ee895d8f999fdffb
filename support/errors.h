// The two ways a run ends early: a Stop (its message is already on standard output, exit
// status 0) and a RunError (a report on standard error, exit status 2). Both are thrown where
// the fault is found and caught only by run_main.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace support {

// A fatal condition whose message lines the thrower has already written.
struct Stop {
  int status = 0;
};

// A run-time error: a malformed number, an end of input where more is required, a file that
// cannot be opened, read or written.
class RunError : public std::runtime_error {
 public:
  RunError(std::string where, std::string what)
      : std::runtime_error(joined(where, what)), where_(std::move(where)), what_(std::move(what)) {}
  const std::string& where() const { return where_; }
  const std::string& problem() const { return what_; }

 private:
  // Built with append: operator+ here trips a false -Wrestrict in GCC 12.
  static std::string joined(const std::string& where, const std::string& what) {
    std::string s;
    s.reserve(where.size() + 2 + what.size());
    s.append(where).append(": ").append(what);
    return s;
  }
  std::string where_;
  std::string what_;
};

// "<what>: <the system's text for error e>", or what alone for e = 0 (no reason known): the
// problem of every RunError of a file that could not be opened, created, read or written.
std::string with_reason(const char* what, int e);

// Throws the RunError "<path>: <what>: Is a directory" when path names a directory. Called
// before a file is opened, so that every build gives this reason (some C run-times report a
// directory as "Permission denied", or open it and fail only on the first read).
void refuse_directory(const std::string& path, const char* what);

// Flushes standard output and throws the RunError of a lost standard output when it takes no
// more: called before long work and before any output file, so that neither is done for a
// report nobody can read. Buffering stays full between the calls.
void check_output();

// Runs body, turns a Stop into its status and a RunError, or any other std::exception, into the
// report on standard error and status 2. Standard output is flushed first, so nothing already
// written is lost.
int run_main(const char* program, const std::function<void()>& body);

}  // namespace support

#include "support/errors.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>

namespace support {

namespace {

int report(const char* program, const RunError& e) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: run-time error: %s: %s\n", program, e.where().c_str(),
               e.problem().c_str());
  std::fflush(stderr);
  return 2;
}

// Output still buffered when the run ends must reach its destination, or the run failed.
int flushed(const char* program, int status) {
  try {
    check_output();
    return status;
  } catch (const RunError& e) {
    return report(program, e);
  }
}

}  // namespace

void check_output() {
  // ferror also catches a write that failed earlier, which a later flush with nothing left to
  // write would not report.
  if (std::fflush(stdout) != 0 || std::ferror(stdout))
    throw RunError("standard output", "write failed");
}

std::string with_reason(const char* what, int e) {
  return e ? std::string(what) + ": " + std::strerror(e) : std::string(what);
}

void refuse_directory(const std::string& path, const char* what) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw RunError(path, with_reason(what, EISDIR));
}

int run_main(const char* program, const std::function<void()>& body) {
#ifdef SIGXFSZ
  // A file-size limit is a failed write (EFBIG), reported as such, not a signal to die of.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  try {
    body();
    return flushed(program, 0);
  } catch (const Stop& stop) {
    return flushed(program, stop.status);
  } catch (const RunError& e) {
    return report(program, e);
  } catch (const std::bad_alloc&) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: run-time error: out of memory\n", program);
    return 2;
  } catch (const std::exception& e) {
    // Whatever else the library throws (a thread refused, a length beyond a container's) ends
    // the run like any run-time error, never with abort.
    std::fflush(stdout);
    std::fprintf(stderr, "%s: run-time error: %s\n", program, e.what());
    std::fflush(stderr);
    return 2;
  }
}

}  // namespace support

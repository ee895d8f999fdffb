#include "support/errors.h"

#include <cstdio>
#include <exception>
#include <new>

namespace support {

int run_main(const char* program, const std::function<void()>& body) {
  try {
    body();
    std::fflush(stdout);
    return 0;
  } catch (const Stop& stop) {
    std::fflush(stdout);
    return stop.status;
  } catch (const RunError& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: run-time error: %s: %s\n", program, e.where().c_str(),
                 e.problem().c_str());
    std::fflush(stderr);
    return 2;
  } catch (const std::bad_alloc&) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: run-time error: out of memory\n", program);
    return 2;
  }
}

}  // namespace support

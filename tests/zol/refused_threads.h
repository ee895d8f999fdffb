// Makes the system refuse new threads from here on, as a busy machine or a user's process limit
// would: RLIMIT_NPROC counts the user's processes, so root first becomes nobody. For a death-test
// child only; false when the limit cannot be set.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

namespace zol_test {

inline bool limit_threads(rlim_t limit) {
  if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return false;
  const rlimit rl{limit, limit};
  return setrlimit(RLIMIT_NPROC, &rl) == 0;
}

}  // namespace zol_test

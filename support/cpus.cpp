/*
 * Counts the CPUs open to this process from its affinity mask on Windows and Linux, and uses the
 * hardware thread count on other systems or when the mask cannot be read.
 */
#include "support/cpus.h"

#include <algorithm>
#include <cstdint>
#include <thread>

#if defined(_WIN32)
#include <windows.h>

#include <bit>
#elif defined(__linux__)
#include <sched.h>

#include <cerrno>
#endif

namespace support {

namespace {

// hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
unsigned machine_cpus() { return std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace

unsigned cpu_count() {
#if defined(_WIN32)
  DWORD_PTR process = 0, system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
    return static_cast<unsigned>(std::popcount(static_cast<std::uintptr_t>(process)));
  return machine_cpus();
#elif defined(__linux__)
  // The kernel refuses a mask smaller than its own CPU count: grow it until it fits.
  for (int n = 1024; n <= (1 << 22); n *= 2) {
    cpu_set_t* set = CPU_ALLOC(n);
    if (!set) break;
    const std::size_t size = CPU_ALLOC_SIZE(n);
    const bool ok = sched_getaffinity(0, size, set) == 0;
    const int count = ok ? CPU_COUNT_S(size, set) : 0;
    // Saved before CPU_FREE can change it: only EINVAL means that a larger mask may help.
    const int error = errno;
    CPU_FREE(set);
    if (ok) return count > 0 ? static_cast<unsigned>(count) : 1u;
    if (error != EINVAL) break;
  }
  return machine_cpus();
#else
  return machine_cpus();
#endif
}

}  // namespace support

// Counts every thread the test process starts, whoever starts it: the executable's own
// pthread_create stands in front of the C library's (or a sanitizer's) and passes each call on.
// Include from one source file of a test program only. Also the affinity of the process,
// saved and narrowed the way taskset narrows it.
#pragma once

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <vector>

namespace cpus_test {

inline std::atomic<int> thread_starts{0};

// The CPUs of the current mask, in order.
inline std::vector<int> allowed_cpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> cpus;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &set)) cpus.push_back(c);
  return cpus;
}

// Restricts this thread (and so every thread it starts) to the given CPUs.
inline bool pin(const std::vector<int>& cpus) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int c : cpus) CPU_SET(c, &set);
  return sched_setaffinity(0, sizeof set, &set) == 0;
}

// Narrows the mask for one scope and puts the whole one back after it.
class Pinned {
 public:
  explicit Pinned(const std::vector<int>& cpus) : saved_(allowed_cpus()) { ok_ = pin(cpus); }
  ~Pinned() { pin(saved_); }
  Pinned(const Pinned&) = delete;
  Pinned& operator=(const Pinned&) = delete;
  bool ok() const { return ok_; }

 private:
  std::vector<int> saved_;
  bool ok_ = false;
};

}  // namespace cpus_test

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*),
                              void* arg) noexcept {
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const Create next = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  cpus_test::thread_starts.fetch_add(1);
  return next(thread, attr, start, arg);
}

// Arrays are obtained to size at run time; a failure is reported by the caller through
// check_error instead of ending the process with an exception.
#pragma once

#include <cstddef>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace orvu {

// Test hook: when positive, the allocation that brings it to zero fails.
inline int alloc_fail_countdown = 0;

template <class T>
[[nodiscard]] bool allocate(std::vector<T>& v, std::size_t n) {
  if (alloc_fail_countdown > 0 && --alloc_fail_countdown == 0) return false;
  try {
    std::vector<T>(n).swap(v);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

// Starts a helper thread into pool; false when the system refuses one, so that the caller does
// the work itself instead of the process ending.
template <class F, class... A>
[[nodiscard]] bool start_thread(std::vector<std::thread>& pool, F&& f, A&&... args) {
  try {
    pool.emplace_back(std::forward<F>(f), std::forward<A>(args)...);
  } catch (const std::system_error&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

template <class T>
void release(std::vector<T>& v) {
  std::vector<T>().swap(v);
}

}  // namespace orvu

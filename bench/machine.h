// What a benchmark prints about the machine it ran on, and its clock.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace bench {

// Supplies the benchmarks with elapsed time from the monotonic steady clock, and with load and CPU
// texts that fall back to a placeholder when the system gives no answer.
inline double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

inline std::string load() {
  double l[3] = {0, 0, 0};
  if (getloadavg(l, 3) != 3) return "load ?";
  char buf[64];
  std::snprintf(buf, sizeof buf, "load %.2f %.2f %.2f", l[0], l[1], l[2]);
  return buf;
}

inline std::string cpu_model() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("model name", 0) == 0) {
      const auto colon = line.find(':');
      // Skips the colon and the blank after it, so "model name : X" yields "X".
      return colon == std::string::npos ? line : line.substr(colon + 2);
    }
  return "unknown";
}

}  // namespace bench

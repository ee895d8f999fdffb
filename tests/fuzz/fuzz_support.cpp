#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace fuzz {

namespace {

std::map<std::string, std::string>& paths() {
  static std::map<std::string, std::string> p;
  return p;
}

void remove_all() {
  for (const auto& [tag, path] : paths()) std::remove(path.c_str());
}

}  // namespace

const std::string& scratch_path(const char* tag) {
  auto& p = paths();
  auto it = p.find(tag);
  if (it != p.end()) return it->second;
  if (p.empty()) std::atexit(remove_all);
  // Memory-backed when the machine has it: the file is rewritten for every input.
  std::error_code ec;
  std::filesystem::path dir = "/dev/shm";
  if (!std::filesystem::is_directory(dir, ec)) dir = std::filesystem::temp_directory_path(ec);
  if (ec) dir = "/tmp";
  std::string path = (dir / ("solv-fuzz-" + std::to_string(getpid()) + "-" + tag)).string();
  return p.emplace(tag, path).first->second;
}

void write_file(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::perror(path.c_str());
    std::abort();
  }
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  if (std::fclose(f) != 0) std::abort();
}

}  // namespace fuzz

// The programs report on standard output: keep it out of the fuzzer's way. (Standard error
// carries the fuzzer's own reports; scripts/fuzz closes it for the target with -close_fd_mask.)
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

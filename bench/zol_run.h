// Shared by the zol benchmarks that time the built program: the machine and BLAS in use, runs
// of zol in a scratch folder with their wall time and peak memory, and a bare inversion for
// comparison.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/machine.h"
#include "zol/lapack.h"

extern "C" char* openblas_get_config(void);
extern "C" int openblas_get_num_threads(void);

namespace zolbench {

using bench::cpu_model;
using bench::load;
using bench::seconds_since;

// The arguments that are not options: a run of every benchmark may pass options meant for
// the others (--benchmark_filter=...).
inline std::vector<std::string> positional(int argc, char** argv) {
  std::vector<std::string> a;
  for (int k = 1; k < argc; ++k)
    if (argv[k][0] != '-') a.emplace_back(argv[k]);
  return a;
}

inline void print_machine() {
  const char* env = std::getenv("OPENBLAS_NUM_THREADS");
  std::printf("machine: %ld online processors (nproc), CPU %s\n", sysconf(_SC_NPROCESSORS_ONLN),
              cpu_model().c_str());
  std::printf("BLAS: %s\n", openblas_get_config());
  std::printf("BLAS threads: %d (OPENBLAS_NUM_THREADS %s), zol's own threads: %u\n",
              openblas_get_num_threads(), env ? env : "unset", std::thread::hardware_concurrency());
  std::printf("%s\n", load().c_str());
}

struct Run {
  double seconds = 0;
  long max_rss_kb = 0;
  int status = -1;
  std::string out;  // standard output
};

// Runs zol with args in dir, standard output kept, standard error to the same file; env holds
// NAME=value settings added to the child's environment.
inline Run run_zol(const std::string& zol, const std::vector<std::string>& args,
                   const std::filesystem::path& dir, const std::vector<std::string>& env = {}) {
  const auto out_path = dir / "zol.out";
  Run r;
  std::fflush(nullptr);  // else the child's freopen writes our buffered output once more
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(zol.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
    if (chdir(dir.c_str()) != 0 || !std::freopen(out_path.c_str(), "w", stdout) ||
        dup2(fileno(stdout), 2) < 0)
      _exit(127);
    execv(zol.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage use{};
  if (wait4(pid, &status, 0, &use) != pid) throw std::runtime_error("wait failed");
  r.seconds = seconds_since(t0);
  r.max_rss_kb = use.ru_maxrss;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(out_path);
  r.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (r.status == 127) throw std::runtime_error("cannot run " + zol);
  return r;
}

// The text of the first line of out that starts with key, without the key; empty if none.
inline std::string after(const std::string& out, const std::string& key) {
  const auto k = out.find(key);
  if (k == std::string::npos) return {};
  const auto e = out.find('\n', k);
  return out.substr(k + key.size(), e == std::string::npos ? e : e - k - key.size());
}

// The run's output without the lines that change from run to run (date and CPU time).
inline std::string stable(const std::string& out) {
  std::string s, line;
  for (std::size_t k = 0; k < out.size();) {
    auto e = out.find('\n', k);
    if (e == std::string::npos) e = out.size();
    line = out.substr(k, e - k);
    k = e + 1;
    if (line.find("CPU time") != std::string::npos || line.find(" at ") == 11) continue;
    s += line + '\n';
  }
  return s;
}

// The number of tesserae of zol's surface with the given keywords: a C1 sphere that holds
// every tessera stops the run right after the build, which also gives the build time.
inline std::int32_t build_only(const std::string& zol, const std::string& solute,
                               const std::string& keywords, const std::filesystem::path& dir,
                               Run& run) {
  std::ofstream(dir / "build.kw") << keywords << " C1=(0,0,0,1.0E6)\n";
  run = run_zol(zol, {"-m", solute, "-q", "cm5", "-i", "build.kw"}, dir);
  const std::string n = after(run.out, " Check of ");
  return n.empty() ? -1 : std::atoi(n.c_str());
}

// DGETRF and DGETRI (after its workspace query) of the matrix a of order n, in place; the
// seconds they take.
inline double invert(double* a, int n) {
  std::vector<int> ipiv(n);
  int info = 0, query = -1;
  double optimal = 0;
  const auto t0 = std::chrono::steady_clock::now();
  dgetrf_(&n, &n, a, &n, ipiv.data(), &info);
  dgetri_(&n, a, &n, ipiv.data(), &optimal, &query, &info);
  int lwork = std::max(n, static_cast<int>(optimal));
  std::vector<double> work(static_cast<std::size_t>(lwork));
  dgetri_(&n, a, &n, ipiv.data(), work.data(), &lwork, &info);
  const double t = seconds_since(t0);
  if (info != 0) throw std::runtime_error("bare inversion failed, info " + std::to_string(info));
  return t;
}

// A scratch folder, removed with everything in it at the end.
class Scratch {
 public:
  Scratch() {
    std::string t = (std::filesystem::temp_directory_path() / "zol_bench_XXXXXX").string();
    if (!mkdtemp(t.data())) throw std::runtime_error("cannot create a scratch folder");
    path_ = t;
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace zolbench

#include "zol/blas_memory.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#ifdef _WIN32
#include <windows.h>
#else
#include <malloc.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#if defined(_WIN32)
extern "C" int openblas_get_num_procs(void);
#elif defined(__GNUC__)
extern "C" int openblas_get_num_procs(void) __attribute__((weak));
// OpenBLAS's thread counts before it is initialised (see defer_blas_threads).
extern "C" int blas_num_threads __attribute__((weak));
extern "C" int blas_cpu_number __attribute__((weak));
#endif

namespace zol {

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// Beside the buffers, room for the inversion's work array and the rest of the run.
constexpr std::size_t kMargin = 4 * kMiB;

struct BlasState {
  bool deferred = false;  // OpenBLAS was made to start no thread of its own at load
  int cap = 0;            // the thread count the user's variables ask for, 0 for none
  int helpers = -1;       // helper threads started, -1 before the first choice
  bool caller = false;    // the caller's buffer exists
};
constinit BlasState state;

#if defined(__ELF__) && !defined(_WIN32)
// OpenBLAS starts its threads when it is loaded, before main, and each takes its buffer then;
// under an address-space limit a thread that gets no stack ends the process with SIGINT, and one
// that gets no buffer retries for ever. This runs before any library's initialisation: under a
// limit OpenBLAS is given the count of one before it reads its variables, so that it starts on
// the caller alone, and the threads the user asked for are started only where they fit, once
// the matrix is known. (The environment cannot carry the count: the C library sets it anew
// after this runs.)
int env_threads(const char* name) {
  const char* v = std::getenv(name);
  const int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : 0;
}

void defer_blas_threads(int, char**, char**) {
  if (&blas_num_threads == nullptr || &blas_cpu_number == nullptr) return;
  if (blas_num_threads != 0 || blas_cpu_number != 0) return;  // already set up
  rlimit rl{};
  if (getrlimit(RLIMIT_AS, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY) return;
  // The variables in the order OpenBLAS reads them.
  int cap = env_threads("OPENBLAS_NUM_THREADS");
  if (cap == 0) cap = env_threads("GOTO_NUM_THREADS");
  if (cap == 0) cap = env_threads("OMP_NUM_THREADS");
  blas_num_threads = 1;
  blas_cpu_number = 1;
  // Each thread that frees memory would get a malloc arena of its own, 64 MiB of address space
  // that stays; the run's threads hardly allocate, so one arena serves them all.
  mallopt(M_ARENA_MAX, 1);
  state.cap = cap;
  state.deferred = true;
}

__attribute__((section(".preinit_array"),
               used)) void (*const defer_entry)(int, char**, char**) = defer_blas_threads;
#endif

}  // namespace

int blas_threads_that_fit(int wanted, const BlasHeld& held, const BlasFootprint& f,
                          std::size_t margin, const Reserve& reserve) {
  std::vector<std::size_t> blocks;
  for (int t = std::max(wanted, 1); t >= 1; --t) {
    blocks.clear();
    if (!held.caller) blocks.push_back(f.buffer);
    for (int h = held.helpers; h < t - 1; ++h) {
      blocks.push_back(f.buffer);
      if (f.stack > 0) blocks.push_back(f.stack);
    }
    if (blocks.empty()) return t;  // nothing more to take
    if (margin > 0) blocks.push_back(margin);
    if (reserve(blocks)) return t;
  }
  return 0;
}

bool address_space_free(const std::vector<std::size_t>& blocks) {
  std::vector<void*> got;
  try {
    got.reserve(blocks.size());
  } catch (const std::bad_alloc&) {
    return false;
  }
  bool ok = true;
  for (std::size_t size : blocks) {
#ifdef _WIN32
    void* p = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS);
    if (p == nullptr) {
#else
    void* p = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) {
#endif
      ok = false;
      break;
    }
    got.push_back(p);
  }
  for (std::size_t k = 0; k < got.size(); ++k) {
#ifdef _WIN32
    VirtualFree(got[k], 0, MEM_RELEASE);
#else
    munmap(got[k], blocks[k]);
#endif
  }
  return ok;
}

BlasFootprint blas_footprint() {
  BlasFootprint f;
  // OpenBLAS's buffer by target: 128 MiB on x86-64, 16 MiB on 32-bit x86, at most 256 MiB
  // elsewhere.
#if defined(__x86_64__) || defined(_M_X64)
  f.buffer = 128 * kMiB;
#elif defined(__i386__) || defined(_M_IX86)
  f.buffer = 16 * kMiB;
#else
  f.buffer = 256 * kMiB;
#endif
#ifdef _WIN32
  // Helper threads get the stack the program's header asks for.
  const auto* base = reinterpret_cast<const unsigned char*>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  f.stack = static_cast<std::size_t>(nt->OptionalHeader.SizeOfStackReserve);
#else
  // When the mapping of a buffer fails OpenBLAS takes it from malloc: a header and a page more.
  f.buffer += 64 * 1024;
  // Helper threads get the default stack and its guard.
  f.stack = 32 * kMiB;
  pthread_attr_t attr;
  if (pthread_getattr_default_np(&attr) == 0) {
    std::size_t stack = 0, guard = 0;
    if (pthread_attr_getstacksize(&attr, &stack) == 0 &&
        pthread_attr_getguardsize(&attr, &guard) == 0 && stack > 0)
      f.stack = stack + guard;
    pthread_attr_destroy(&attr);
  }
#endif
  return f;
}

int blas_thread_cap(int current) {
  if (!state.deferred) return current;
  int procs = current;
#ifdef _WIN32
  procs = openblas_get_num_procs();
#elif defined(__GNUC__)
  if (openblas_get_num_procs != nullptr) procs = openblas_get_num_procs();
#endif
  procs = std::max(procs, 1);
  return state.cap > 0 ? std::min(state.cap, procs) : procs;
}

int choose_blas_threads(int wanted, int current) {
  if (state.helpers < 0) state.helpers = state.deferred ? 0 : std::max(current - 1, 0);
  const int t = blas_threads_that_fit(wanted, {state.helpers, state.caller}, blas_footprint(),
                                      kMargin, address_space_free);
  if (t > 0) {
    state.helpers = std::max(state.helpers, t - 1);
    state.caller = true;
  }
  return t;
}

}  // namespace zol

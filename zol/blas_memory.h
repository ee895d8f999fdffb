// OpenBLAS takes a work buffer of fixed size for the caller at its first call and for each of its
// threads when the thread starts, and when one cannot be had it retries for ever: under an
// address-space limit a run would hang. So the thread count is chosen where those buffers still
// fit, before the first call.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace zol {

// Address space that one more OpenBLAS thread takes: its buffer and, for a helper thread, the
// stack the system gives it.
struct BlasFootprint {
  std::size_t buffer = 0;
  std::size_t stack = 0;
};

// What OpenBLAS already holds: helper threads started (each with its buffer) and whether the
// caller's buffer exists.
struct BlasHeld {
  int helpers = 0;
  bool caller = false;
};

// Tries to take blocks of these sizes all at once and gives them back; true when all were had.
using Reserve = std::function<bool(const std::vector<std::size_t>&)>;

// The largest count t in 1..wanted (the caller and t - 1 helpers) whose buffers and stacks, beyond
// those held, reserve can take together with margin bytes left over; 0 when not even t = 1 fits.
int blas_threads_that_fit(int wanted, const BlasHeld& held, const BlasFootprint& f,
                          std::size_t margin, const Reserve& reserve);

// Reserve on this system: address space only, nothing committed.
bool address_space_free(const std::vector<std::size_t>& blocks);

// The footprint of the OpenBLAS this program is built for, on this system.
BlasFootprint blas_footprint();

// The thread count for a factorisation that would have wanted `wanted` threads, as far as the
// buffers fit; the held state is updated for the count returned. 0: not even the caller's buffer
// fits, and no BLAS routine may run. `current` is OpenBLAS's count now.
int choose_blas_threads(int wanted, int current);

// The thread count OpenBLAS would run on by its own rule (the user's OPENBLAS_NUM_THREADS, or
// the processors), given its count now.
int blas_thread_cap(int current);

}  // namespace zol

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "fixture.h"
#include "gauss_plain.h"
#include "orvu/orvu.h"
#include "support/errors.h"

namespace {

using orvu_test::gauss_plain;
using orvu_test::limit_threads;

std::vector<float> random_matrix(int n, unsigned seed, bool dominant) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> d(-1.0f, 1.0f);
  std::vector<float> a(static_cast<std::size_t>(n) * n);
  for (float& v : a) v = d(gen);
  if (dominant)
    for (int i = 0; i < n; ++i) a[static_cast<std::size_t>(i) * n + i] += 4.0f;
  return a;
}

bool same_bits(const std::vector<float>& u, const std::vector<float>& v) {
  return u.size() == v.size() && std::memcmp(u.data(), v.data(), u.size() * sizeof(float)) == 0;
}

// Ends the process when a solve does not return in time: a hung solve cannot be abandoned.
class Watchdog {
 public:
  Watchdog(std::chrono::seconds limit, const char* what, unsigned threads)
      : thread_([this, limit, what, threads, fd = ::dup(2)] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!done_cv_.wait_for(lock, limit, [this] { return done_; })) {
            // Standard error may be captured by then: report on the stream the test began with.
            ::dprintf(fd, "gauss did not return within %lld s: %s, %u threads\n",
                      static_cast<long long>(limit.count()), what, threads);
            std::_Exit(3);
          }
          ::close(fd);
        }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    done_cv_.notify_one();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  std::thread thread_;
};

// The blocked, threaded solver against the plain loops, at sizes around the block edges and
// with pivoting on every column (a random matrix is not diagonally dominant).
TEST(Gauss, BitIdenticalToPlainLoops) {
  for (int n : {1, 2, 7, 63, 64, 65, 129, 300, 777}) {
    for (bool dominant : {false, true}) {
      const std::vector<float> a = random_matrix(n, 17u + n, dominant);
      std::vector<float> b(a.begin(), a.begin() + n);
      for (float& v : b) v = v * 3.0f - 0.5f;
      std::vector<float> want;
      ASSERT_TRUE(gauss_plain(a, b, want, n));
      for (unsigned threads : {1u, 2u, 3u, 0u}) {
        std::vector<float> work = a, x(n);
        const std::vector<float> b_in = b;
        orvu::gauss(work.data(), b.data(), x.data(), n, threads);
        EXPECT_TRUE(same_bits(want, x)) << "n=" << n << " threads=" << threads;
        EXPECT_TRUE(same_bits(b_in, b)) << "b changed, n=" << n;
      }
    }
  }
}

// Ties in the pivot column go to the first row; NaNs are passed over.
TEST(Gauss, PivotTiesAndNaNsLikePlainLoops) {
  const int n = 70;
  std::vector<float> a = random_matrix(n, 5, false);
  for (int r = 0; r < n; ++r) a[static_cast<std::size_t>(r) * n] = (r % 3 == 0) ? 2.0f : -2.0f;
  a[static_cast<std::size_t>(1) * n + 1] = NAN;  // a NaN in the second pivot column
  std::vector<float> b(n, 1.0f), want, x(n);
  ASSERT_TRUE(gauss_plain(a, b, want, n));
  std::vector<float> work = a;
  orvu::gauss(work.data(), b.data(), x.data(), n, 4);
  EXPECT_TRUE(same_bits(want, x));
}

TEST(Gauss, ZeroPivotStops) {
  const int n = 3;
  std::vector<float> a = {1, 2, 3, 2, 4, 6, 1, 1, 1}, b(3, 1.0f), x(3);
  ::testing::internal::CaptureStdout();
  EXPECT_THROW(orvu::gauss(a.data(), b.data(), x.data(), n, 1), support::Stop);
  support::TextOut::out().flush();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "  Matrix is singular in GAUSS\n");
}

// A singular system stops every thread at the same step, with one message on each stream,
// however late a helper leaves the barrier before it. A hang fails the case through the
// watchdog instead of stalling the run.
TEST(Gauss, SingularSystemStopsOnEveryThreadCount) {
  struct Case {
    const char* what;
    int n;
    int column;  // the pivot of this column is exactly zero
    bool copy;   // a copy of the column before (zero only after elimination), else all zero
  };
  const Case cases[] = {
      {"zero first column", 1000, 0, false},
      {"copied column reached after some blocks", 1000, 300, true},
      {"zero last column", 1000, 999, false},
      {"just below the threaded order", 511, 200, true},
      {"at the threaded order", 512, 200, true},
      {"just above the threaded order", 513, 512, false},
  };
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  std::vector<unsigned> thread_counts = {1, 2, 3, 4, cores / 2, cores, cores + 1, 2 * cores};
  std::sort(thread_counts.begin(), thread_counts.end());
  thread_counts.erase(std::unique(thread_counts.begin(), thread_counts.end()), thread_counts.end());
#ifdef __SANITIZE_THREAD__
  constexpr int kRepeats = 1;  // the race itself is reported, whether or not the run hangs
#else
  constexpr int kRepeats = 6;
#endif
  for (const Case& c : cases) {
    std::vector<float> a = random_matrix(c.n, 7u + c.n, false);
    for (int r = 0; r < c.n; ++r) {
      float* row = a.data() + static_cast<std::size_t>(r) * c.n;
      row[c.column] = c.copy ? row[c.column - 1] : 0.0f;
    }
    const std::vector<float> b(a.begin(), a.begin() + c.n);
    for (unsigned threads : thread_counts) {
      if (threads == 0) continue;
      for (int rep = 0; rep < kRepeats; ++rep) {
        std::vector<float> work = a, x(c.n);
        Watchdog dog(std::chrono::seconds(60), c.what, threads);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        bool stopped = false;
        try {
          orvu::gauss(work.data(), b.data(), x.data(), c.n, threads);
        } catch (const support::Stop& s) {
          stopped = s.status == 0;
        }
        support::TextOut::out().flush();
        support::TextOut::err().flush();
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(stopped) << c.what << ", " << threads << " threads";
        ASSERT_EQ(out, "  Matrix is singular in GAUSS\n") << c.what << ", " << threads;
        ASSERT_EQ(err, "  Matrix is singular in GAUSS\n") << c.what << ", " << threads;
      }
    }
  }
}

TEST(Gauss, EmptySystemWritesNothing) {
  float x = 42.0f;
  orvu::gauss(nullptr, nullptr, &x, 0, 1);
  EXPECT_EQ(x, 42.0f);
}

// Threads the system refuses, all or some: the solve goes on with those it has, to the same bits.
TEST(GaussDeathTest, RefusedThreadsLeaveTheSameSolution) {
  const int n = 600;
  const std::vector<float> a = random_matrix(n, 11, false);
  const std::vector<float> b(a.begin() + n, a.begin() + 2 * n);
  std::vector<float> want;
  ASSERT_TRUE(gauss_plain(a, b, want, n));
  for (rlim_t limit : {1, 2, 3}) {
    auto child = [&] {
      if (!limit_threads(limit)) std::_Exit(0);
      std::vector<float> work = a, x(n);
      orvu::gauss(work.data(), b.data(), x.data(), n, 4);
      std::_Exit(same_bits(want, x) ? 0 : 1);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "") << "limit " << limit;
  }
}

}  // namespace

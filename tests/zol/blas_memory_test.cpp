// The choice of the BLAS thread count by the address space its buffers need.
#include "zol/blas_memory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <numeric>
#include <vector>

namespace {

constexpr std::size_t kBuffer = 100, kStack = 10, kMargin = 5;

// A system with `room` bytes of address space to give.
zol::Reserve room(std::size_t bytes, std::vector<std::vector<std::size_t>>* asked = nullptr) {
  return [bytes, asked](const std::vector<std::size_t>& blocks) {
    if (asked) asked->push_back(blocks);
    return std::accumulate(blocks.begin(), blocks.end(), std::size_t{0}) <= bytes;
  };
}

TEST(BlasThreadsThatFit, FewerThreadsUntilTheirBuffersFit) {
  const zol::BlasFootprint f{kBuffer, kStack};
  struct Case {
    int wanted;
    zol::BlasHeld held;
    std::size_t room;
    int chosen;
  };
  const Case cases[] = {
      // Nothing held yet: the caller's buffer, then a buffer and a stack per helper.
      {4, {0, false}, 100000, 4},
      {4, {0, false}, kBuffer + 3 * (kBuffer + kStack) + kMargin, 4},
      {4, {0, false}, kBuffer + 3 * (kBuffer + kStack) + kMargin - 1, 3},
      {4, {0, false}, kBuffer + kMargin, 1},
      {4, {0, false}, kBuffer + kMargin - 1, 0},  // not even the caller's
      {0, {0, false}, 100000, 1},                 // at least the caller
      // What is held needs no room again.
      {4, {1, true}, 2 * (kBuffer + kStack) + kMargin, 4},
      {4, {1, true}, kBuffer + kStack + kMargin, 3},
      {4, {1, true}, 0, 2},
      {2, {5, true}, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "wanted " << c.wanted << " room " << c.room << " held "
                                    << c.held.helpers << (c.held.caller ? "+caller" : ""));
    EXPECT_EQ(zol::blas_threads_that_fit(c.wanted, c.held, f, kMargin, room(c.room)), c.chosen);
  }
}

// Each block asked for on its own, as OpenBLAS takes them: a system whose space is cut up may
// have room for the parts but not for their sum in one.
TEST(BlasThreadsThatFit, AsksForEveryPieceSeparately) {
  std::vector<std::vector<std::size_t>> asked;
  EXPECT_EQ(
      zol::blas_threads_that_fit(2, {0, false}, {kBuffer, kStack}, kMargin, room(100000, &asked)),
      2);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], (std::vector<std::size_t>{kBuffer, kBuffer, kStack, kMargin}));
}

TEST(AddressSpaceFree, TakesWhatThereIsAndGivesItBack) {
  if (sizeof(void*) < 8) GTEST_SKIP() << "sizes for a 64-bit address space";
  const std::size_t gib = std::size_t{1} << 30;
  // Far beyond any address space, even after a smaller part was had.
  EXPECT_FALSE(zol::address_space_free({gib, std::size_t{1} << 62}));
  // 256 TiB in all, more than the space holds: only what is given back lets them all be had.
  for (int k = 0; k < 4096; ++k) ASSERT_TRUE(zol::address_space_free({32 * gib, 32 * gib})) << k;
}

}  // namespace

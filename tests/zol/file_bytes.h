// Whole files as bytes, and little-endian integers in them, for the surface-file tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace zoltest {

using Bytes = std::vector<unsigned char>;

// Stream buffer iterators read raw bytes, whitespace included. A file that cannot be opened gives
// an empty vector.
inline Bytes slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void spit(const std::filesystem::path& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Shifts the unsigned form, so -2 is stored as fe ff ff ff. at() throws when the four bytes do not
// fit; b does not grow.
inline void set_i32(Bytes& b, std::size_t off, std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  for (int k = 0; k < 4; ++k) b.at(off + static_cast<std::size_t>(k)) = (u >> (8 * k)) & 0xff;
}

}  // namespace zoltest

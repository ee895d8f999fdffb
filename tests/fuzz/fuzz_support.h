// What every fuzz target shares: one scratch file per process for the readers that take a file
// name, and a quiet standard output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// A path of this process's own for the given tag; removed when the process ends.
const std::string& scratch_path(const char* tag);
// Replaces the file at path with the bytes.
void write_file(const std::string& path, const std::uint8_t* data, std::size_t size);

// Takes bytes from the front of the input; zero once it is used up.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : p_(data), n_(size) {}
  std::uint8_t byte() {
    if (n_ == 0) return 0;
    --n_;
    return *p_++;
  }
  template <class T>
  T value() {
    T v{};
    unsigned char* b = reinterpret_cast<unsigned char*>(&v);
    for (std::size_t k = 0; k < sizeof v; ++k) b[k] = byte();
    return v;
  }
  std::string text(std::size_t n) {
    std::string s;
    while (n-- > 0 && n_ > 0) s.push_back(static_cast<char>(byte()));
    return s;
  }
  const std::uint8_t* data() const { return p_; }
  std::size_t size() const { return n_; }

 private:
  const std::uint8_t* p_;
  std::size_t n_;
};

}  // namespace fuzz

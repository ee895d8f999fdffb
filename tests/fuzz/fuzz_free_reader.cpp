// The free-form reader from both sources, with every item kind in any order, and the line
// reader between free-form reads of a file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "support/errors.h"
#include "support/reader.h"

namespace {

struct Items {
  std::vector<std::int32_t> ints;
  std::vector<double> doubles;
  std::vector<float> floats;
  std::vector<std::string> texts;
  std::vector<support::Target> targets;
};

// The first bytes choose the items: their number, then one byte per item for its kind (and a
// text's length).
void choose(fuzz::Bytes& in, Items& it) {
  const std::size_t n = in.byte() % 12 + 1;
  it.ints.reserve(n);
  it.doubles.reserve(n);
  it.floats.reserve(n);
  it.texts.reserve(n);
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint8_t b = in.byte();
    switch (b % 4) {
      case 0:
        it.targets.emplace_back(it.ints.emplace_back(-7));
        break;
      case 1:
        it.targets.emplace_back(it.doubles.emplace_back(-7.0));
        break;
      case 2:
        it.targets.emplace_back(it.floats.emplace_back(-7.0f));
        break;
      default:
        it.targets.emplace_back(it.texts.emplace_back(std::size_t{b / 4u % 12 + 1}, '?'));
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Bytes in(data, size);
  const std::uint8_t mode = in.byte();
  Items it;
  choose(in, it);
  std::vector<std::size_t> lengths;
  for (const std::string& s : it.texts) lengths.push_back(s.size());

  try {
    if (mode % 2 == 0) {
      const std::string text(reinterpret_cast<const char*>(in.data()), in.size());
      support::read_free(text, it.targets, "fuzz");
    } else {
      const std::string& path = fuzz::scratch_path("free");
      fuzz::write_file(path, in.data(), in.size());
      support::TextIn file(path);
      // Reads until the file runs out, with a line read now and then in between.
      for (int r = 0; r < 64; ++r) {
        support::read_free(file, it.targets);
        if ((mode >> 1) & (1u << (r % 7))) {
          std::string field(5, ' ');
          if (!support::read_line(file, static_cast<std::size_t>(mode % 97 + 1), field)) break;
          if (field.size() != mode % 97 + 1u) std::abort();
        }
      }
    }
  } catch (const support::RunError&) {
  }
  // A text item keeps its field's length whatever it was given.
  for (std::size_t k = 0; k < it.texts.size(); ++k)
    if (it.texts[k].size() != lengths[k]) std::abort();
  return 0;
}

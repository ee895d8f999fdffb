// The input half of the text layer: a line reader for text files (LF, CR LF or a lone CR end a
// line), the free-form reader of numbers and symbols, and the "(10F8.4)" fixed-field reader.
// A malformed number or an end of input where more is required throws RunError.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace support {

// A text file opened for reading, line by line.
class TextIn {
 public:
  // Opens path; throws RunError when it cannot be opened.
  explicit TextIn(const std::string& path);
  ~TextIn();
  TextIn(const TextIn&) = delete;
  TextIn& operator=(const TextIn&) = delete;

  // The next line without its line end, at most keep characters of it: the rest of a longer
  // line is skipped without being stored, so a line costs no more memory than keep, whatever
  // its length. False at the end of the file (line left unchanged). A read error throws
  // RunError with the system's reason.
  bool next_line(std::string& line, std::size_t keep);
  // True when the last line read was longer than its keep.
  bool cut() const { return cut_; }
  const std::string& name() const { return name_; }
  long line_number() const { return line_; }  // lines read so far
  void rewind();                              // back to the first line

 private:
  [[noreturn]] void read_error(int e) const;

  std::FILE* f_ = nullptr;
  std::string name_;
  long line_ = 0;
  bool cut_ = false;
};

// The part of a line that a free-form read from a file looks at. Values further along a longer
// line are not reached: a read that needs them ends with a run-time error.
inline constexpr std::size_t kFreeLine = std::size_t{1} << 16;

// One item to fill by a free-form read.
class Target {
 public:
  enum class Kind { integer, real64, real32, text };
  Target(std::int32_t& i) : kind_(Kind::integer), p_(&i) {}
  Target(double& d) : kind_(Kind::real64), p_(&d) {}
  Target(float& f) : kind_(Kind::real32), p_(&f) {}
  // A text field: the string's current size is the field's length and stays so.
  Target(std::string& s) : kind_(Kind::text), p_(&s) {}

  Kind kind() const { return kind_; }
  std::int32_t& integer() const { return *static_cast<std::int32_t*>(p_); }
  double& real64() const { return *static_cast<double*>(p_); }
  float& real32() const { return *static_cast<float*>(p_); }
  std::string& text() const { return *static_cast<std::string*>(p_); }

 private:
  Kind kind_;
  void* p_;
};

// Free-form read from a text in memory (a single line); where names the source in a report.
void read_free(std::string_view text, std::initializer_list<Target> items,
               std::string_view where = "internal read");
// Free-form read from a file: goes on over as many lines as it needs; the rest of the last line
// used is skipped.
void read_free(TextIn& in, std::initializer_list<Target> items);
// The same for a number of items known only at run time.
void read_free(std::string_view text, std::span<const Target> items,
               std::string_view where = "internal read");
void read_free(TextIn& in, std::span<const Target> items);

// Fixed-field read with "(10F8.4)": n values, ten 8-column fields per line. A read of no
// values still takes one line.
void read_10f84(TextIn& in, float* values, int n);

// Line read with "(a)": the next line as a field of length n. Throws RunError at the end of
// the file or at a read error.
std::string read_line(TextIn& in, std::size_t n);
// The same, but reports the end of the file by returning false (field left unchanged); a read
// error still throws.
bool read_line(TextIn& in, std::size_t n, std::string& field);

// True when path can be opened for reading: for the callers that report a missing file
// themselves before a TextIn would end the run.
bool can_open(const std::string& path);

}  // namespace support

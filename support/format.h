// The record formatter: fixed-layout text records from a format string ("(1x,a,F8.3)") and an
// ordered list of items, written to standard output, a text file or a text field; and the
// free-form records of the second program's messages.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace support {

class NewFile;

// One item to write: a text of explicit length, a 32-bit integer, a 64-bit or a 32-bit real.
class Item {
 public:
  enum class Kind { text, integer, real64, real32 };
  Item(std::string_view s) : kind_(Kind::text), text_(s) {}
  Item(const char* s) : kind_(Kind::text), text_(s) {}
  Item(const std::string& s) : kind_(Kind::text), text_(s) {}
  // An item only views its text: a temporary string would be gone before a stored item is
  // written. Name the string first.
  Item(std::string&&) = delete;
  Item(std::int32_t i) : kind_(Kind::integer), i_(i) {}
  Item(double d) : kind_(Kind::real64), d_(d) {}
  Item(float f) : kind_(Kind::real32), f_(f) {}

  Kind kind() const { return kind_; }
  std::string_view text() const { return text_; }
  std::int32_t integer() const { return i_; }
  double real64() const { return d_; }
  float real32() const { return f_; }

 private:
  Kind kind_;
  std::string_view text_{};
  std::int32_t i_ = 0;
  double d_ = 0;
  float f_ = 0;
};

// A text destination: standard output, standard error or a file this program writes. Records
// end with '\n'; the platform's text mode turns that into its own line end (CR LF on Windows).
// A failed write throws RunError naming the destination. A file replaces its name whole, once
// close() has succeeded (support/replace.h): until then it is written under a temporary name,
// which goes when the writing fails or is left unfinished, and the previous file stays.
class TextOut {
 public:
  static TextOut& out();  // standard output
  static TextOut& err();  // standard error
  // Starts a text file that will replace path; throws RunError when it cannot be created.
  explicit TextOut(const std::string& path);
  ~TextOut();  // an unclosed file never reaches its name: its writing did not finish
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;

  void put(std::string_view record);  // one record and its line end
  // Records that already carry their '\n' line ends, written as they stand.
  void put_lines(std::string_view lines);
  void flush();  // throws RunError on failure
  void close();  // flushes, closes and puts the file in place; throws RunError on failure
  // Closes without a check and drops a file not yet in place. Nothing for the standard streams.
  void discard();
  const std::string& name() const { return name_; }

  // Two files that tell one result: both replace their names, or neither does.
  friend void close_pair(TextOut& first, TextOut& second);

 private:
  TextOut(std::FILE* f, std::string name);
  void before_write();
  [[noreturn]] void failed();
  std::FILE* f_ = nullptr;
  std::string name_;
  std::unique_ptr<NewFile> file_;  // a file of its own, not yet in place
};

void close_pair(TextOut& first, TextOut& second);

// The records that a formatted write of items with format produces, without line ends.
std::vector<std::string> format_records(std::string_view format, std::span<const Item> items);

// Formatted write to a destination.
void write(TextOut& out, std::string_view format, std::span<const Item> items);
void write(TextOut& out, std::string_view format, std::initializer_list<Item> items = {});
// Formatted write to standard output.
inline void print(std::string_view format, std::initializer_list<Item> items = {}) {
  write(TextOut::out(), format, items);
}
inline void print(std::string_view format, std::span<const Item> items) {
  write(TextOut::out(), format, items);
}
// Formatted write into a text field of length n: one record, blank-padded (cut to n).
std::string write_field(std::size_t n, std::string_view format, std::initializer_list<Item> items);

// A free-form record: one leading blank, then each item in its default layout.
std::string free_record(std::span<const Item> items);
void write_free(TextOut& out, std::initializer_list<Item> items);

}  // namespace support

#include "support/reader.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <string>

#include "support/errors.h"

namespace support {

// ---------------------------------------------------------------------------------------------
// Line reader

TextIn::TextIn(const std::string& path) : name_(path) {
  refuse_directory(path, "cannot open file");
  // Binary mode: the line ends are told apart here, the same in every build.
  f_ = std::fopen(path.c_str(), "rb");
  if (!f_) {
    int e = errno;
    throw RunError(path, with_reason("cannot open file", e));
  }
}

TextIn::~TextIn() {
  if (f_) std::fclose(f_);
}

void TextIn::read_error(int e) const {
  throw RunError(name_ + ", line " + std::to_string(line_ + 1), with_reason("read error", e));
}

bool TextIn::next_line(std::string& line, std::size_t keep) {
  errno = 0;
  int c = std::getc(f_);
  if (c == EOF) {
    if (std::ferror(f_)) read_error(errno);
    return false;
  }
  line.clear();
  while (c != EOF && c != '\n' && c != '\r' && line.size() < keep) {
    line.push_back(static_cast<char>(c));
    c = std::getc(f_);
  }
  cut_ = false;
  while (c != EOF && c != '\n' && c != '\r') {
    cut_ = true;
    c = std::getc(f_);
  }
  if (c == '\r') {
    int d = std::getc(f_);
    if (d != '\n' && d != EOF) std::ungetc(d, f_);
  }
  if (std::ferror(f_)) read_error(errno);
  ++line_;
  return true;
}

void TextIn::rewind() {
  // Also clears the stream's end-of-file and error marks, so reading can start again after the end
  // was reached.
  std::rewind(f_);
  line_ = 0;
}

[[noreturn]] static void end_of_file(const TextIn& in) {
  throw RunError(in.name(), "end of file after line " + std::to_string(in.line_number()));
}

// Built on the overload below, which turns a read error into false; here that too is thrown as an
// end of file.
std::string read_line(TextIn& in, std::size_t n) {
  std::string field;
  if (!read_line(in, n, field)) end_of_file(in);
  return field;
}

bool read_line(TextIn& in, std::size_t n, std::string& field) {
  std::string line;
  if (!in.next_line(line, n)) return false;
  line.resize(n, ' ');
  field = std::move(line);
  return true;
}

bool can_open(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Number conversion

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (lower(a[k]) != lower(b[k])) return false;
  return true;
}

// Accepts an optional sign and then digits only, to the end of t. v is written only on success.
bool to_int(std::string_view t, std::int32_t& v) {
  std::size_t p = 0;
  bool neg = false;
  if (p < t.size() && (t[p] == '+' || t[p] == '-')) neg = t[p++] == '-';
  if (p == t.size()) return false;
  std::int64_t x = 0;
  for (; p < t.size(); ++p) {
    if (!digit(t[p])) return false;
    x = x * 10 + (t[p] - '0');
    // Stops before x can overflow 64 bits. 2^31 itself must pass here because -2147483648 is
    // valid; the range test below rejects it when positive.
    if (x > std::int64_t{1} << 31) return false;
  }
  if (neg) x = -x;
  if (x < std::numeric_limits<std::int32_t>::min() || x > std::numeric_limits<std::int32_t>::max())
    return false;
  v = static_cast<std::int32_t>(x);
  return true;
}

// Parses sign, digits with at most one point, then an exponent. With implied >= 0 and no point
// the value is scaled by 10^-implied. sign_exponent admits an exponent of a sign and digits
// without its letter. Inf, Infinity and NaN in any case. The decimal is rebuilt in the form
// from_chars knows and converted once, so the result is correctly rounded to T.
template <class T>
bool to_real(std::string_view t, T& v, int implied, bool sign_exponent) {
  std::size_t p = 0;
  bool neg = false;
  if (p < t.size() && (t[p] == '+' || t[p] == '-')) neg = t[p++] == '-';
  std::string_view rest = t.substr(p);
  if (equal_nocase(rest, "inf") || equal_nocase(rest, "infinity")) {
    v = neg ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return true;
  }
  if (equal_nocase(rest, "nan")) {
    v = std::numeric_limits<T>::quiet_NaN();
    return true;
  }
  std::string buf;
  buf.reserve(t.size() + 16);
  if (neg) buf.push_back('-');
  // Gives the number a digit before its point, so ".5" becomes "0.5". A leading plus was dropped
  // above because from_chars does not accept one.
  buf.push_back('0');
  int digits = 0;
  bool point = false;
  for (; p < t.size(); ++p) {
    char c = t[p];
    if (digit(c)) {
      buf.push_back(c);
      ++digits;
    } else if (c == '.' && !point) {
      point = true;
      buf.push_back('.');
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  long e = 0;
  if (p < t.size()) {
    char c = lower(t[p]);
    // A letter d is taken as an exponent mark too; the rebuilt text always uses e, the one
    // from_chars knows.
    if (c == 'e' || c == 'd') {
      ++p;
    } else if (!(sign_exponent && (c == '+' || c == '-'))) {
      return false;
    }
    bool eneg = false;
    if (p < t.size() && (t[p] == '+' || t[p] == '-')) eneg = t[p++] == '-';
    if (p == t.size()) return false;
    for (; p < t.size(); ++p) {
      if (!digit(t[p])) return false;
      // Further digits are still checked but no longer added once e reaches 100000, so e stays
      // below 1000000 and cannot overflow.
      if (e < 100000) e = e * 10 + (t[p] - '0');
    }
    if (eneg) e = -e;
  }
  // Applies even when an exponent is given: with implied 4, "12345" becomes 012345e-4 = 1.2345,
  // and "12345e2" becomes 012345e-2 = 123.45.
  if (!point && implied > 0) e -= implied;
  buf.push_back('e');
  buf += std::to_string(e);
  T x{};
  const char* b = buf.data();
  const char* end = b + buf.size();
  auto res = std::from_chars(b, end, x);
  // from_chars reports too large and too small alike and leaves x unset, so the decimal position
  // of the leading nonzero digit has to tell them apart.
  if (res.ec == std::errc::result_out_of_range) {
    // Decide between underflow (to zero) and overflow from the size of the number.
    const char* q = b + (neg ? 2 : 1);
    long mag = e;
    long int_digits = 0;
    bool seen = false;
    long lead_zeros = 0;
    bool after_point = false;
    for (; *q != 'e'; ++q) {
      if (*q == '.') {
        after_point = true;
      } else if (!seen && *q == '0') {
        if (after_point) ++lead_zeros;
      } else {
        seen = true;
        if (!after_point) ++int_digits;
      }
    }
    // For "12e400" this gives 400 + 2 = 402, an overflow, which is refused. For "0.001e-400" it
    // gives -400 - 2 = -402, an underflow, which becomes a zero with the number's sign.
    mag += int_digits > 0 ? int_digits : -lead_zeros;
    if (mag > 0) return false;
    v = neg ? -T(0) : T(0);
    return true;
  }
  if (res.ec != std::errc() || res.ptr != end) return false;
  v = x;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Free-form reading

bool blank_char(char c) { return c == ' ' || c == '\t'; }
bool separator(char c) { return blank_char(c) || c == ',' || c == '/'; }

// Where a free-form read takes its values: one line in memory, or the lines of a file.
class Scanner {
 public:
  // Keeps views only: text and where must outlive the Scanner.
  Scanner(std::string_view text, std::string_view where) : line_(text), where_(where) {}
  // Starts with an empty line_, so the first call of next fetches a line.
  explicit Scanner(TextIn& in) : in_(&in) {}

  // empty stands for a value left out between commas, slash for the end of the list; in both cases
  // the targets concerned keep their contents.
  enum class Got { value, empty, slash };

  // The next value; throws at the end of the input.
  Got next(std::string& token) {
    for (;;) {
      while (p_ < line_.size() && blank_char(line_[p_])) ++p_;
      if (p_ >= line_.size()) {
        if (!in_) throw RunError(std::string(where_), "end of input");
        beyond_window();
        if (!in_->next_line(buf_, kFreeLine)) end_of_file(*in_);
        cut_ = in_->cut();
        line_ = buf_;
        p_ = 0;
        continue;
      }
      char c = line_[p_];
      if (c == ',') {
        ++p_;
        if (after_value_) {
          after_value_ = false;
          continue;
        }
        return Got::empty;
      }
      if (c == '/') return Got::slash;
      after_value_ = true;
      token.clear();
      quoted_ = false;
      if (c == '\'' || c == '"') {
        quoted(token);
      } else {
        while (p_ < line_.size() && !separator(line_[p_])) token.push_back(line_[p_++]);
        if (p_ >= line_.size()) beyond_window();
      }
      return Got::value;
    }
  }

  // After "r*": the value that follows directly, if any.
  bool repeated_value(std::string& token) {
    token.clear();
    quoted_ = false;
    if (p_ >= line_.size()) beyond_window();
    if (p_ >= line_.size() || separator(line_[p_])) return false;
    char c = line_[p_];
    if (c == '\'' || c == '"') {
      quoted(token);
    } else {
      while (p_ < line_.size() && !separator(line_[p_])) token.push_back(line_[p_++]);
      if (p_ >= line_.size()) beyond_window();
    }
    return true;
  }

  // Splits "r*..." after a token's digits: returns r, or 0 when the token is no repeat.
  std::size_t star(std::string& token) {
    if (quoted_) return 0;
    std::size_t k = 0;
    while (k < token.size() && digit(token[k])) ++k;
    if (k == 0 || k == token.size() || token[k] != '*') return 0;
    std::size_t r = 0;
    for (std::size_t j = 0; j < k; ++j) {
      r = r * 10 + static_cast<std::size_t>(token[j] - '0');
      if (r > 1000000000) return 0;
    }
    // The value after '*' may have been quoted: rescan from just after the '*'.
    p_ -= token.size() - k - 1;
    return r;
  }

  bool was_quoted() const { return quoted_; }

  std::string where() const {
    if (!in_) return std::string(where_);
    return in_->name() + ", line " + std::to_string(in_->line_number());
  }

 private:
  // The scan has reached the end of the part of a file's line that was kept: what follows on a
  // longer line was skipped, so the read cannot go on without guessing.
  void beyond_window() const {
    if (cut_)
      throw RunError(where(), "line longer than " + std::to_string(kFreeLine) +
                                  " characters: values beyond them are not read");
  }

  // A doubled delimiter inside stands for one; blanks and commas belong to the text.
  void quoted(std::string& token) {
    char q = line_[p_++];
    quoted_ = true;
    while (p_ < line_.size()) {
      char c = line_[p_++];
      if (c == q) {
        if (p_ < line_.size() && line_[p_] == q) {
          token.push_back(q);
          ++p_;
          continue;
        }
        return;
      }
      token.push_back(c);
    }
    beyond_window();
  }

  std::string_view line_;
  std::string_view where_;
  TextIn* in_ = nullptr;
  std::string buf_;
  std::size_t p_ = 0;
  bool after_value_ = false;
  bool quoted_ = false;
  bool cut_ = false;  // the line in buf_ is the start of a longer one
};

// k counts from zero; the message counts items from one.
[[noreturn]] void malformed(const Scanner& s, std::size_t k, const char* kind,
                            const std::string& token) {
  throw RunError(s.where(), "malformed " + std::string(kind) + " \"" + token + "\" for item " +
                                std::to_string(k + 1));
}

void store(const Scanner& s, const Target& t, std::size_t k, const std::string& token,
           bool quoted) {
  switch (t.kind()) {
    case Target::Kind::text: {
      std::string& f = t.text();
      std::size_t n = f.size();
      // The target's size on entry is the field length: the token is cut to it or padded with
      // blanks.
      f.assign(token, 0, token.size() < n ? token.size() : n);
      f.resize(n, ' ');
      return;
    }
    case Target::Kind::integer:
      // A quoted token is refused for a number even if it holds only digits.
      if (quoted || !to_int(token, t.integer())) malformed(s, k, "integer", token);
      return;
    case Target::Kind::real64:
      if (quoted || !to_real(token, t.real64(), 0, false)) malformed(s, k, "real", token);
      return;
    case Target::Kind::real32:
      if (quoted || !to_real(token, t.real32(), 0, false)) malformed(s, k, "real", token);
      return;
  }
}

// Ends when the targets run out, a slash is met or an error is thrown. Targets filled before an
// error keep their new values.
void read_items(Scanner& s, std::span<const Target> items) {
  std::string token;
  std::size_t repeat = 0;  // further items that take the repeated value
  bool repeat_has_value = false;
  bool repeat_quoted = false;
  std::size_t k = 0;
  for (const Target& t : items) {
    if (repeat > 0) {
      --repeat;
      // With a bare "3*" there is no value: three items are passed over unchanged but still
      // counted in k.
      if (repeat_has_value) store(s, t, k, token, repeat_quoted);
      ++k;
      continue;
    }
    Scanner::Got g = s.next(token);
    if (g == Scanner::Got::slash) return;
    if (g == Scanner::Got::value) {
      if (std::size_t r = s.star(token)) {
        repeat_has_value = s.repeated_value(token);
        // Taken after repeated_value, which sets the flag anew for the value behind the star.
        repeat_quoted = s.was_quoted();
        // The current item takes the first copy: "3*1.5" stores 1.5 here and leaves 2 for the
        // following items. Copies beyond the last target are dropped.
        repeat = r - 1;
        if (repeat_has_value) store(s, t, k, token, repeat_quoted);
      } else {
        store(s, t, k, token, s.was_quoted());
      }
    }
    ++k;
  }
}

}  // namespace

void read_free(std::string_view text, std::initializer_list<Target> items, std::string_view where) {
  read_free(text, std::span<const Target>(items.begin(), items.size()), where);
}

void read_free(TextIn& in, std::initializer_list<Target> items) {
  read_free(in, std::span<const Target>(items.begin(), items.size()));
}

void read_free(std::string_view text, std::span<const Target> items, std::string_view where) {
  Scanner s(text, where);
  read_items(s, items);
}

void read_free(TextIn& in, std::span<const Target> items) {
  Scanner s(in);
  read_items(s, items);
}

// ---------------------------------------------------------------------------------------------
// Fixed fields

void read_10f84(TextIn& in, float* values, int n) {
  std::string line;
  std::size_t p = 0;
  // Even a read of no values takes one line.
  int k = 0;
  do {
    if (k % 10 == 0) {
      if (!in.next_line(line, 80)) end_of_file(in);
      p = 0;
    }
    if (k >= n) break;
    char field[8];
    std::size_t m = 0;
    for (std::size_t c = 0; c < 8 && p < line.size(); ++c) {
      char ch = line[p++];
      if (ch == ',') break;
      if (ch != ' ') field[m++] = ch;
    }
    float v = 0;
    if (m > 0 && !to_real(std::string_view(field, m), v, 4, true))
      throw RunError(in.name() + ", line " + std::to_string(in.line_number()),
                     "malformed number \"" + std::string(field, m) + "\" in field " +
                         std::to_string(k % 10 + 1));
    values[k] = v;
    ++k;
  } while (k < n);
}

}  // namespace support

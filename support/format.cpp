/*
 * Lays out items by Fortran-style formats and sends the records to output streams. A format is
 * parsed once into a flat list of nodes and cached; run walks that list over the items and builds
 * the text in a shared scratch string. write passes the text to a TextOut, while format_records
 * and write_field return it as strings; free_record needs no format and uses set column widths.
 * The cache and the scratch string are static and have no lock, so calls must not overlap between
 * threads.
 */
#include "support/format.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "support/errors.h"
#include "support/replace.h"

namespace support {

namespace {

// One step of a parsed format. Repeated data descriptors are expanded into copies, so the
// walk needs a counter only for groups.
struct Node {
  enum class Op { text, skip, slash, a, i, f, d, open, close, end } op = Op::end;
  int w = 0;      // field width (a: -1 for the item's own length), skip count, group repeat
  int dec = 0;    // decimals / significant digits
  int match = 0;  // open: index of its close; close: index of its open
  std::string text;
};

Node node(Node::Op op, int w = 0, int match = 0, std::string text = {}) {
  Node n;
  n.op = op;
  n.w = w;
  n.match = match;
  n.text = std::move(text);
  return n;
}

struct Parsed {
  std::vector<Node> nodes;  // nodes[0..] after the outer '(', ending with Op::end
  std::size_t resume = 0;   // where the walk goes on when items remain at the end
};

[[noreturn]] void bad_format(std::string_view format, const char* what) {
  throw RunError("format " + std::string(format), what);
}

// Keeps only a view of the format, which must outlive the parser. The position is never reset, so
// one object serves for one parse.
class FormatParser {
 public:
  explicit FormatParser(std::string_view f) : f_(f) {}

  Parsed parse() {
    Parsed p;
    skip_blanks();
    if (!eat('(')) bad_format(f_, "no opening parenthesis");
    // Indices of the open nodes still waiting for their close. Both ends are linked when the ')'
    // is met, which lets run jump either way without searching.
    std::vector<std::size_t> opens;
    std::size_t last_outer_open = 0;
    bool have_outer_group = false;
    for (;;) {
      skip_blanks();
      if (pos_ >= f_.size()) bad_format(f_, "no closing parenthesis");
      char c = f_[pos_];
      // Commas are skipped wherever they stand, so I3I4 and I3,I4 give the same nodes.
      if (c == ',') {
        ++pos_;
        continue;
      }
      if (c == '/') {
        ++pos_;
        p.nodes.push_back(node(Node::Op::slash));
        continue;
      }
      if (c == '\'' || c == '"') {
        p.nodes.push_back(node(Node::Op::text, 0, 0, quoted(c)));
        continue;
      }
      if (c == ')') {
        ++pos_;
        // With no group open this ')' ends the format, and text after it is not looked at.
        if (opens.empty()) {
          p.nodes.push_back(node(Node::Op::end));
          break;
        }
        std::size_t o = opens.back();
        opens.pop_back();
        p.nodes[o].match = static_cast<int>(p.nodes.size());
        p.nodes.push_back(node(Node::Op::close, 0, static_cast<int>(o)));
        continue;
      }
      // -1 means that no count was written and stands for 1. A written 0 is kept apart: it drops a
      // descriptor or passes over a group.
      int r = -1;
      if (is_digit(c)) r = number();
      skip_blanks();
      if (pos_ >= f_.size()) bad_format(f_, "no closing parenthesis");
      c = lower(f_[pos_]);
      if (c == '(') {
        ++pos_;
        if (opens.empty()) {
          last_outer_open = p.nodes.size();
          have_outer_group = true;
        }
        opens.push_back(p.nodes.size());
        p.nodes.push_back(node(Node::Op::open, r < 0 ? 1 : r));
        continue;
      }
      if (c == 'x') {
        ++pos_;
        p.nodes.push_back(node(Node::Op::skip, r < 0 ? 1 : r));
        continue;
      }
      Node n = node(Node::Op::a);
      ++pos_;
      if (c == 'a') {
        n.op = Node::Op::a;
        n.w = width_or(-1);
      } else if (c == 'i') {
        n.op = Node::Op::i;
        // -2 marks a missing width, because I0 is valid and asks for just the digits.
        n.w = width_or(-2);
        if (n.w == -2) bad_format(f_, "I without a width");
      } else if (c == 'f' || c == 'd') {
        n.op = c == 'f' ? Node::Op::f : Node::Op::d;
        n.w = width_or(-2);
        skip_blanks();
        if (n.w < 1 || !eat('.')) bad_format(f_, "real descriptor without w.d");
        skip_blanks();
        if (pos_ >= f_.size() || !is_digit(f_[pos_])) bad_format(f_, "real descriptor without d");
        n.dec = number();
      } else {
        // A count before '/' or quoted text also ends here, since those two are recognised only
        // without one.
        bad_format(f_, "unknown descriptor");
      }
      for (int k = 0; k < (r < 0 ? 1 : r); ++k) p.nodes.push_back(n);
    }
    // When items outlast the format, the walk goes back to the last group at the outer level, or
    // to the start if there is none. For (A,2(I3),F5.1) resume is 1, the node that opens 2(I3).
    p.resume = have_outer_group ? last_outer_open : 0;
    return p;
  }

 private:
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }
  static char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
  void skip_blanks() {
    while (pos_ < f_.size() && (f_[pos_] == ' ' || f_[pos_] == '\t')) ++pos_;
  }
  bool eat(char c) {
    if (pos_ < f_.size() && f_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  int number() {
    int v = 0;
    while (pos_ < f_.size() && is_digit(f_[pos_])) {
      v = v * 10 + (f_[pos_] - '0');
      // Tested after each digit, so v never exceeds 1000009 and cannot overflow an int.
      if (v > 100000) bad_format(f_, "number too large");
      ++pos_;
    }
    return v;
  }
  int width_or(int none) {
    skip_blanks();
    if (pos_ < f_.size() && is_digit(f_[pos_])) return number();
    return none;
  }
  // A doubled delimiter inside quoted text stands for one.
  std::string quoted(char q) {
    std::string s;
    ++pos_;
    for (;;) {
      if (pos_ >= f_.size()) bad_format(f_, "unterminated quoted text");
      char c = f_[pos_++];
      if (c == q) {
        if (pos_ < f_.size() && f_[pos_] == q) {
          s += q;
          ++pos_;
          continue;
        }
        return s;
      }
      s += c;
    }
  }

  std::string_view f_;
  std::size_t pos_ = 0;
};

// is_transparent lets the cache look up a string_view without building a std::string for it.
struct Hash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The same literal formats are written many thousands of times: parse each once. The last
// format used is checked first, without hashing.
const Parsed& parsed(std::string_view format) {
  using Cache = std::unordered_map<std::string, std::unique_ptr<Parsed>, Hash, std::equal_to<>>;
  // Entries are never erased, and the elements of an unordered_map stay in place when it grows, so
  // last and the returned references remain valid. A malformed format throws while it is parsed,
  // before anything is stored.
  static Cache cache;
  static const Cache::value_type* last = nullptr;
  if (last && format == last->first) return *last->second;
  auto it = cache.find(format);
  if (it == cache.end())
    it = cache.emplace(std::string(format), std::make_unique<Parsed>(FormatParser(format).parse()))
             .first;
  last = &*it;
  return *last->second;
}

void stars(std::string& out, int w) { out.append(static_cast<std::size_t>(w), '*'); }

// Right-aligns s in w positions. Text that is too long becomes w stars and is not cut, since a cut
// number would read as another value: 123 in width 2 gives **.
void right(std::string& out, std::string_view s, int w) {
  if (static_cast<int>(s.size()) > w) {
    stars(out, w);
    return;
  }
  out.append(static_cast<std::size_t>(w) - s.size(), ' ');
  out.append(s);
}

// NaN and infinities in a field of w positions; false for a finite value.
template <class T>
bool special(std::string& out, T v, int w) {
  if (std::isnan(v)) {
    right(out, "NaN", w);
    return true;
  }
  if (!std::isinf(v)) return false;
  bool neg = std::signbit(v);
  int sign = neg ? 1 : 0;
  // Infinity takes 8 positions and its minus sign one more, so -Infinity needs width 9 and width 8
  // gives -Inf. If the short form does not fit either, right writes stars.
  if (w >= 8 + sign)
    right(out, neg ? "-Infinity" : "Infinity", w);
  else
    right(out, neg ? "-Inf" : "Inf", w);
  return true;
}

// Writes a number whose text holds an integer part "0" that may be dropped when the field
// has no room for it.
void right_optional_zero(std::string& out, std::string_view s, int w) {
  if (static_cast<int>(s.size()) <= w) {
    right(out, s, w);
    return;
  }
  // Skips the sign to find the zero: -0.25 in width 4 becomes -.25, where stars would otherwise
  // appear.
  std::size_t z = s[0] == '-' ? 1 : 0;
  if (s.size() > z + 1 && s[z] == '0' && s[z + 1] == '.') {
    char buf[512];
    std::size_t n = 0;
    for (std::size_t k = 0; k < s.size() && n < sizeof buf; ++k)
      if (k != z) buf[n++] = s[k];
    right(out, std::string_view(buf, n), w);
    return;
  }
  stars(out, w);
}

#ifdef __SIZEOF_INT128__
// The usual case of few decimals and a moderate magnitude, done exactly in integers: with
// v = m * 2^e, the digits are m * 10^d * 2^e rounded to the nearest integer, ties to even.
// Writes what to_chars writes and returns the length, or 0 when the value is out of its reach.
std::size_t fast_fixed(double v, int d, char* buf) {
  // m is below 2^53 and 10^9 below 2^30, so up to 9 decimals the product stays below 2^83 and fits
  // in 128 bits.
  if (d > 9) return 0;
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  int be = static_cast<int>((bits >> 52) & 0x7ff);
  // The mantissa is read as a whole number, so the exponent bias is 1023 + 52 = 1075. A zero
  // exponent field means zero or a subnormal, which has no implied top bit and a fixed exponent of
  // -1074.
  int e = be == 0 ? -1074 : be - 1075;
  if (be != 0) m |= std::uint64_t{1} << 52;
  static constexpr std::uint64_t pow10[] = {1,      10,      100,      1000,      10000,
                                            100000, 1000000, 10000000, 100000000, 1000000000};
  unsigned __int128 p = static_cast<unsigned __int128>(m) * pow10[d];
  std::uint64_t q;
  if (e >= 0) {
    // A shift of at most 10 keeps p below 2^93, so no bit is lost before the test for 64 bits.
    if (e > 10 || (p << e) >> 64 != 0) return 0;
    q = static_cast<std::uint64_t>(p << e);
  } else {
    int sh = -e;
    if (sh >= 128) {
      q = 0;  // p < 2^83: far below one half
    } else {
      unsigned __int128 whole = p >> sh;
      unsigned __int128 rest = p - (whole << sh);
      unsigned __int128 half = static_cast<unsigned __int128>(1) << (sh - 1);
      // For 2.5 with no decimals, whole is 2 and rest equals half; 2 is even, so it stays 2, while
      // 3.5 goes up to 4.
      if (rest > half || (rest == half && (whole & 1))) ++whole;
      if (whole >> 64 != 0) return 0;
      q = static_cast<std::uint64_t>(whole);
    }
  }
  char digits[24];
  auto r = std::to_chars(digits, digits + sizeof digits, q);
  std::size_t nd = static_cast<std::size_t>(r.ptr - digits);
  std::size_t n = 0;
  // The sign comes from the bit and not from a comparison, so -0.0 and small negatives that round
  // to zero keep their minus, as to_chars would write them.
  if (bits >> 63) buf[n++] = '-';
  std::size_t ud = static_cast<std::size_t>(d);
  // Too few digits to reach past the point, so zeros fill the gap: 0.05 with d = 2 gives q = 5,
  // one filling zero and the text 0.05.
  if (nd <= ud) {
    buf[n++] = '0';
    if (ud > 0) buf[n++] = '.';
    std::memset(buf + n, '0', ud - nd);
    n += ud - nd;
    std::memcpy(buf + n, digits, nd);
    return n + nd;
  }
  std::memcpy(buf + n, digits, nd - ud);
  n += nd - ud;
  if (ud > 0) {
    buf[n++] = '.';
    std::memcpy(buf + n, digits + nd - ud, ud);
    n += ud;
  }
  return n;
}
#else
// Without a 128-bit integer type, 0 sends every value to to_chars in fixed.
std::size_t fast_fixed(double, int, char*) { return 0; }
#endif

template <class T>
void fixed(std::string& out, T v, int w, int d) {
  if (special(out, v, w)) return;
  char buf[512];
  // The exact binary value, correctly rounded, ties to even (a float widens exactly).
  std::size_t n = fast_fixed(static_cast<double>(v), d, buf);
  if (n == 0) {
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, d);
    // The text did not fit in buf, so the field is filled with stars.
    if (r.ec != std::errc()) {
      stars(out, w);
      return;
    }
    n = static_cast<std::size_t>(r.ptr - buf);
  }
  // With no decimals the digits come without a point, but the field shows one: 12 is written as
  // 12.
  if (d == 0) buf[n++] = '.';
  right_optional_zero(out, std::string_view(buf, n), w);
}

// Writes 0.dddD+ee. to_chars puts one digit before the point, so the digits move one place right
// and the exponent grows by one: 1234 with d = 4 comes as 1.234e+03 and leaves as 0.1234D+04.
template <class T>
void exponent(std::string& out, T v, int w, int d) {
  if (special(out, v, w)) return;
  char buf[128];
  char digits[128];
  // to_chars needs at least one digit here even if d is 0 and none is printed. The upper limit
  // keeps the text within the 128 characters of buf and digits.
  int nd = d < 1 ? 1 : d;
  if (nd > 100) nd = 100;
  int e = 0;
  bool neg = std::signbit(v);
  // Zero is handled apart because the added one would give it the exponent +01 and not +00.
  if (v == 0) {
    std::memset(digits, '0', static_cast<std::size_t>(nd));
  } else {
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, nd - 1);
    const char* p = buf + (neg ? 1 : 0);
    int k = 0;
    for (; p < r.ptr && *p != 'e'; ++p)
      if (*p != '.') digits[k++] = *p;
    ++p;  // 'e'
    int x = 0;
    // from_chars accepts a minus but not a plus, so the plus is stepped over.
    std::from_chars(*p == '+' ? p + 1 : p, r.ptr, x);
    e = x + 1;
  }
  std::size_t n = 0;
  if (neg) buf[n++] = '-';
  buf[n++] = '0';
  buf[n++] = '.';
  if (d >= 1) {
    std::memcpy(buf + n, digits, static_cast<std::size_t>(nd));
    n += static_cast<std::size_t>(nd);
  }
  int ae = e < 0 ? -e : e;
  // A three-digit exponent takes the place of the letter, so the width stays the same: 1e-200 with
  // d = 1 is 0.1-199.
  if (ae <= 99) buf[n++] = 'D';
  buf[n++] = e < 0 ? '-' : '+';
  if (ae > 99) buf[n++] = static_cast<char>('0' + ae / 100);
  buf[n++] = static_cast<char>('0' + ae / 10 % 10);
  buf[n++] = static_cast<char>('0' + ae % 10);
  right_optional_zero(out, std::string_view(buf, n), w);
}

[[noreturn]] void mismatch(std::string_view format, std::size_t k, const char* what) {
  throw RunError("format " + std::string(format),
                 "item " + std::to_string(k + 1) + " is not " + what);
}

void data(std::string& out, const Node& n, const Item& it, std::string_view format, std::size_t k) {
  switch (n.op) {
    case Node::Op::a: {
      if (it.kind() != Item::Kind::text) mismatch(format, k, "a text");
      std::string_view s = it.text();
      if (n.w < 0) {
        // Text is cut on the right when too long and padded on the left when short: hello is hel
        // under A3 and has three blanks before it under A8.
        out.append(s);
      } else if (s.size() >= static_cast<std::size_t>(n.w)) {
        out.append(s.substr(0, static_cast<std::size_t>(n.w)));
      } else {
        out.append(static_cast<std::size_t>(n.w) - s.size(), ' ');
        out.append(s);
      }
      return;
    }
    case Node::Op::i: {
      if (it.kind() != Item::Kind::integer) mismatch(format, k, "an integer");
      char buf[16];
      auto r = std::to_chars(buf, buf + sizeof buf, it.integer());
      std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
      if (n.w == 0)
        out.append(s);
      else
        right(out, s, n.w);
      return;
    }
    case Node::Op::f:
    case Node::Op::d: {
      bool f = n.op == Node::Op::f;
      if (it.kind() == Item::Kind::real64) {
        if (f)
          fixed(out, it.real64(), n.w, n.dec);
        else
          exponent(out, it.real64(), n.w, n.dec);
      } else if (it.kind() == Item::Kind::real32) {
        if (f)
          fixed(out, it.real32(), n.w, n.dec);
        else
          exponent(out, it.real32(), n.w, n.dec);
      } else {
        // An integer given to F or D is refused, not converted. The message counts items from 1.
        mismatch(format, k, "a real number");
      }
      return;
    }
    default:
      return;
  }
}

// Walks the format over the items, appending each record and its '\n' to out.
void run(std::string& out, std::string_view format, std::span<const Item> items) {
  const Parsed& p = parsed(format);
  const std::vector<Node>& nodes = p.nodes;
  std::size_t k = 0;
  std::size_t pos = 0;
  std::size_t pending = 0;  // nX blanks not yet written
  // Remaining passes of each open group, innermost last.
  int counts[64];
  int depth = 0;
  // Guards against an endless walk: a format without data descriptors, such as (1X), would
  // otherwise repeat for ever while items remain.
  bool data_since_resume = false;
  for (;;) {
    const Node& n = nodes[pos];
    switch (n.op) {
      case Node::Op::text:
        out.append(pending, ' ');
        pending = 0;
        out.append(n.text);
        ++pos;
        break;
      case Node::Op::skip:
        // Blanks are only counted here and written when text or data follows, so a skip at the end
        // of a record leaves no trailing blanks.
        pending += static_cast<std::size_t>(n.w);
        ++pos;
        break;
      case Node::Op::slash:
        pending = 0;
        out.push_back('\n');
        ++pos;
        break;
      case Node::Op::open:
        if (depth == 64) bad_format(format, "groups nested too deep");
        counts[depth++] = n.w;
        if (n.w == 0) {  // a group repeated zero times is passed over
          --depth;
          pos = static_cast<std::size_t>(n.match) + 1;
        } else {
          ++pos;
        }
        break;
      case Node::Op::close:
        // The jump goes to the node after the open, because visiting the open again would reset
        // the counter. For 2(I3) the count falls to 1 and the group runs again, then to 0 and the
        // walk moves on.
        if (--counts[depth - 1] > 0) {
          pos = static_cast<std::size_t>(n.match) + 1;
        } else {
          --depth;
          ++pos;
        }
        break;
      case Node::Op::end:
        if (k == items.size() || !data_since_resume) {
          out.push_back('\n');
          return;
        }
        // Items remain, so a new record starts at resume. (A,2(I3)) with one text and five
        // integers gives three records: the text with two integers, then two integers, then one.
        out.push_back('\n');
        pending = 0;
        data_since_resume = false;
        pos = p.resume;
        depth = 0;
        break;
      default:
        // A data descriptor without an item ends the output, but text before it has been written:
        // (I3,' and ',I3) with one integer still shows the word.
        if (k == items.size()) {
          out.push_back('\n');
          return;
        }
        out.append(pending, ' ');
        pending = 0;
        data(out, n, items[k], format, k);
        ++k;
        data_since_resume = true;
        ++pos;
        break;
    }
  }
}

// Returns the same string each time, cleared but with its capacity kept. A caller must finish with
// the text before anything else here asks for it.
std::string& scratch() {
  static std::string s;
  s.clear();
  return s;
}

[[noreturn]] void write_failed(const std::string& name) {
  // Read first, before building strings can change errno.
  int e = errno;
  throw RunError(name, with_reason("write failed", e));
}

// Free-form layout of one real with sig significant digits: fixed-point in fixed_w positions
// followed by trail blanks, or exponent form in fixed_w + trail positions.
template <class T>
void free_real(std::string& out, T v, int sig, int fixed_w, int trail) {
  int total = fixed_w + trail;
  if (std::isnan(v) || std::isinf(v)) {
    special(out, v, total);
    return;
  }
  char buf[64];
  bool neg = std::signbit(v);
  if (v == 0) {
    // Zero has one layout, whatever its sign bit.
    std::size_t n = 0;
    buf[n++] = '0';
    buf[n++] = '.';
    // Zero has sig - 1 digits after the point: 0.00000000 for sig = 9.
    std::memset(buf + n, '0', static_cast<std::size_t>(sig - 1));
    n += static_cast<std::size_t>(sig - 1);
    right(out, std::string_view(buf, n), fixed_w);
    out.append(static_cast<std::size_t>(trail), ' ');
    return;
  }
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, sig - 1);
  const char* p = buf + (neg ? 1 : 0);
  char digits[40];
  int k = 0;
  for (; p < r.ptr && *p != 'e'; ++p)
    if (*p != '.') digits[k++] = *p;
  const char* ep = p + 1;
  int e = 0;
  std::from_chars(*ep == '+' ? ep + 1 : ep, r.ptr, e);
  // Fixed-point covers values from 0.1 up to, but not including, 10^sig: 0.25 has e = -1 and
  // qualifies, 0.025 has e = -2 and does not. As e is read from the rounded text, a value that
  // rounds up to the next power of ten is placed correctly. The longest text, a minus, 0. and sig
  // digits, is sig + 3 long, which exactly fills the 12 or 20 positions free_record passes.
  if (e >= -1 && e < sig) {
    char s[64];
    std::size_t n = 0;
    if (neg) s[n++] = '-';
    if (e < 0) {
      s[n++] = '0';
      s[n++] = '.';
      std::memcpy(s + n, digits, static_cast<std::size_t>(sig));
      n += static_cast<std::size_t>(sig);
    } else {
      std::memcpy(s + n, digits, static_cast<std::size_t>(e + 1));
      n += static_cast<std::size_t>(e + 1);
      s[n++] = '.';
      std::memcpy(s + n, digits + e + 1, static_cast<std::size_t>(sig - e - 1));
      n += static_cast<std::size_t>(sig - e - 1);
    }
    right(out, std::string_view(s, n), fixed_w);
    out.append(static_cast<std::size_t>(trail), ' ');
    return;
  }
  // to_chars writes d.ddddddddE+XX with at least two exponent digits already.
  std::string s(buf, static_cast<std::size_t>(r.ptr - buf));
  s[static_cast<std::size_t>(ep - 1 - buf)] = 'E';
  // The longest exponent form takes 15 of 16 positions for a float and 24 of 25 for a double, so
  // stars do not occur with the widths free_record passes.
  right(out, s, total);
}

}  // namespace

// Wraps a stream it does not own. file_ stays null, and that is how failed, close and discard tell
// it from a file of its own.
TextOut::TextOut(std::FILE* f, std::string name) : f_(f), name_(std::move(name)) {}

TextOut::TextOut(const std::string& path)
    : name_(path), file_(std::make_unique<NewFile>(path, NewFile::Mode::text)) {
  f_ = file_->stream();
}

TextOut::~TextOut() = default;

TextOut& TextOut::out() {
  static TextOut t(stdout, "standard output");
  return t;
}

TextOut& TextOut::err() {
  static TextOut t(stderr, "standard error");
  return t;
}

// A message on standard error comes after what standard output has been given before it, also
// when both go to one file.
void TextOut::before_write() {
  // f_ is null after a close, a discard or a failed write of an own file, so later writes are
  // refused.
  if (!f_) throw RunError(name_, "write to a closed file");
  if (f_ == stderr && std::fflush(stdout) != 0) write_failed(out().name_);
}

// A file of its own whose write failed never reaches its name.
void TextOut::failed() {
  if (file_) {
    // Kept across discard, which may change errno, because write_failed takes its reason from
    // there.
    int e = errno;
    file_->discard();
    f_ = nullptr;
    errno = e;
  }
  write_failed(name_);
}

void TextOut::put(std::string_view record) {
  before_write();
  // Cleared so that an old errno is not reported as the reason. If the stream had already failed,
  // the message therefore carries no reason.
  errno = 0;
  // Once a write has failed the destination stays failed.
  if (std::ferror(f_)) failed();
  if (std::fwrite(record.data(), 1, record.size(), f_) != record.size() ||
      std::fputc('\n', f_) == EOF)
    failed();
  // Messages on standard error are pushed out at once; other streams stay buffered.
  if (f_ == stderr && std::fflush(f_) != 0) failed();
}

// The text must bring its own line ends, as nothing is added here. run supplies one for each
// record.
void TextOut::put_lines(std::string_view lines) {
  before_write();
  errno = 0;
  if (std::ferror(f_)) failed();
  if (std::fwrite(lines.data(), 1, lines.size(), f_) != lines.size()) failed();
  if (f_ == stderr && std::fflush(f_) != 0) failed();
}

void TextOut::flush() {
  if (!f_) return;
  errno = 0;
  if (std::fflush(f_) != 0) failed();
}

void TextOut::close() {
  if (!f_) return;
  // A standard stream is only flushed and can still be written to afterwards.
  if (!file_) {
    flush();
    return;
  }
  // Cleared before the commit, so if that throws the object already counts as closed and a second
  // close does nothing.
  f_ = nullptr;
  file_->commit();
}

// Has no effect on a standard stream, whose output cannot be taken back.
void TextOut::discard() {
  if (!file_) return;
  file_->discard();
  f_ = nullptr;
}

// Both must be open files of their own before either is touched, so a refusal leaves both as they
// were. The message names the first, whichever is at fault.
void close_pair(TextOut& first, TextOut& second) {
  if (!first.file_ || !second.file_ || !first.f_ || !second.f_)
    throw RunError(first.name_, "write to a closed file");
  first.f_ = nullptr;
  second.f_ = nullptr;
  commit_pair(*first.file_, *second.file_);
}

std::vector<std::string> format_records(std::string_view format, std::span<const Item> items) {
  std::string& s = scratch();
  run(s, format, items);
  std::vector<std::string> records;
  std::size_t b = 0;
  // run ends each record with a line end, the last one too, so none is missed here. Two slashes in
  // a row give an empty string between their neighbours.
  for (std::size_t e = s.find('\n'); e != std::string::npos; e = s.find('\n', b)) {
    records.emplace_back(s, b, e - b);
    b = e + 1;
  }
  return records;
}

// The whole text is built before any of it is written, so an item that does not match its
// descriptor throws with nothing sent from this call.
void write(TextOut& out, std::string_view format, std::span<const Item> items) {
  std::string& s = scratch();
  run(s, format, items);
  out.put_lines(s);
}

void write(TextOut& out, std::string_view format, std::initializer_list<Item> items) {
  write(out, format, std::span<const Item>(items.begin(), items.size()));
}

// Returns exactly n characters from the first record, ignoring later ones: for n = 5, abc gets two
// blanks after it and abcdefg is cut to abcde.
std::string write_field(std::size_t n, std::string_view format, std::initializer_list<Item> items) {
  std::string& s = scratch();
  run(s, format, std::span<const Item>(items.begin(), items.size()));
  std::size_t e = s.find('\n');
  std::string field(s, 0, e < n ? e : n);
  field.resize(n, ' ');
  return field;
}

std::string free_record(std::span<const Item> items) {
  std::string out(" ");
  bool prev_text = false;
  for (std::size_t k = 0; k < items.size(); ++k) {
    const Item& it = items[k];
    bool text = it.kind() == Item::Kind::text;
    // Neighbouring texts run together, while other pairs get a blank between them: the texts a and
    // b give ab after the leading blank.
    if (k > 0 && !(text && prev_text)) out.push_back(' ');
    switch (it.kind()) {
      case Item::Kind::text:
        out.append(it.text());
        break;
      case Item::Kind::integer: {
        char buf[16];
        auto r = std::to_chars(buf, buf + sizeof buf, it.integer());
        right(out, std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), 12);
        break;
      }
      case Item::Kind::real32:
        // 9 significant digits for a float and 17 for a double are enough to read the same value
        // back.
        free_real(out, it.real32(), 9, 12, 4);
        break;
      case Item::Kind::real64:
        free_real(out, it.real64(), 17, 20, 5);
        break;
    }
    prev_text = text;
  }
  return out;
}

void write_free(TextOut& out, std::initializer_list<Item> items) {
  out.put(free_record(std::span<const Item>(items.begin(), items.size())));
}

}  // namespace support

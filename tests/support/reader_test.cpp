/*
 * Checks line splitting, free-form value parsing and fixed eight-column fields, with expected
 * values written out by hand. Cases that depend on lines or file positions go through a scratch
 * file and a TextIn opened on it, while pure parsing cases pass a string straight to read_free.
 * Successive reads on one TextIn share its position, and many cases reuse variables from the read
 * before, so the order of statements within a test matters. Failures are checked through RunError,
 * whose where() gives the place and problem() the cause.
 */
#include "support/reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "support/errors.h"

namespace {

using support::RunError;

// A scratch file with exactly the given bytes.
class TempFile {
 public:
  // The process id keeps test processes running at the same time apart, and the counter separates
  // files made within one process.
  explicit TempFile(const std::string& bytes) {
    static int n = 0;
    path_ = testing::TempDir() + "reader_test_" + std::to_string(::getpid()) + "_" +
            std::to_string(n++) + ".txt";
    // Binary mode keeps \r and \n as given; a text mode that translates line ends would spoil the
    // line end cases.
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  // Users declare the TempFile before the TextIn, so the reader is destroyed first and the file is
  // removed after that.
  ~TempFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Splits the bytes with a limit of 1000, longer than the lines passed here, so nothing is cut. The
// count check also shows that the final failing next_line does not advance line_number().
std::vector<std::string> lines_of(const std::string& bytes) {
  TempFile f(bytes);
  support::TextIn in(f.path());
  std::vector<std::string> v;
  std::string line;
  while (in.next_line(line, 1000)) v.push_back(line);
  EXPECT_EQ(in.line_number(), static_cast<long>(v.size()));
  return v;
}

TEST(LineReader, EveryLineEndIsOneEnd) {
  using V = std::vector<std::string>;
  EXPECT_EQ(lines_of("a\nb\n"), (V{"a", "b"}));
  EXPECT_EQ(lines_of("a\r\nb\r\n"), (V{"a", "b"}));
  EXPECT_EQ(lines_of("a\rb\r"), (V{"a", "b"}));
  // Two \r are two ends with an empty line between them, whereas \r\n above is a single end. The
  // last line counts even without an end.
  EXPECT_EQ(lines_of("a\r\rb"), (V{"a", "", "b"}));
  EXPECT_EQ(lines_of("a\n\nlast"), (V{"a", "", "last"}));
  EXPECT_EQ(lines_of(""), V{});
  EXPECT_EQ(lines_of("\t x \r\n"), V{"\t x "});
}

TEST(LineReader, FixedLengthFieldAndEndOfFile) {
  // The second line has 120 characters, so a read of 100 has to drop the other 20 for "next" to be
  // found afterwards.
  TempFile f("short\r\n" + std::string(120, 'x') + "\nnext\n");
  support::TextIn in(f.path());
  EXPECT_EQ(support::read_line(in, 8), "short   ");
  EXPECT_EQ(support::read_line(in, 100), std::string(100, 'x'));
  std::string field = "keep";
  EXPECT_TRUE(support::read_line(in, 6, field));
  EXPECT_EQ(field, "next  ");
  // At end of file this form returns false and leaves the field as it was; the form below, which
  // returns the text, throws instead.
  EXPECT_FALSE(support::read_line(in, 6, field));
  EXPECT_EQ(field, "next  ");
  EXPECT_THROW(support::read_line(in, 6), RunError);
  // Rewinding works after end of file has been met, and it restarts the line count as well as the
  // position.
  in.rewind();
  EXPECT_EQ(support::read_line(in, 5), "short");
  EXPECT_EQ(in.line_number(), 1);
  EXPECT_THROW(support::TextIn("/nonexistent-dir/none.txt"), RunError);
  EXPECT_FALSE(support::can_open("/nonexistent-dir/none.txt"));
  EXPECT_TRUE(support::can_open(f.path()));
}

TEST(LineReader, ADirectoryIsRefusedWithItsReason) {
  // Opened, it would read as an empty file on one build and be "Permission denied" on another.
  try {
    support::TextIn in(testing::TempDir());
    FAIL() << "a directory was opened";
  } catch (const RunError& e) {
    EXPECT_EQ(e.problem(), "cannot open file: Is a directory");
  }
}

// A longer line is skipped past its kept part, whatever line end follows it, and the next line
// starts where it should.
TEST(LineReader, LongLinesKeepTheirStartOnly) {
  const std::string longer(5000, 'y');
  for (const char* end : {"\n", "\r\n", "\r"}) {
    TempFile f("abcdef" + std::string(end) + longer + end + "ok" + end);
    support::TextIn in(f.path());
    std::string line;
    ASSERT_TRUE(in.next_line(line, 3));
    EXPECT_EQ(line, "abc");
    EXPECT_TRUE(in.cut());
    ASSERT_TRUE(in.next_line(line, 10));
    EXPECT_EQ(line, std::string(10, 'y'));
    EXPECT_TRUE(in.cut());
    // "ok" fills the limit of 2 exactly; cut() is true only if characters were dropped, so it must
    // go back to false here.
    ASSERT_TRUE(in.next_line(line, 2));
    EXPECT_EQ(line, "ok");
    EXPECT_FALSE(in.cut());
    EXPECT_FALSE(in.next_line(line, 2));
    EXPECT_EQ(in.line_number(), 3);
  }
}

// A free-form read from a file sees the first kFreeLine characters of a line: values there are
// read whatever follows; a read that needs more of the line ends with a report, never with
// values taken from the next line or from a cut number.
TEST(LineReader, FreeReadOfALongLine) {
  const std::string pad(support::kFreeLine, ' ');
  TempFile ok("1 2.5" + pad + "junk\n7\n");
  support::TextIn in(ok.path());
  std::int32_t i = 0;
  double d = 0;
  support::read_free(in, {i, d});
  EXPECT_EQ(i, 1);
  EXPECT_EQ(d, 2.5);
  support::read_free(in, {i});
  EXPECT_EQ(i, 7);

  // In the second text, "1 " and kFreeLine - 3 blanks make kFreeLine - 1 characters, so the 2 of
  // "25" is the last one kept and the 5 is dropped. A careless read would return 2. The 3 on the
  // next line would show up in b if the read went on there.
  const std::string far[] = {
      "1" + pad + "2\n3\n",                                         // blanks up to the window's end
      "1 " + std::string(support::kFreeLine - 3, ' ') + "25\n3\n",  // a number across its end
      "1 '" + std::string(support::kFreeLine, 'a') + "'\n3\n",      // a quoted text across it
  };
  for (const std::string& bytes : far) {
    TempFile f(bytes);
    support::TextIn fin(f.path());
    std::int32_t a = 0, b = 0;
    std::string t(4, ' ');
    try {
      // Character 2 is the quote only in the third text, which needs a text target between the two
      // integers.
      if (bytes[2] == '\'')
        support::read_free(fin, {a, t, b});
      else
        support::read_free(fin, {a, b});
      ADD_FAILURE() << "read past the kept part of the line: " << b;
    } catch (const RunError& e) {
      EXPECT_NE(e.problem().find("line longer than"), std::string::npos) << e.what();
      EXPECT_EQ(e.where(), f.path() + ", line 1");
    }
  }

  // Fixed fields never look beyond column 80.
  TempFile fixed("    1.00" + std::string(100000, '9') + "\n");
  support::TextIn fx(fixed.path());
  float q[2] = {5, 5};
  support::read_10f84(fx, q, 2);
  EXPECT_EQ(q[0], 1.0f);
  // Columns 9 to 16 hold eight nines without a point; four implied decimals make them 9999.9999.
  EXPECT_FLOAT_EQ(q[1], 9999.9999f);
}

TEST(FreeReader, ValuesAndSeparators) {
  double a = -1, b = -1, c = -1;
  // One target takes one value, so the rest of the text is never parsed; "NDIV=4" would be
  // malformed as a number.
  support::read_free("1.2 NDIV=4", {a});
  EXPECT_EQ(a, 1.2);
  // A comma with blanks or tabs around it is one separator, and D marks an exponent as E does:
  // -3D-2 is -0.03.
  support::read_free(" 1,2.5e1\t,  -3D-2 extra", {a, b, c});
  EXPECT_EQ(a, 1.0);
  EXPECT_EQ(b, 25.0);
  EXPECT_EQ(c, -0.03);
  support::read_free("+5 1d3 .5", {a, b, c});
  EXPECT_EQ(a, 5.0);
  EXPECT_EQ(b, 1000.0);
  EXPECT_EQ(c, 0.5);
  support::read_free("inf -Infinity NaN", {a, b, c});
  EXPECT_TRUE(std::isinf(a) && a > 0);
  EXPECT_TRUE(std::isinf(b) && b < 0);
  EXPECT_TRUE(std::isnan(c));
  // Values too small for a double become zero with their sign kept and are not reported as errors.
  support::read_free("1e-400 -1e-400", {a, b});
  EXPECT_EQ(a, 0.0);
  EXPECT_TRUE(b == 0.0 && std::signbit(b));

  float f = 0;
  support::read_free("0.1", {f});
  EXPECT_EQ(f, 0.1f);  // rounded once, straight to single precision
  // The text is 1 + 2^-24, halfway between two floats, plus 1e-29. Going through double would lose
  // that last digit and leave a tie, which rounds to 1.0; direct conversion rounds up.
  support::read_free("1.00000005960464477539062500001", {f});
  EXPECT_EQ(f, 1.00000012f);
}

TEST(FreeReader, EmptyValuesSlashAndRepeats) {
  std::int32_t i = 7, j = 8, k = 9;
  support::read_free("4,", {i});
  EXPECT_EQ(i, 4);
  i = 7;
  support::read_free("/ 5", {i});
  EXPECT_EQ(i, 7);
  // The leading comma makes the first value empty, so i keeps its 7 and 5 goes to j.
  support::read_free(",5", {i, j});
  EXPECT_EQ(i, 7);
  EXPECT_EQ(j, 5);
  // The empty middle value leaves j at the 5 stored by the read before.
  support::read_free("1,,3", {i, j, k});
  EXPECT_EQ(i, 1);
  EXPECT_EQ(j, 5);
  EXPECT_EQ(k, 3);
  support::read_free("2 / 4 5", {i, j, k});
  EXPECT_EQ(i, 2);
  EXPECT_EQ(j, 5);
  support::read_free("3*6", {i, j, k});
  EXPECT_EQ(i, 6);
  EXPECT_EQ(j, 6);
  EXPECT_EQ(k, 6);
  // A repeat count with nothing after the star stands for that many empty values: i and j keep 6,
  // and k takes the 1.
  support::read_free("2* 1", {i, j, k});
  EXPECT_EQ(i, 6);
  EXPECT_EQ(j, 6);
  EXPECT_EQ(k, 1);
  support::read_free("-2147483648 +2147483647 -0", {i, j, k});
  // Written as a subtraction because 2147483648 does not fit an int, so its negation would not be
  // an int constant.
  EXPECT_EQ(i, -2147483647 - 1);
  EXPECT_EQ(j, 2147483647);
  EXPECT_EQ(k, 0);
}

TEST(FreeReader, RunTimeCount) {
  std::vector<double> v(4, -1.0);
  // The targets refer to the elements of v, so v must not be resized while t is in use.
  std::vector<support::Target> t(v.begin(), v.end());
  support::read_free("1 2 3 4", t);
  EXPECT_EQ(v, (std::vector<double>{1, 2, 3, 4}));
  t.pop_back();
  EXPECT_THROW(support::read_free("1 2", t, "C1 list"), RunError);
}

// A text target keeps its length: shorter values are padded with blanks, longer ones cut. Quotes
// let a value contain blanks and commas.
TEST(FreeReader, TextItems) {
  std::string s(2, ' ');
  double x = 0;
  support::read_free("C 1.5", {s, x});
  EXPECT_EQ(s, "C ");
  EXPECT_EQ(x, 1.5);
  support::read_free("Cl1", {s});
  EXPECT_EQ(s, "Cl");
  support::read_free("6 0.0", {s});
  EXPECT_EQ(s, "6 ");
  std::string t(8, ' ');
  support::read_free("'a b,c' \"it\"\"s\"", {t, s});
  EXPECT_EQ(t, "a b,c   ");
  EXPECT_EQ(s, "it");
  // The repeated text is fitted to each target separately, padded to eight characters for t and
  // cut to two for s.
  support::read_free("2*'x y'", {t, s});
  EXPECT_EQ(t, "x y     ");
  EXPECT_EQ(s, "x ");
}

TEST(FreeReader, MalformedValuesNameTheirItem) {
  struct Bad {
    const char* text;
    int item;  // 1-based position of the malformed value
  };
  const std::vector<Bad> ints = {{"3.0", 1}, {"1 4x", 2},  {"1e2", 1},        {"+-1", 1},
                                 {"--1", 1}, {"1 2 +", 3}, {"3000000000", 1}, {"'1'", 1}};
  for (const Bad& b : ints) {
    // Three targets are passed even where the text holds one value; the report must name the
    // malformed item, not the lack of further values.
    std::int32_t i = 0, j = 0, k = 0;
    try {
      support::read_free(b.text, {i, j, k}, "keyword NDIV");
      ADD_FAILURE() << b.text;
    } catch (const RunError& e) {
      EXPECT_EQ(e.where(), "keyword NDIV");
      EXPECT_NE(e.problem().find("item " + std::to_string(b.item)), std::string::npos)
          << b.text << ": " << e.problem();
    }
  }
  // "1+5" is refused here, although fixed fields accept an exponent without a letter, as in
  // "1.0+1".
  for (const char* text : {"1.4x", "4.5N=1.4", "1.2.3", "e5", "1e", "1e+", ".", "-", "1+5",
                           "infinit", "NDIV=3", "0x10"}) {
    double d = 0;
    EXPECT_THROW(support::read_free(text, {d}), RunError) << text;
  }
}

TEST(FreeReader, EndOfInput) {
  double a = 0, b = 0, c = 0;
  EXPECT_THROW(support::read_free("   ", {a}), RunError);
  EXPECT_THROW(support::read_free("", {a}), RunError);
  EXPECT_THROW(support::read_free("1 2", {a, b, c}), RunError);
  // A comma at the end of the text does not supply an empty third value, while "4," is enough for
  // a single target.
  EXPECT_THROW(support::read_free("1,2,", {a, b, c}), RunError);
  EXPECT_NO_THROW(support::read_free("1 2", {}));
}

TEST(FreeReader, FileReadsGoOnOverLines) {
  TempFile f("6 0.0 0.0\r\n1.2 junk\n  1 1.0 2.0 3.0 4.0\n\n8 /\n9\n");
  support::TextIn in(f.path());
  std::int32_t z = 0;
  float x = 0, y = 0, w = 0;
  support::read_free(in, {z, x, y, w});
  EXPECT_EQ(z, 6);
  EXPECT_EQ(w, 1.2f);
  EXPECT_EQ(in.line_number(), 2);
  support::read_free(in, {z, x, y, w});  // the fifth value is ignored
  EXPECT_EQ(z, 1);
  EXPECT_EQ(w, 3.0f);
  support::read_free(in, {z, x});  // blank line skipped; slash ends the read
  EXPECT_EQ(z, 8);
  EXPECT_EQ(x, 1.0f);
  support::read_free(in, {z});
  EXPECT_EQ(z, 9);
  try {
    support::read_free(in, {z});
    ADD_FAILURE();
  } catch (const RunError& e) {
    // With no line left to blame, the place is the path alone, without a line number.
    EXPECT_EQ(e.where(), f.path());
  }
}

TEST(FreeReader, FileMalformedValueNamesLine) {
  TempFile f("1 2\n3 x\n");
  support::TextIn in(f.path());
  std::int32_t a, b, c, d;
  try {
    support::read_free(in, {a, b, c, d});
    ADD_FAILURE();
  } catch (const RunError& e) {
    EXPECT_EQ(e.where(), f.path() + ", line 2");
    EXPECT_NE(e.problem().find("item 4"), std::string::npos) << e.problem();
  }
}

// Prefilling with -99 tells a field that was read as zero from one that was never written.
std::vector<float> fixed_fields(const std::string& bytes, int n) {
  TempFile f(bytes);
  support::TextIn in(f.path());
  std::vector<float> v(static_cast<std::size_t>(n), -99.0f);
  support::read_10f84(in, v.data(), n);
  return v;
}

TEST(FixedReader, TenFieldsOfEightColumns) {
  std::string line1 =
      "  0.1000 -0.2000  0.3000  0.4000  0.5000  0.6000  0.7000  0.8000"
      "  0.9000 -1.0000 99.9";  // columns after 80 are ignored
  // Thirteen values take ten fields from the first line and three from the second, so v[10] is 1.1
  // and not the 99.9 beyond column 80.
  std::vector<float> v = fixed_fields(line1 + "\r\n  1.1000  1.2000  1.3000\n", 13);
  EXPECT_EQ(v[0], 0.1f);
  EXPECT_EQ(v[1], -0.2f);
  EXPECT_EQ(v[9], -1.0f);
  EXPECT_EQ(v[10], 1.1f);
  EXPECT_EQ(v[12], 1.3f);

  // A short first line gives zeros; the next values come from the next line.
  v = fixed_fields("  0.1000  0.2000  0.3000  0.4000  0.5000  0.6000  0.7000\n  1.1000\n", 11);
  EXPECT_EQ(v[6], 0.7f);
  EXPECT_EQ(v[7], 0.0f);
  EXPECT_EQ(v[9], 0.0f);
  EXPECT_EQ(v[10], 1.1f);

  // Implied decimals, embedded blanks, exponents, a comma ending a field early.
  v = fixed_fields("     500       5 - 0. 12  1.5E-1     1D2 1.0+1,-.5,   0.25\n", 9);
  // "500" with four implied decimals is 0.05, and "1D2" is 0.0001 times 100, or 0.01. Blanks
  // inside " - 0. 12" are dropped. After a comma the next field starts at once, so "-.5" follows
  // 10 directly. The ninth field lies past the line's end and gives 0.
  const std::vector<float> want = {0.05f, 0.0005f, -0.12f, 0.15f, 0.01f, 10.0f, -0.5f, 0.25f, 0};
  EXPECT_EQ(v, want);
}

TEST(FixedReader, ErrorsAndEndOfFile) {
  EXPECT_THROW(fixed_fields("  0.1000  0.2x00\n", 2), RunError);
  EXPECT_THROW(fixed_fields("  0.1000  1.2.3 \n", 2), RunError);
  // The eleventh value needs a second line, which the file does not have; missing fields within a
  // line would only give zeros.
  EXPECT_THROW(fixed_fields("  0.1000\n", 11), RunError);
  EXPECT_THROW(fixed_fields("", 0), RunError);  // even no values take one line
  EXPECT_NO_THROW(fixed_fields("\n", 0));
  try {
    fixed_fields("1\n  0.1000      ab\n", 12);
    ADD_FAILURE();
  } catch (const RunError& e) {
    EXPECT_NE(e.where().find(", line 2"), std::string::npos) << e.where();
    EXPECT_NE(e.problem().find("field 2"), std::string::npos) << e.problem();
  }
}

}  // namespace

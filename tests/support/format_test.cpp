/*
 * Checks the formatter that turns Fortran-style formats and lists of items into text, and the
 * output files that carry this text. The format tests compare records in memory, against
 * written-out strings or against std::to_chars. The TextOut tests write real files under the
 * test's temporary directory and read them back, looking at what a name holds after a close, a
 * discard or an error. Failures are expected as RunError, or as exit status 2 when they pass
 * through run_main. The device /dev/full provides writes that fail.
 */
#include "support/format.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "support/errors.h"

namespace {

using support::Item;

struct Case {
  const char* format;
  std::vector<Item> items;
  std::string expected;  // the records, each followed by '\n'
};

// Ends each record with a newline, so that empty records can be counted: "(A/)" gives the records
// "text" and "", joined as "text\n\n".
std::string joined(const char* format, const std::vector<Item>& items) {
  std::string s;
  for (const auto& r : support::format_records(format, items)) s += r + "\n";
  return s;
}

// A stored item views its text, so it cannot be made from a temporary string.
static_assert(std::is_constructible_v<Item, const std::string&>);
// The assertion before this one shows that a named string is accepted, so it is being a temporary
// that rules this one out.
static_assert(!std::is_constructible_v<Item, std::string&&>);

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

TEST(Format, RecordsMatchTheNotation) {
  // Output stops at the first data descriptor without an item, but what precedes it still counts:
  // in 10(/1x,a) with one item, the second slash has already begun an empty record. Blanks from a
  // trailing 3x are not written. Items left over start a new record at the last outer group,
  // repeat count included: (A,2(I2)) prints "a 1 2", then " 3 4", then " 5".
  const std::vector<Case> cases = {
      // Fixed point: optional zero, ties to even, negative zero, asterisks.
      {"(F5.2)", {0.8}, " 0.80\n"},
      {"(F5.3)", {-0.5}, "-.500\n"},
      {"(F7.1)", {0.04}, "    0.0\n"},
      {"(F5.1)", {-0.04}, " -0.0\n"},
      {"(F5.2)", {100.0}, "*****\n"},
      {"(F4.2)", {-1.5}, "****\n"},
      {"(F4.1)", {0.25}, " 0.2\n"},
      {"(F4.1)", {0.75}, " 0.8\n"},
      {"(F4.1)", {0.35}, " 0.3\n"},  // 0.35 lies below the tie in binary
      {"(F6.2)", {2.675}, "  2.67\n"},
      {"(F6.0)", {2.5}, "    2.\n"},
      {"(F6.0)", {3.5}, "    4.\n"},
      {"(F8.3)", {-0.0}, "  -0.000\n"},
      {"(F8.3)", {123456.0}, "********\n"},
      {"(F9.3)", {12345.0}, "12345.000\n"},
      {"(F4.1)", {0.25f}, " 0.2\n"},
      {"(F12.9)", {0.1f}, " 0.100000001\n"},  // a float item keeps its own binary value
      {"(F10.4)", {static_cast<double>(1.1f)}, "    1.1000\n"},
      // Exponent form.
      {"(D12.4)", {123.0}, "  0.1230D+03\n"},
      {"(D12.4)", {-0.5}, " -0.5000D+00\n"},
      {"(D12.4)", {0.0}, "  0.0000D+00\n"},
      {"(D12.4)", {1.0e-5}, "  0.1000D-04\n"},
      {"(D12.4)", {0.99996}, "  0.1000D+01\n"},
      {"(D12.4)", {1.5e100}, "  0.1500+101\n"},
      {"(D12.4)", {-2.5e-150}, " -0.2500-149\n"},
      {"(D10.4)", {-0.5}, "-.5000D+00\n"},
      {"(D9.4)", {-0.5}, "*********\n"},
      {"(D12.2)", {0.125}, "    0.12D+00\n"},
      {"(D12.2)", {0.375}, "    0.38D+00\n"},
      // NaN and infinities.
      {"(F8.3)", {nan}, "     NaN\n"},
      {"(F2.1)", {nan}, "**\n"},
      {"(F10.3)", {inf}, "  Infinity\n"},
      {"(F10.3)", {-inf}, " -Infinity\n"},
      {"(F8.3)", {-inf}, "    -Inf\n"},
      {"(F8.3)", {inf}, "Infinity\n"},
      {"(F3.1)", {-inf}, "***\n"},
      {"(D12.4)", {inf}, "    Infinity\n"},
      {"(F5.1)", {std::numeric_limits<float>::infinity()}, "  Inf\n"},
      // Integers.
      {"(I3)", {1000}, "***\n"},
      {"(I0)", {1000}, "1000\n"},
      {"(i0)", {-12}, "-12\n"},
      {"(I4)", {0}, "   0\n"},
      {"(I2)", {-1}, "-1\n"},
      {"(I2)", {-10}, "**\n"},
      {"(I11)", {std::numeric_limits<std::int32_t>::min()}, "-2147483648\n"},
      // Texts.
      {"(A2)", {"C"}, " C\n"},
      {"(A2)", {"Cl1"}, "Cl\n"},
      {"(a)", {"  x  "}, "  x  \n"},
      {"('it''s',A)", {"!"}, "it's!\n"},
      {"(\"say 'a'\")", {}, "say 'a'\n"},
      // Format control.
      {"(A,I7//)", {"n", 5}, "n      5\n\n\n"},
      {"(A/)", {"text"}, "text\n\n"},
      {"(//A)", {"t"}, "\n\nt\n"},
      {"(/1x,'KEYWORDS: ',10(/1x,a) )", {"SAS NDIV=4"}, "\n KEYWORDS: \n SAS NDIV=4\n\n"},
      {"(/1x,'KEYWORDS: ',10(/1x,a) )", {""}, "\n KEYWORDS: \n \n\n"},
      {"(/1X,a,/1x,a,/1x,a,/1x,a)", {"a", "b"}, "\n a\n b\n\n"},
      {"(a,4F8.3)", {"t", 1.0, 2.0, 3.0}, "t   1.000   2.000   3.000\n"},
      {"(5x,2a)", {"text"}, "     text\n"},
      {"(1x,a)", {""}, " \n"},
      {"(/1x,a,F7.3,a)", {"x"}, "\n x\n"},
      {"(1x,a,'  not found: STOP' )", {"m.chg"}, " m.chg  not found: STOP\n"},
      {"(1X,a,4I4,3F8.4)", {"t", 1, 2, 3, 4, 0.5, 0.25}, " t   1   2   3   4  0.5000  0.2500\n"},
      {"(1x,i3,2x,a2,3x,4F8.3)",
       {1000, "C ", 0.0, 1.0, -1.0, 0.5},
       " ***  C       0.000   1.000  -1.000   0.500\n"},
      {"(i4,1x,A2,3F12.4,F10.4,F7.2)",
       {1, "H ", 0.0, 0.0, 0.0, -0.00001, 1.1},
       "   1 H       0.0000      0.0000      0.0000   -0.0000   1.10\n"},
      {"(1x,'Esimated solvation free energy may be',                      ' inaccurate')",
       {},
       " Esimated solvation free energy may be inaccurate\n"},
      {"(' Job started ',1x,a2,'.',a2,'.',a4,' at ',a2,':',a2)",
       {"01", "02", "2026", "03", "04"},
       " Job started  01.02.2026 at 03:04\n"},
      {"(3x)", {}, "\n"},
      {"(1x,'a',3x)", {}, " a\n"},
      {"()", {}, "\n"},
      {"(2(I2,1x),'|')", {1, 2, 3}, " 1  2 |\n 3\n"},  // resumes at the last outer group
      {"(A,2(I2))", {"a", 1, 2, 3, 4, 5}, "a 1 2\n 3 4\n 5\n"},
      {"(1x,2(a,1x),a)", {"p", "q", "r", "s"}, " p q r\ns\n"},
      {"(A)", {"a", "b", "c"}, "a\nb\nc\n"},
      {"(0(I2),A)", {"a"}, "a\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(joined(c.format, c.items), c.expected) << c.format;
}

// Fixed-point digits must be the exact binary value rounded half to even, whatever path the
// formatter takes: checked against the library's exact conversion on ties, near-ties,
// binary fractions and magnitudes up to and beyond 2^64.
TEST(Format, FixedPointDigitsAreExact) {
  std::vector<double> values;
  // Sixteenths are exact in binary, so they give true ties: 0.0625 to three decimals lies midway
  // between 0.062 and 0.063 and must give the even 0.062.
  for (int k = -2000; k <= 2000; ++k) values.push_back(k / 16.0);  // many exact ties
  // A fixed seed for the xorshift steps below, so every run tests the same values. It must not be
  // zero, since zero would stay zero.
  std::uint64_t x = 88172645463325252ull;
  for (int k = 0; k < 20000; ++k) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    // The shift leaves 53 bits, as many as a double's significand holds, and the divisor is 2^53,
    // so the quotient is exact.
    double m = static_cast<double>(x >> 11) / 9007199254740992.0;  // [0, 1)
    // Exponents run from -45 to 44; larger and far smaller magnitudes come from the list that
    // follows.
    int e = static_cast<int>(x % 90) - 45;
    values.push_back((k % 2 ? -m : m) * std::ldexp(1.0, e));
  }
  // Two subnormals, values on either side of 2^64 (about 1.845e19), and two neighbouring doubles
  // around 0.05: with one decimal the lower gives 0.0 and the upper 0.1.
  for (double v : {1e-320, 4.9e-324, 1.8e19, 2.5e19, 1e22, 0.049999999999999996, 0.05}) {
    values.push_back(v);
    values.push_back(-v);
  }
  // Ample room: the longest text here, -1e22 with twelve decimals, takes 37 characters.
  char buf[600];
  for (int d : {0, 1, 2, 3, 4, 9, 12}) {
    // A field of 60 is wide enough to keep the zero before the point and avoid asterisks, so only
    // the digits are under test.
    std::string fmt = "(F60." + std::to_string(d) + ")";
    for (double v : values) {
      auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, d);
      std::string want(buf, r.ptr);
      // With no decimals std::to_chars leaves out the point, which the F notation keeps.
      if (d == 0) want += '.';
      if (want.size() > 60) continue;
      want.insert(0, 60 - want.size(), ' ');
      // An assertion rather than an expectation, so that one rounding error does not report
      // thousands of failures: the loops compare over 160,000 fields for each item type.
      ASSERT_EQ(support::format_records(fmt, std::vector<Item>{v})[0], want) << fmt << " " << v;
      // The narrowed value has digits of its own and needs its own expected text; 1e-320, for one,
      // becomes zero.
      float fv = static_cast<float>(v);
      r = std::to_chars(buf, buf + sizeof buf, fv, std::chars_format::fixed, d);
      want.assign(buf, r.ptr);
      if (d == 0) want += '.';
      if (want.size() > 60) continue;
      want.insert(0, 60 - want.size(), ' ');
      ASSERT_EQ(support::format_records(fmt, std::vector<Item>{fv})[0], want) << fmt << " " << fv;
    }
  }
}

TEST(Format, RepeatsWrapToNewRecords) {
  std::vector<Item> v;
  for (int k = 0; k < 64; ++k) v.emplace_back(static_cast<double>(k));
  // Eight fields of twelve columns make a record of 96. The 64 items fill eight records exactly,
  // and no empty ninth may follow.
  auto recs = support::format_records("(8D12.4)", v);
  ASSERT_EQ(recs.size(), 8u);
  for (const auto& r : recs) EXPECT_EQ(r.size(), 96u);
  EXPECT_EQ(recs[0].substr(0, 24), "  0.0000D+00  0.1000D+01");

  std::vector<Item> ten(v.begin(), v.begin() + 10);
  recs = support::format_records("(8D12.4)", ten);
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[1], "  0.8000D+01  0.9000D+01");

  // Takes the items 1 to 3: fewer than the repeat count leave a short record, not one padded to
  // full width.
  recs = support::format_records("(8D12.4)", std::vector<Item>(v.begin() + 1, v.begin() + 4));
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0], "  0.1000D+01  0.2000D+01  0.3000D+01");

  // Ten fields fit in a record, so three of the thirteen items go to the second.
  std::vector<Item> f13(13, Item(0.05f));
  recs = support::format_records("(10F8.4)", f13);
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[1], "  0.0500  0.0500  0.0500");
}

// The result always has the given length here: R6 is padded with a blank to three characters, and
// R1234 is cut to R12 instead of turning into asterisks.
TEST(Format, TextField) {
  EXPECT_EQ(support::write_field(3, "(a1,I0)", {"R", 6}), "R6 ");
  EXPECT_EQ(support::write_field(3, "(a1,I0)", {"R", 17}), "R17");
  EXPECT_EQ(support::write_field(3, "(a1,I0)", {"R", 1234}), "R12");
  EXPECT_EQ(support::write_field(0, "(a1,I0)", {"R", 1}), "");
}

TEST(Format, FreeFormRecords) {
  struct FreeCase {
    std::vector<Item> items;
    std::string expected;
  };
  // A number takes 16 columns with nine significant digits. From 0.1 up to below 1e9 it is in
  // fixed form, with four blanks where the exponent would stand; zero is fixed too and loses its
  // sign. A record starts with a blank, and one more separates items, except between two texts:
  // "a", "b" give "ab".
  const std::vector<FreeCase> cases = {
      {{78.36f}, "   78.3600006    "},
      {{0.5f}, "  0.500000000    "},
      {{1.0f}, "   1.00000000    "},
      {{0.01f}, "   9.99999978E-03"},
      {{1e-5f}, "   9.99999975E-06"},
      {{0.0f}, "   0.00000000    "},
      {{-2.5f}, "  -2.50000000    "},
      {{0.1f}, "  0.100000001    "},
      {{0.099999999f}, "  0.100000001    "},  // the float nearest 0.1 is above it
      {{123456789.0f}, "   123456792.    "},
      {{1e9f}, "   1.00000000E+09"},
      {{-3e20f}, "  -3.00000006E+20"},
      {{-0.0f}, "   0.00000000    "},
      {{"a", "b", 1.0f, "c"}, " ab   1.00000000     c"},
      {{" Dielectric constant eps=", 78.36f, " is read from the command line"},
       "  Dielectric constant eps=   78.3600006      is read from the command line"},
      {{" xPrefac =", 0.0f, " is read from the command line"},
       "  xPrefac =   0.00000000      is read from the command line"},
      {{}, " "},
  };
  for (const auto& c : cases) EXPECT_EQ(support::free_record(c.items), c.expected);
}

TEST(Format, MisusedFormatIsARunError) {
  // In turn: a real number for I, a text for F, a missing parenthesis, an unknown descriptor, F
  // without its decimals, and an unclosed quote.
  EXPECT_THROW(joined("(I4)", {1.0}), support::RunError);
  EXPECT_THROW(joined("(F8.3)", {"x"}), support::RunError);
  EXPECT_THROW(joined("(A", {"x"}), support::RunError);
  EXPECT_THROW(joined("(Q5)", {1}), support::RunError);
  EXPECT_THROW(joined("(F8)", {1.0}), support::RunError);
  EXPECT_THROW(joined("('abc)", {}), support::RunError);
  // Items beyond a format without data descriptors are not an endless loop.
  EXPECT_EQ(joined("('x')", {1}), "x\n");
}

TEST(TextOut, WritesFileWithLineEnds) {
  // The process number keeps test processes that run side by side from sharing the file.
  std::string path = testing::TempDir() + "textout_test_" + std::to_string(::getpid()) + ".txt";
  {
    support::TextOut f(path);
    support::write(f, "(1x,a,F7.3)", {"x", 1.5});
    support::write(f, "(A/)", {"y"});
    support::write_free(f, {" v=", 2.0f});
    f.close();
    f.close();  // a second close does nothing
  }
  // Opened in binary so that the line ends are compared exactly as written.
  std::FILE* in = std::fopen(path.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  char buf[256];
  std::size_t n = std::fread(buf, 1, sizeof buf, in);
  std::fclose(in);
  // The empty line after y is the record begun by the slash in "(A/)".
  EXPECT_EQ(std::string(buf, n), " x  1.500\ny\n\n  v=   2.00000000    \n");
  std::remove(path.c_str());
}

std::string contents(const std::filesystem::path& p) {
  std::FILE* in = std::fopen(p.string().c_str(), "rb");
  // A text that no test writes, so a missing file cannot be mistaken for an empty one.
  if (!in) return "<missing>";
  std::string s;
  char buf[256];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) s.append(buf, n);
  std::fclose(in);
  return s;
}

void put_file(const std::filesystem::path& p, const std::string& text) {
  std::FILE* out = std::fopen(p.string().c_str(), "wb");
  // A failed assertion returns from this helper only; the calling test goes on.
  ASSERT_NE(out, nullptr);
  std::fwrite(text.data(), 1, text.size(), out);
  std::fclose(out);
}

std::vector<std::string> entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  // Directory order is unspecified, so the names are sorted before they are compared with a list.
  std::sort(names.begin(), names.end());
  return names;
}

std::filesystem::path fresh_dir(const std::string& name) {
  auto dir = std::filesystem::path(testing::TempDir()) / (name + std::to_string(::getpid()));
  // Process numbers come round again, so a folder left by an earlier run is emptied first; a stray
  // entry would upset the checks on the folder's contents.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Only a closed file reaches its name: one that an error cut short, or one discarded, leaves the
// previous file as it was and no temporary file beside it. A device is written in place and
// never removed.
TEST(TextOut, OnlyAClosedFileReplacesItsName) {
  const auto dir = fresh_dir("textout_replace_");
  const auto a = dir / "a";
  put_file(a, "previous\n");
  {
    // Goes out of scope without a close, as it would when an exception unwinds past it.
    support::TextOut cut(a.string());
    support::write(cut, "(A)", {"a line of text"});
  }
  EXPECT_EQ(contents(a), "previous\n");
  support::TextOut dropped(a.string());
  support::write(dropped, "(A)", {"a line of text"});
  dropped.discard();
  EXPECT_EQ(contents(a), "previous\n");
  support::TextOut whole(a.string());
  support::write(whole, "(A)", {"new"});
  whole.close();
  whole.discard();  // a file in place stays
  EXPECT_EQ(contents(a), "new\n");
  // The full listing shows that neither the abandoned file nor the discarded one left a temporary
  // file behind.
  EXPECT_EQ(entries(dir), std::vector<std::string>{"a"});
  if (std::filesystem::is_character_file("/dev/full")) {
    // Opened and given up without a write: removing the name on discard would delete the device
    // itself.
    support::TextOut("/dev/full").discard();
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  }
  std::filesystem::remove_all(dir);
}

// A pair replaces both names or neither: when the second file cannot take its name at the last
// step (a folder came in its way), the first name holds its previous file again.
TEST(TextOut, PairReplacesBothNamesOrNeither) {
  const auto dir = fresh_dir("textout_pair_");
  const auto a = dir / "a", b = dir / "b";
  put_file(a, "previous a\n");
  put_file(b, "previous b\n");
  {
    support::TextOut x(a.string()), y(b.string());
    support::write(x, "(A)", {"new a"});
    support::write(y, "(A)", {"new b"});
    support::close_pair(x, y);
  }
  EXPECT_EQ(contents(a), "new a\n");
  EXPECT_EQ(contents(b), "new b\n");

  support::TextOut x(a.string()), y(b.string());
  support::write(x, "(A)", {"newer a"});
  support::write(y, "(A)", {"newer b"});
  // The folder comes only after both files are open and written, so nothing fails before
  // close_pair has to rename a file onto a directory.
  std::filesystem::remove(b);
  std::filesystem::create_directory(b);
  try {
    support::close_pair(x, y);
    // Reached only if close_pair does not throw; FAIL then returns from the test.
    FAIL() << "the second rename went through a folder";
  } catch (const support::RunError& e) {
    EXPECT_EQ(e.where(), b.string());
  }
  // This is the text of the first, successful pair: "newer a" must have been taken back.
  EXPECT_EQ(contents(a), "new a\n");
  EXPECT_TRUE(std::filesystem::is_directory(b));
  // No temporary file and no saved copy of the earlier a may remain either.
  EXPECT_EQ(entries(dir), (std::vector<std::string>{"a", "b"}));
  std::filesystem::remove_all(dir);
}

TEST(TextOut, UncreatableFileIsARunError) {
  // The constructor itself throws, before anything is written.
  EXPECT_THROW(support::TextOut("/nonexistent-dir/x.txt"), support::RunError);
}

// A device with no room: the write or the close that fails is a run error naming it, every
// later write fails too, and the device stays in place whatever the TextOut does on failing.
TEST(TextOut, FullDeviceFailsAndStays) {
  // Linux provides this device: it opens normally, but writes to it fail for lack of space.
  if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full device";
  struct Case {
    const char* what;
    void (*act)(support::TextOut&);
    bool fails;
  };
  const Case cases[] = {
      {"many records",
       [](support::TextOut& f) {
         // About 1.5 MB in all (15 bytes a record), so that the error can come from a write in the
         // middle and not just from the close.
         for (int k = 0; k < 100000; ++k) support::write(f, "(A)", {"a line of text"});
         f.close();
       },
       true},
      {"one record, then close",
       [](support::TextOut& f) {
         // A record this short may wait in a buffer, in which case the close has to report the
         // error.
         support::write(f, "(A)", {"a line of text"});
         f.close();
       },
       true},
      {"discarded", [](support::TextOut& f) { f.discard(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // The inner block runs the destructor before the device is looked at again below.
      support::TextOut full("/dev/full");
      if (c.fails) {
        try {
          c.act(full);
          // Records the failure without leaving the test, so the checks after it still run.
          ADD_FAILURE() << "no error from /dev/full";
        } catch (const support::RunError& e) {
          EXPECT_EQ(e.where(), "/dev/full");
        }
        EXPECT_THROW(full.put("after the failure"), support::RunError);
      } else {
        c.act(full);
      }
    }
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  }
}

TEST(RunMainDeathTest, LostStandardOutputIsARunError) {
  // Standard output is redirected in the child process, so the test's own stays usable. Status 9
  // tells a failed redirection from the expected 2.
  EXPECT_EXIT(
      {
        if (!std::freopen("/dev/full", "w", stdout)) std::exit(9);
        std::exit(support::run_main("prog", [] { support::print("(1x,a)", {"text"}); }));
      },
      testing::ExitedWithCode(2), "prog: run-time error: standard output");
  // Stop on its own ends with status 0; lost output must turn even that into an error.
  EXPECT_EXIT(
      {
        if (!std::freopen("/dev/full", "w", stdout)) std::exit(9);
        std::exit(support::run_main("prog", [] {
          support::print("(1x,a)", {"text"});
          throw support::Stop{};
        }));
      },
      testing::ExitedWithCode(2), "standard output");
}

}  // namespace

// The keyword file and the lookups in the keyword string.
#include "zol/keywords.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "inputs_fixture.h"
#include "support/text.h"

namespace {

using zol_test::capture;

// Lookup tests put text straight into the keyword string with set; file tests go through read,
// which writes a scratch file first.
class Keywords : public zol_test::Inputs {
 protected:
  // Pads to the full 800 characters but does not change case, so the texts given here must already
  // be in capitals.
  static void set(const std::string& text) { zol::keywrd = support::pad(text, 800); }

  // Reads a keyword file of the given text; returns what it printed.
  zol_test::Printed read(const std::string& text) {
    const std::string p = write("kw", text);
    // capture turns a Stop into the stopped flag but lets other exceptions through, so the
    // RunError tests below can call read_keywords directly.
    return capture([&] { zol::read_keywords(p); });
  }
};

std::string printout(const std::string& text) { return "\n KEYWORDS: \n " + text + "\n\n"; }

// --- Reading the file ---------------------------------------------------------------------

TEST_F(Keywords, LinesAreJoinedUpperCasedAndPrinted) {
  zol_test::Printed p = read("ndiv=4 radii=uff\n");
  EXPECT_FALSE(p.stopped);
  EXPECT_EQ(p.out, printout("NDIV=4 RADII=UFF"));
  EXPECT_EQ(zol::keywrd, support::pad("NDIV=4 RADII=UFF", 800));
  // The filler shows that the whole field is overwritten: UFF plus seven blanks.
  std::string radii(10, '#');
  EXPECT_TRUE(zol::findc("RADII", radii));
  EXPECT_EQ(radii, "UFF       ");
}

TEST_F(Keywords, LinesJoinWithoutSeparator) {
  read("SES\nNDIV=4\n");
  EXPECT_EQ(support::trim_right(zol::keywrd), "SESNDIV=4");
  std::int32_t ndiv = -1;
  // Joined as SESNDIV=4, neither key starts or ends at a blank, so both are missed. The failed
  // findi also sets its result to 0 instead of leaving the -1.
  EXPECT_FALSE(zol::findk("SES"));
  EXPECT_FALSE(zol::findi("NDIV", ndiv));
  EXPECT_EQ(ndiv, 0);

  // The leading blank of the second line is what separates the two keywords.
  read("SES\n NDIV=4\n");
  EXPECT_EQ(support::trim_right(zol::keywrd), "SES NDIV=4");
  EXPECT_TRUE(zol::findk("SES"));
  EXPECT_TRUE(zol::findi("NDIV", ndiv));
  EXPECT_EQ(ndiv, 4);
}

TEST_F(Keywords, ReadingEndsAtBlankOrCommentLine) {
  struct Case {
    std::string file, kept;
  } cases[] = {
      {"# comment\nPSPH\n", ""},        {"PSPH\n\nVDW\n", "PSPH"},
      {"PSPH\n   \nVDW\n", "PSPH"},     {"PSPH\n#VDW\n SAS\n", "PSPH"},
      {"PSPH\n #VDW\n", "PSPH #VDW"},  // '#' past the first column is no comment
      {"PSPH\r\n SAS\r\n", "PSPH SAS"}, {"", ""},
  };
  for (const Case& c : cases) {
    // Starts each case from a blank string, so that keywords kept by the previous one cannot pass
    // for this one's.
    zol::keywrd.assign(800, ' ');
    zol_test::Printed p = read(c.file);
    EXPECT_EQ(p.out, printout(c.kept)) << c.file;
  }
}

TEST_F(Keywords, MissingFileIsCreatedEmpty) {
  const std::string p = path("absent.kw");
  // A missing file is no error: the run goes on with no keywords, and the printout shows a blank
  // line.
  zol_test::Printed out = capture([&] { zol::read_keywords(p); });
  EXPECT_EQ(out.out, "\n KEYWORDS: \n \n\n");
  EXPECT_TRUE(std::filesystem::exists(p));
  EXPECT_EQ(std::filesystem::file_size(p), 0u);
}

// The parent directory does not exist, so creating the empty file fails as well.
TEST_F(Keywords, FileThatCannotBeCreatedIsRunError) {
  EXPECT_THROW(zol::read_keywords(path("no/such/dir/kw")), support::RunError);
}

TEST_F(Keywords, NameThatIsNoFileIsRunError) {
  // A dangling link is not followed to create its target elsewhere.
  const std::string target = path("target.kw");
  std::filesystem::create_symlink(target, path("link.kw"));
  EXPECT_THROW(zol::read_keywords(path("link.kw")), support::RunError);
  // Creating the file through the link would have made the target, so its absence shows that the
  // link was refused.
  EXPECT_FALSE(std::filesystem::exists(target));
  // A directory cannot be read as a keyword list.
  std::filesystem::create_directory(path("kw.d"));
  EXPECT_THROW(zol::read_keywords(path("kw.d")), support::RunError);
  EXPECT_EQ(zol::keywrd, std::string(800, ' '));
}

TEST_F(Keywords, LongLineContributesItsFirst100Characters) {
  // 4 + 95 + 1 makes 100 characters, so X is the last one kept and the 19 Ys are dropped.
  const std::string line = "PSPH" + std::string(95, ' ') + "X" + std::string(19, 'Y');
  read(line + "\n");
  EXPECT_EQ(support::trim_right(zol::keywrd), "PSPH" + std::string(95, ' ') + "X");
}

// Lines of 100 characters that end in a letter, so that trimming takes nothing.
std::string lines_of_100(int n) {
  std::string file;
  for (int k = 0; k < n; ++k) file += std::string(99, 'a') + "b\n";
  return file;
}

TEST_F(Keywords, StringKeeps800CharactersOfUpTo999) {
  zol_test::Printed p = read(lines_of_100(8) + std::string(50, 'c') + "\n");  // 850 characters
  EXPECT_FALSE(p.stopped);
  std::string kept;
  // Eight lines of 100 fill the 800 places exactly, so nothing of the line of Cs is kept, here or
  // in the longer file below.
  for (int k = 0; k < 8; ++k) kept += std::string(99, 'A') + "B";
  EXPECT_EQ(zol::keywrd, kept);
  EXPECT_EQ(p.out, printout(kept));

  // 900 + 99 is the largest total that is accepted; the excess over 800 is dropped without a
  // message.
  p = read(lines_of_100(9) + std::string(99, 'c') + "\n");  // 999 characters
  EXPECT_FALSE(p.stopped);
  EXPECT_EQ(zol::keywrd, kept);
}

TEST_F(Keywords, ThousandCharactersStopTheRun) {
  zol_test::Printed p = read(lines_of_100(10));
  EXPECT_TRUE(p.stopped);
  EXPECT_EQ(p.out, "Too many keywords: stop\n");

  // Leading blanks count, trailing blanks do not.
  std::string file;
  // Each line is 104 characters in the file but counts as 100 once its trailing blanks are gone.
  for (int k = 0; k < 9; ++k) file += std::string(99, 'a') + "b    \n";
  // 900 + 1 + 98 = 999 passes only just. One more z makes 1000 and stops the run, which it would
  // not do if the leading blank were not counted.
  p = read(file + " " + std::string(98, 'z') + "\n");
  EXPECT_FALSE(p.stopped);
  p = read(file + " " + std::string(99, 'z') + "\n");
  EXPECT_TRUE(p.stopped);
  EXPECT_EQ(p.out, "Too many keywords: stop\n");
}

// --- Lookups --------------------------------------------------------------------------------

TEST_F(Keywords, FlagNeedsBlankOrEndOnBothSides) {
  // A key followed by = or by another letter is not a flag, but the search goes on past such a
  // near match, as in SASX SAS.
  struct Case {
    std::string keywords, key;
    bool found;
  } cases[] = {
      {"SES", "SES", true},      {"PSPH SES", "ses", true},  // the flag's key is upper-cased
      {"DMAT=1", "DMAT", false}, {"VDW_SCALE=1.1", "VDW", false},
      {"XSAS", "SAS", false},    {"SASX SAS", "SAS", true},
      {"", "SES", false},
  };
  for (const Case& c : cases) {
    set(c.keywords);
    EXPECT_EQ(zol::findk(c.key), c.found) << c.keywords << " / " << c.key;
  }
  set(std::string(797, ' ') + "SES");  // the key ends the string
  EXPECT_TRUE(zol::findk("SES"));
}

TEST_F(Keywords, IntegerAndRealValues) {
  // The = must follow the key directly, while blanks after it are skipped. The first complete
  // match wins, a comma or slash in place of a number counts as a found 0, and D is accepted as
  // exponent letter, so 2.5D-1 is 0.25.
  struct Case {
    std::string keywords;
    bool found;
    double value;
  } cases[] = {
      {"RSLV=1.2 RSLV=1.5", true, 1.2},
      {"RSLV=,", true, 0},
      {"RSLV=/", true, 0},
      {"RSLV= 1.2", true, 1.2},
      {"RSLV =1.2", false, 0},
      {"XRSLV=1 RSLV=2", true, 2},
      {"RSLV RSLV=3", true, 3},
      {"RSLV=1.2 NDIV=4", true, 1.2},
      {"RSLV=2.5D-1", true, 0.25},
  };
  for (const Case& c : cases) {
    set(c.keywords);
    // The preset -7 shows that a lookup that finds nothing still writes 0.
    double v = -7;
    EXPECT_EQ(zol::findr("RSLV", v), c.found) << c.keywords;
    EXPECT_EQ(v, c.value) << c.keywords;
  }
  set("NDIV=4");
  std::int32_t n = -1;
  EXPECT_TRUE(zol::findi("NDIV", n));
  EXPECT_EQ(n, 4);
  set("SES NDIV=5");
  EXPECT_TRUE(zol::findi("NDIV", n));
  EXPECT_EQ(n, 5);
  set(std::string(796, ' ') + "RSLV");  // no room for "="
  double v = 1;
  // The key fills the last four places, so the search has to end without looking for = beyond the
  // string.
  EXPECT_FALSE(zol::findr("RSLV", v));
  EXPECT_EQ(v, 0);
}

TEST_F(Keywords, MalformedValuesAreRunErrors) {
  std::int32_t n = 0;
  double v = 0;
  set("NDIV=4.5");
  // A fraction is refused and not cut down to 4.
  EXPECT_THROW(zol::findi("NDIV", n), support::RunError);
  set("RSLV=1.4x");
  EXPECT_THROW(zol::findr("RSLV", v), support::RunError);
  set("RSLV=");
  EXPECT_THROW(zol::findr("RSLV", v), support::RunError);
  set("RSLV= NDIV=3");
  // Blanks after = are skipped, so the next keyword is taken for the value and fails as a number.
  EXPECT_THROW(zol::findr("RSLV", v), support::RunError);
}

TEST_F(Keywords, ListValues) {
  // The count is one more than the number of commas. The list separated by blanks therefore counts
  // as 1, and only its first value is checked.
  struct Case {
    std::string keywords;
    std::int32_t count;
    std::vector<double> values;
  } cases[] = {
      {"C1=(0.5,0.5,0.5,2)", 4, {0.5, 0.5, 0.5, 2}},
      {"C1=(0.5 0.5 0.5 2)", 1, {0.5}},
      {"C1=(1,2,3)", 3, {1, 2, 3}},
      {"PSPH C1=(1, 2,3 ,4) NDIV=3", 4, {1, 2, 3, 4}},
      {"C1X=(9) C1=[7,8)", 2, {7, 8}},  // the character after "=" is not looked at
  };
  for (const Case& c : cases) {
    set(c.keywords);
    std::array<double, 4> v{-1, -1, -1, -1};
    std::int32_t count = -1;
    EXPECT_TRUE(zol::findmr("C1", count, v)) << c.keywords;
    EXPECT_EQ(count, c.count) << c.keywords;
    for (std::size_t k = 0; k < c.values.size(); ++k) EXPECT_EQ(v[k], c.values[k]) << c.keywords;
  }
  set("PSPH");
  std::array<double, 4> v{-1, -1, -1, -1};
  std::int32_t count = -1;
  EXPECT_FALSE(zol::findmr("C1", count, v));
  // A missing list sets the count to 0 but leaves the values alone, whereas findr clears its
  // result.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(v[0], -1);
}

TEST_F(Keywords, ListLongerThanTheCallersRoomIsCountedNotStored) {
  set("C1=(1,2,3,4,5,6)");
  // The array has six places but the lookup is given four, so the two -1 entries at the end would
  // reveal a write past the span.
  std::array<double, 6> store{-1, -1, -1, -1, -1, -1};
  std::int32_t count = 0;
  EXPECT_TRUE(zol::findmr("C1", count, std::span<double>(store.data(), 4)));
  // The count can exceed the room given, so a caller must not use it unchecked as the number of
  // stored values.
  EXPECT_EQ(count, 6);
  EXPECT_EQ(store, (std::array<double, 6>{1, 2, 3, 4, -1, -1}));

  // Many commas: count follows the turned commas, the short list still fails.
  set("C1=(" + std::string(30, ',') + "1)");
  EXPECT_THROW(zol::findmr("C1", count, std::span<double>(store.data(), 4)), support::RunError);
}

TEST_F(Keywords, ShortListsAreRunErrors) {
  std::array<double, 4> v{};
  std::int32_t count = 0;
  set("C1=(1,2,3,)");
  EXPECT_THROW(zol::findmr("C1", count, v), support::RunError);
  // Three commas make a count of 4, and it is already set when the missing fourth value raises the
  // error.
  EXPECT_EQ(count, 4);
  set("C1=1,2,3,4");
  EXPECT_THROW(zol::findmr("C1", count, v), support::RunError);
}

TEST_F(Keywords, TextValues) {
  // Unlike a number, a text value ends at the first blank, so RADII= UFF yields an empty field. A
  // free-standing RADII also ends the search, though RSLV RSLV=3 is found above. Text longer than
  // the field is cut.
  struct Case {
    std::string keywords;
    bool found;
    std::string field;  // 10 characters, "##########" when untouched
  } cases[] = {
      {"NDIV=4 RADII=UFF", true, "UFF       "},
      {"RADII= UFF", true, "          "},
      {"RADII RADII=UFF", false, "##########"},
      {"RADIIX=1 RADII=UFF", true, "UFF       "},
      {"XRADII=RS", false, "##########"},
      {"RADII=BONDIBONDIBONDI", true, "BONDIBONDI"},
      {"", false, "##########"},
  };
  for (const Case& c : cases) {
    set(c.keywords);
    std::string field(10, '#');
    EXPECT_EQ(zol::findc("RADII", field), c.found) << c.keywords;
    EXPECT_EQ(field, c.field) << c.keywords;
  }
  const std::string name(70, 'S');
  set("SURFACE=" + name);
  std::string file(60, ' ');
  EXPECT_TRUE(zol::findc("SURFACE", file));
  // findc cuts the name to the 60 places of the caller's string, while find_text returns all 70.
  EXPECT_EQ(file, name.substr(0, 60));
  std::string whole = "old";
  EXPECT_TRUE(zol::find_text("SURFACE", whole));
  EXPECT_EQ(whole, name);
  set("SURFACE SURFACE=X");
  EXPECT_FALSE(zol::find_text("SURFACE", whole));
  // A failed find_text leaves the caller's string as it was.
  EXPECT_EQ(whole, name);
  set(std::string(792, ' ') + "SURFACE=");  // "=" at the last position
  // 792 + 8 fills the string, so no character follows the =. The key still counts as found, with a
  // blank value.
  EXPECT_TRUE(zol::findc("SURFACE", file));
  EXPECT_EQ(file, std::string(60, ' '));
}

TEST_F(Keywords, LongxAndEmpty) {
  // The result is the position of the last nonblank character counted from 1, and 1 at the least,
  // even for an empty string.
  EXPECT_EQ(zol::longx("abc  "), 3);
  EXPECT_EQ(zol::longx("    "), 1);
  EXPECT_EQ(zol::longx(""), 1);
  EXPECT_EQ(zol::longx(" a b"), 4);
  EXPECT_TRUE(zol::empty(""));
  EXPECT_TRUE(zol::empty("   "));
  EXPECT_TRUE(zol::empty("#PSPH"));
  EXPECT_FALSE(zol::empty(" #PSPH"));
  EXPECT_FALSE(zol::empty("\t"));  // only the blank is blank
}

}  // namespace

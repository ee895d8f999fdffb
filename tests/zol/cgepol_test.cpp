/*
 * Runs the cavity builder cgepol on keyword text and atoms, then checks what it prints, the areas
 * and volumes it returns and the spheres and tesserae it leaves behind. Keywords reach it through
 * the global zol::keywrd; results come back both as arguments and in the global tables csfe
 * (spheres) and pun (tesserae), whose entries count from 1. The run() helper keeps the order a
 * build needs: keywords, atoms, cleared tesserae, then the captured call. Each build writes to the
 * same tables, so a test that compares two builds must copy the first one's entries before it
 * starts the second.
 */
#include "surface/cgepol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/errors.h"
#include "support/text.h"
#include "surface/solvent_excluded.h"
#include "surface/surface_helpers.h"
#include "surface/tables.h"
#include "zol/globals.h"

namespace {

using Z = surf::ZolConfig;

constexpr const char* kSesHeader =
    "\n The solvent-excluding surface is calculated using the GEPOL93 program \n"
    " Cavity: GEPOL93 surface algorithm\n";

// The keyword text is a fixed field of 800 characters and the charge type one of 20, so both are
// filled up with blanks. Each call replaces the whole text, and no keyword survives from an
// earlier case.
void set_keywords(const std::string& k) {
  zol::keywrd = support::pad(k, 800);
  zol::solvent.qtype = support::pad("CM5", 20);
}

surf::Settings options(const std::string& k) {
  set_keywords(k);
  surf::Settings s;
  surf::gset(s);
  return s;
}

// Capture starts after gset has read the keywords, so the returned text is what gwrite alone
// prints.
std::string header(const std::string& k) {
  const auto s = options(k);
  surftest::start_capture();
  surf::gwrite(s);
  return surftest::end_capture();
}

TEST(Cgepol, DefaultsAndSurfaceKind) {
  const auto s = options("");
  EXPECT_EQ(s.kind, "ESURF");
  EXPECT_EQ(s.ndiv, 3);
  EXPECT_EQ(s.rslv, 1.4);
  EXPECT_EQ(s.rmin, 0.5);
  EXPECT_EQ(s.ofac, 0.8);
  EXPECT_EQ(s.dvec, 1.0);
  EXPECT_FALSE(s.reduce || s.pvec || s.psph || s.prt);
  EXPECT_EQ(s.sphfile, support::pad("gepol.sph", 80));
  EXPECT_EQ(s.vecfile, support::pad("gepol.bin", 80));
  EXPECT_EQ(surf::penta<Z>.jvt1[1][60], 32);
  EXPECT_EQ(surf::penta<Z>.jvt1[3][60], 31);
  EXPECT_EQ(surf::penta<Z>.jvt2[1][4], 6);

  // SES wins over SAS and VDW, and SAS wins over VDW, whatever the order in the text. XSAS does
  // not count as SAS, so that case falls back to the default ESURF.
  const struct {
    const char* keys;
    const char* kind;
  } kinds[] = {{"SAS VDW", "ASURF"},
               {"VDW SES", "ESURF"},
               {"VDW", "WSURF"},
               {"VDW SAS SES", "ESURF"},
               {"XSAS", "ESURF"}};
  for (const auto& k : kinds) EXPECT_EQ(options(k.keys).kind, k.kind) << k.keys;

  // An explicit zero must be kept as a value and not be taken for a missing keyword, which would
  // bring back defaults such as 3 for NDIV or 1.4 for RSLV.
  const auto z = options("NDIV=0 RSLV=0 RMIN=0 OFAC=0 DVEC=0 REDUCE PSPH PVEC PRT_GEPOL");
  EXPECT_EQ(z.ndiv, 0);
  EXPECT_EQ(z.rslv, 0);
  EXPECT_EQ(z.rmin, 0);
  EXPECT_EQ(z.ofac, 0);
  EXPECT_EQ(z.dvec, 0);
  EXPECT_TRUE(z.reduce && z.psph && z.pvec && z.prt);
}

TEST(Cgepol, Headers) {
  // The file name is printed at its full width of 80: 9 characters of gepol.bin and 71 blanks. The
  // sign of DVEC gives the direction and its absolute value the length, so -2 prints 2.00000 and
  // inward; a DVEC of 0 also counts as inward.
  const std::string pvec_neg =
      " The file with the Vectors is\n"
      " gepol.bin" +
      std::string(71, ' ') +
      "\n"
      " DVEC =  -2.00000  then:\n"
      " The module of the vectors is =   2.00000\n"
      " The vectors are pointing inward\n\n";
  const struct {
    const char* keys;
    std::string text;
  } cases[] = {
      {"", kSesHeader},
      {"ASSIGN PDIS", kSesHeader},
      {"VDW NDIV=4",
       "\n The Van der Waals Surface is calculated\n"
       " ---------------------------------------\n"
       " NDIV                                  =   4\n\n"},
      {"SAS RSLV=0",
       "\n The Accessible Surface is calculated\n"
       " ------------------------------------\n"
       " NDIV                                  =   3\n"
       " The radius of the solvent(RSLV) is    =   0.00000\n\n"},
      {"PVEC DVEC=-2", kSesHeader + pvec_neg},
      {"PVEC DVEC=0 VDW",
       "\n The Van der Waals Surface is calculated\n"
       " ---------------------------------------\n"
       " NDIV                                  =   3\n\n"
       " The file with the Vectors is\n"
       " gepol.bin" +
           std::string(71, ' ') +
           "\n"
           " DVEC =   0.00000  then:\n"
           " The module of the vectors is =   0.00000\n"
           " The vectors are pointing inward\n\n"},
      {"PVEC", std::string(kSesHeader) + " The file with the Vectors is\n gepol.bin" +
                   std::string(71, ' ') +
                   "\n DVEC =   1.00000  then:\n The module of the vectors is =   1.00000\n"
                   " The vectors are pointing outward\n\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(header(c.keys), c.text) << c.keys;
}

TEST(Cgepol, NdivAboveFiveStopsBeforeTheHeader) {
  set_keywords("NDIV=6 VDW");
  surftest::start_capture();
  std::int32_t np = 0, ns = 0;
  double area = 0, volume = 0;
  // The solute has no atoms, so the stop can only come from the check of NDIV.
  EXPECT_THROW(surf::cgepol(np, area, volume, 0, ns), support::Stop);
  const std::string out = surftest::end_capture();
  EXPECT_EQ(out.find("Van der Waals"), std::string::npos);
  EXPECT_EQ(out, " NDIV = 6 exceeds the largest subdivision level, 5: stop\n");
}

// The results start at -1, a value no finished build should return, so a result that cgepol leaves
// unset does not pass for a real zero.
struct Build {
  std::int32_t np = -1, ns = -1;
  double area = -1, volume = -1;
  std::string out;
};

// The atoms, by element and centre, into an empty sphere table; returns their count.
std::int32_t place(const std::vector<surftest::Atom>& atoms) {
  auto& s = surf::csfe<Z>;
  surftest::load<Z>({});
  std::int32_t n = 0;
  for (const auto& a : atoms) {
    // The count goes up before the writes because slot 1 holds the first atom. Only centre and
    // element are filled in here; the radii are left to cgepol, which takes them from the element
    // and the keywords.
    ++n;
    s.xe[n] = a.x;
    s.ye[n] = a.y;
    s.ze[n] = a.z_;
    s.iz[n] = a.z;
  }
  return n;
}

Build run(const std::string& keys, const std::vector<surftest::Atom>& atoms) {
  set_keywords(keys);
  const std::int32_t natom = place(atoms);
  // Tesserae of an earlier run are wiped first, so that the checks on pun cannot pass on old
  // entries.
  surftest::clear_pun<Z>();
  Build r;
  surftest::start_capture();
  surf::cgepol(r.np, r.area, r.volume, natom, r.ns);
  r.out = surftest::end_capture();
  return r;
}

TEST(Cgepol, BuildsByKind) {
  // This is the rounded constant the expected areas rest on, not the closest value of 4 pi
  // (12.5663706). For the oxygen sphere the two differ by about 3e-6 in area, far more than the
  // tolerance of 1e-9.
  const double four_pi = 12.566372;
  // One oxygen atom, van der Waals and accessible.
  auto r = run("VDW", {{8, 1, 2, 3}});
  EXPECT_EQ(r.np, 60);
  EXPECT_EQ(r.ns, 1);
  EXPECT_NEAR(r.area, four_pi * 1.52 * 1.52, 1e-9);
  EXPECT_NEAR(r.volume, four_pi * 1.52 * 1.52 * 1.52 / 3, 1e-9);
  r = run("SAS", {{8, 1, 2, 3}});
  EXPECT_NEAR(r.area, four_pi * 2.92 * 2.92, 1e-9);
  // For the accessible surface the table keeps the enlarged radius, 1.52 + 1.4 = 2.92, and not the
  // bare atomic one.
  EXPECT_EQ(surf::csfe<Z>.re[1], 1.52 + 1.4);

  // No tesserae at level 0, none for a solute of no atoms.
  r = run("VDW NDIV=0", {{8, 1, 2, 3}});
  EXPECT_EQ(r.np, 0);
  EXPECT_EQ(r.area, 0);
  EXPECT_EQ(r.volume, 0);
  // The replaced radius is reported although no atom uses it.
  r = run("VDW R1=1.0", {});
  EXPECT_NE(r.out.find(" R of 1 is replaced by 1.000\n"), std::string::npos);
  EXPECT_EQ(r.np, 0);
  EXPECT_EQ(r.ns, 0);
  EXPECT_EQ(r.area, 0);

  // A hidden oxygen makes the volume 0 and carries nothing.
  r = run("VDW R8=-1.52", {{8, 0, 0, 0}, {6, 1.2, 0, 0}});
  EXPECT_GT(r.np, 0);
  EXPECT_GT(r.area, 0);
  EXPECT_EQ(r.volume, 0);
  // The carbon is sphere 2, so this shows that no tessera sits on the hidden oxygen, sphere 1.
  for (int k = 1; k <= r.np; ++k) EXPECT_EQ(surf::pun<Z>.iso[k], 2);

  // Progress lines of a van der Waals build, in pipeline order.
  r = run("VDW PRT_GEPOL NDIV=1", {{1, 0, 0, 0}});
  const std::string steps[] = {" ===> Start Subroutine TES ", " ===> Start Subroutine DIVIDE ",
                               " ===> Start Subroutine GEOCAV ", " ===> Start Subroutine VOLARE "};
  std::size_t at = 0;
  for (const auto& s : steps) {
    const auto p = r.out.find("\n" + s + "\n", at);
    ASSERT_NE(p, std::string::npos) << s;
    // The next search starts one character past this match, which forces the order of the steps.
    // The newline that ends one line is still ahead and can serve as the leading newline of the
    // next.
    at = p + 1;
  }
}

TEST(Cgepol, IllAtomStopsAfterTheHeader) {
  set_keywords("VDW");
  auto& c = surf::csfe<Z>;
  c.iz[1] = 6;
  c.iz[2] = 99;
  std::int32_t np = 0, ns = 0;
  double area = 0, volume = 0;
  surftest::start_capture();
  EXPECT_THROW(surf::cgepol(np, area, volume, 2, ns), support::Stop);
  EXPECT_EQ(surftest::end_capture(),
            "\n The Van der Waals Surface is calculated\n"
            " ---------------------------------------\n"
            " NDIV                                  =   3\n\n"
            " Atom 2 has ill NI\n");
}

// Whole solvent-excluding builds of shipped molecules through zol's entry.

struct QuickSearches {
  // Turns the quick searches on or off for one scope. The destructor sets them to true, not to
  // their former value, and it also runs when an assertion leaves the test early.
  explicit QuickSearches(bool on) { surf::quick_searches = on; }
  ~QuickSearches() { surf::quick_searches = true; }
};

const auto& S() { return surf::csfe<Z>; }

std::vector<surftest::Atom> atoms_of(const std::string& name) {
  return surftest::read_atoms(std::string(EXAMPLES_DIR) + "/" + name + ".charges");
}

// The atoms of a shipped molecule, as the sphere set-up leaves them; returns their count.
std::int32_t molecule(const std::string& name) { return place(atoms_of(name)); }

Build run_cgepol(const std::string& name, const std::string& keys) {
  return run(keys, atoms_of(name));
}

TEST(AddedSpheres, QuickSearchesChangeNoOutcome) {
  for (const char* name : {"toluene", "ethyl_acetate", "trifluoroethanol"}) {
    SCOPED_TRACE(name);
    const Build fast = run_cgepol(name, "NDIV=4");
    // This must be a copy: the slow build overwrites the global table, and through a reference the
    // loop below would compare that table with itself.
    const auto table = surf::csfe<Z>;
    Build slow;
    {
      QuickSearches off(false);
      slow = run_cgepol(name, "NDIV=4");
    }
    ASSERT_EQ(fast.ns, slow.ns);
    // More spheres than atoms means that some were added; without them the comparison would not
    // exercise the searches for added spheres.
    EXPECT_GT(fast.ns, static_cast<std::int32_t>(atoms_of(name).size()));
    for (std::int32_t k = 1; k <= fast.ns; ++k) {
      EXPECT_EQ(table.xe[k], S().xe[k]);
      EXPECT_EQ(table.re[k], S().re[k]);
      EXPECT_EQ(table.iuse[k], S().iuse[k]);
    }
    EXPECT_EQ(fast.area, slow.area);
  }
}

TEST(AddedSpheres, SolventExcludingSurfaceLiesBetweenTheOthers) {
  for (const char* name : {"benzene", "n_hexane", "ethyl_acetate", "bromobenzene", "acetamide"}) {
    SCOPED_TRACE(name);
    const Build vdw = run_cgepol(name, "VDW");
    const Build sas = run_cgepol(name, "SAS");
    // The solvent-excluding build comes last because the loop below reads its tesserae from the
    // global table.
    const Build ses = run_cgepol(name, "");
    const std::int32_t natom = molecule(name);
    ASSERT_GT(vdw.np, 0);
    EXPECT_LT(ses.area, vdw.area);
    EXPECT_LT(ses.area, 0.6 * sas.area);
    EXPECT_GT(ses.volume, vdw.volume);
    EXPECT_LT(ses.volume, sas.volume);
    const auto& t = surf::pun<Z>;
    for (std::int32_t k = 1; k <= ses.np; ++k) {
      ASSERT_GE(t.isa[k], 1);
      ASSERT_LE(t.isa[k], natom);
      // A tessera on an atom belongs to that same atom. One on an added sphere, numbered above
      // natom, must still be assigned to some atom through isa.
      if (t.iso[k] <= natom) {
        EXPECT_EQ(t.isa[k], t.iso[k]);
      }
    }
  }
}

TEST(AddedSpheres, HiddenHydrogensPairButCarryNoTesserae) {
  const auto natom = static_cast<std::int32_t>(atoms_of("toluene").size());
  const Build b = run_cgepol("toluene", "R1=-1.2 PRT_GEPOL");
  const std::string& out = b.out;
  EXPECT_NE(out.find("\n ===> Start Subroutine SHELL \n\n ===> Start Subroutine BULK \n"),
            std::string::npos);
  EXPECT_NE(out.find(" Number of coordinates with IUSE  5="), std::string::npos);
  ASSERT_GT(b.np, 0);
  EXPECT_GT(b.ns, natom);
  EXPECT_EQ(b.volume, 0);
  const auto& t = surf::pun<Z>;
  for (std::int32_t k = 1; k <= b.np; ++k) {
    ASSERT_GE(t.isa[k], 1);
    ASSERT_LE(t.isa[k], natom);
    const int state = S().iuse[t.isa[k]];
    EXPECT_TRUE(state != surf::kHidden && state != surf::kHiddenNear) << k;
    // The sphere number is tested first, because only spheres up to natom are atoms whose element
    // can be looked up.
    EXPECT_TRUE(t.iso[k] > natom || S().iz[t.iso[k]] != 1) << "a hydrogen carries " << k;
  }
}

TEST(AddedSpheres, SolventExcludingAreaConvergesWithNdiv) {
  for (const char* name : {"toluene", "dioxane_1_4"}) {
    SCOPED_TRACE(name);
    // Indexed directly by NDIV, so six entries are needed to reach level 5; entries 0 to 2 stay
    // unused.
    double a[6]{}, v[6]{};
    for (int ndiv = 3; ndiv <= 5; ++ndiv) {
      const Build b = run_cgepol(name, "NDIV=" + std::to_string(ndiv));
      a[ndiv] = b.area;
      v[ndiv] = b.volume;
    }
    EXPECT_LT(std::abs(a[5] - a[4]), 0.02 * a[5]);
    EXPECT_LT(std::abs(v[5] - v[4]), 0.01 * v[5]);
    // The step from level 4 to 5 may not exceed the step from 3 to 4, with a slack of 0.5 % of the
    // area in case both are already tiny.
    EXPECT_LT(std::abs(a[5] - a[4]), std::abs(a[4] - a[3]) + 0.005 * a[5]);
  }
}

}  // namespace

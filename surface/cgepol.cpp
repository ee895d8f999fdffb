// zol's surface entry: options, header and the order of the steps for each surface kind.
#include "surface/cgepol.h"

#include <cmath>

#include "support/errors.h"
#include "support/format.h"
#include "support/text.h"
#include "surface/config.h"
#include "surface/radii.h"
#include "surface/reports.h"
#include "surface/solvent_excluded.h"
#include "surface/steps.h"
#include "zol/keywords.h"

namespace surf {

namespace {

using Z = ZolConfig;

// Absent keys keep their defaults; a present key takes its value, 0 included.
void real_option(std::string_view key, double& value) {
  // The value goes through a local, so the default changes only when findr reports the key.
  double v = 0;
  if (zol::findr(key, v)) value = v;
}

}  // namespace

// Fills the settings in a fixed order: defaults first, then the keys that are present. If several
// surface keys are given, SES wins over SAS and SAS over VDW; with none the kind is ESURF.
void gset(Settings& set) {
  if (zol::findk(zol::key("SES"))) {
    set.kind = "ESURF";
  } else if (zol::findk(zol::key("SAS"))) {
    set.kind = "ASURF";
  } else if (zol::findk(zol::key("VDW"))) {
    set.kind = "WSURF";
  } else {
    set.kind = "ESURF";
  }
  set.reduce = zol::findk(zol::key("REDUCE"));
  set.prt = zol::findk(zol::key("PRT_GEPOL"));
  // ASSIGN and PDIS are looked up and change nothing: tesserae are always assigned in a
  // solvent-excluding build.
  (void)zol::findk(zol::key("ASSIGN"));
  set.pvec = zol::findk(zol::key("PVEC"));
  set.psph = zol::findk(zol::key("PSPH"));
  (void)zol::findk(zol::key("PDIS"));
  set.sphfile = support::pad("gepol.sph", 80);
  // Only printed in the PVEC header: no vectors file is written.
  set.vecfile = support::pad("gepol.bin", 80);

  // Level 3 divides each of the 60 main triangles into 16 leaves, 960 sample points per sphere;
  // each further level multiplies that by four.
  set.ndiv = 3;
  std::int32_t n = 0;
  if (zol::findi(zol::key("NDIV"), n)) set.ndiv = n;
  set.rslv = 1.4;
  set.rmin = 0.5;
  set.ofac = 0.8;
  set.dvec = 1.0;
  real_option(zol::key("RSLV"), set.rslv);
  real_option(zol::key("RMIN"), set.rmin);
  real_option(zol::key("OFAC"), set.ofac);
  real_option(zol::key("DVEC"), set.dvec);

  if (set.ndiv > max_ndiv) {
    support::print("(A,I0,A,I0,A)",
                   {" NDIV = ", set.ndiv, " exceeds the largest subdivision level, ",
                    std::int32_t{max_ndiv}, ": stop"});
    throw support::Stop{};
  }
  // Reached only once NDIV has passed the limit; cgepol relies on this call having been made
  // before it divides the triangles.
  store_penta<Z>();
}

void gwrite(const Settings& set) {
  using support::print;
  constexpr const char* ndiv_label = " NDIV                                  =  ";
  if (set.kind == "WSURF") {
    print("(/A)", {" The Van der Waals Surface is calculated"});
    print("(A)", {" ---------------------------------------"});
    print("(A,I2/)", {ndiv_label, set.ndiv});
  } else if (set.kind == "ASURF") {
    print("(/A)", {" The Accessible Surface is calculated"});
    print("(A)", {" ------------------------------------"});
    print("(A,I2)", {ndiv_label, set.ndiv});
    print("(A,F10.5/)", {" The radius of the solvent(RSLV) is    =", set.rslv});
  } else {
    print("(/A,a)",
          {" The solvent-excluding surface is calculated", " using the GEPOL93 program "});
    print("(1x,A,a)", {"Cavity: GEPOL93", " surface algorithm"});
  }
  if (set.pvec) {
    print("(A)", {" The file with the Vectors is"});
    print("(1X,A)", {set.vecfile});
    print("(A,F10.5,A)", {" DVEC =", set.dvec, "  then:"});
    // The sign of DVEC carries only the direction, so the length is printed without it: -2 gives a
    // module of 2 and vectors pointing inward.
    print("(A,F10.5)", {" The module of the vectors is =", std::abs(set.dvec)});
    print("(A/)", {set.dvec > 0 ? " The vectors are pointing outward"
                                : " The vectors are pointing inward"});
  }
}

void cgepol(std::int32_t& np, double& area, double& volume, std::int32_t natom, std::int32_t& ns) {
  Settings set;
  gset(set);
  gwrite(set);
  bool hidden = false;
  xcoord(natom, hidden);
  // The atoms hold entries 1 to natom and added spheres follow them. Pruning relies on this split:
  // it compacts only the entries above natom.
  ns = natom;
  const bool prt = set.prt;
  pcount(natom, ns, set.kind, prt);
  tes<Z>(prt);
  // This has to come before the ESURF steps, since bulk, crea and clean5 sample spheres at the
  // leaf points for this same level.
  divide<Z>(set.ndiv, prt);
  if (set.kind == "ESURF") {
    // Runs before bulk and crea because both pair only spheres whose state allows it, and shell
    // gives that state to hidden spheres near a visible one.
    if (hidden) shell(ns, prt, set.rslv);
    bulk(natom, ns, set.ndiv, set.ofac, set.rslv, prt);
    pcount(natom, ns, set.kind, prt);
    // Dropping covered spheres that no surface point needs renumbers the added ones and frees
    // entries before crea appends its own. crea starts its first pass over the whole table, so it
    // depends on no earlier numbering.
    clean5(natom, ns, set.ndiv, prt, Z::mc);
    pcount(natom, ns, set.kind, prt);
    crea(natom, ns, set.rmin, set.ofac, set.rslv, prt, set.ndiv);
    pcount(natom, ns, set.kind, prt);
    // crea leaves covered spheres of its own, so the table is cleaned again before the tesserae
    // are built.
    clean5(natom, ns, set.ndiv, prt, Z::mc);
    pcount(natom, ns, set.kind, prt);
  } else if (set.kind == "ASURF") {
    sum<Z>(ns, set.rslv, "SUMA", prt);
  }
  geocav<Z>(ns, np, set.ndiv, hidden, prt);
  // bulk and crea, which append spheres beyond the atoms, run for this kind alone.
  if (set.kind == "ESURF") assign1<Z>(np, natom, hidden, prt);
  volare<Z>(np, prt, hidden, area, volume);
  if (set.psph) prisph(natom, ns, np, set.reduce, set.sphfile, prt);
}

}  // namespace surf

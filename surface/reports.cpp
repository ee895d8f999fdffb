// zol's surface progress reports: the census of sphere states, the radius histogram, and the
// sphere file with the surface area each sphere was given.
#include "surface/reports.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "support/format.h"
#include "support/text.h"
#include "surface/config.h"
#include "surface/tables.h"

namespace surf {

namespace {

using Z = ZolConfig;

// Counts the states of spheres first..last. An empty range, as for added spheres when ns equals
// natom, prints nothing, because the heading waits for the first non-zero count.
void census(std::int32_t first, std::int32_t last, const char* heading) {
  std::array<std::int32_t, 7> count{};
  for (std::int32_t k = first; k <= last; ++k) {
    const int code = csfe<Z>.iuse[k];
    if (code >= 1 && code <= 6) ++count[code];
  }
  bool headed = false;
  for (std::int32_t code = 1; code <= 6; ++code) {
    if (count[code] == 0) continue;
    if (!headed) support::print("(A)", {heading});
    headed = true;
    support::print("(A,I2,A,I7)", {" Number of coordinates with IUSE ", code, "=", count[code]});
  }
}

}  // namespace

// With prt off, stat is skipped as well; it has no switch of its own.
void pcount(std::int32_t natom, std::int32_t ns, const std::string& kind, bool prt) {
  if (!prt) return;
  support::print("(/A)", {" ===> Start Subroutine Pcount "});
  census(1, natom, " MORE INFORMATION ABOUT INITIAL SET OF COORDINATES");
  if (support::trim_right(kind) == "ESURF")
    census(natom + 1, ns, " MORE INFORMATION ABOUT NEW SET OF COORDINATES");
  stat(ns);
}

void stat(std::int32_t ns) {
  support::print("(/A)", {" ==> Start subroutine STAT"});
  // Bin width is the single-precision 0.1, so a radius that is a whole multiple of 0.1 falls in
  // the row whose upper bound equals it.
  const double w = static_cast<double>(0.1f);
  std::array<std::int32_t, 100> type4{}, type6{};
  // These reversed bounds leave the row loop empty when no sphere is counted.
  std::int32_t lo = 100, hi = 0;
  const auto& s = csfe<Z>;
  for (std::int32_t k = 1; k <= ns; ++k) {
    if (s.iuse[k] != kVisible && s.iuse[k] != kZeroArea) continue;
    // A radius of 1.7 divided by the slightly larger single-precision 0.1 gives just under 17, so
    // q is 16 and b is 17, the row from 1.6 to 1.7.
    const double q = std::trunc(s.re[k] / w);
    // Keeps b within 1..99, inside the arrays, and the negated form also drops a NaN. Radii above
    // about 9.9 are left out of the table.
    if (!(q >= 0 && q <= 98)) continue;
    const auto b = static_cast<std::int32_t>(q) + 1;
    ++(s.iuse[k] == kVisible ? type6 : type4)[b];
    lo = std::min(lo, b);
    hi = std::max(hi, b);
  }
  support::print("(A)", {" RADII .GE. and .LT.    TYPE 4    TYPE 6"});
  for (std::int32_t b = lo; b <= hi; ++b)
    support::print("(2F10.5,2I10)", {(b - 1) * w, b * w, type4[b], type6[b]});
}

// Writes a count, then one line per sphere with centre, radius and area. With reduce on, both
// cover atoms only, so area owned by added spheres does not appear.
void prisph(std::int32_t natom, std::int32_t ns, std::int32_t np, bool reduce,
            const std::string& name, bool prt) {
  if (prt) support::print("(/A)", {" ===> Start Subroutine PRISPH "});
  const std::string field = support::pad(name, 80);
  support::print("(A/1X,A)", {" Printing Information of Spheres in file:", field});

  const auto& s = csfe<Z>;
  const auto& t = pun<Z>;
  // Slot 0 is unused, and including natom in the size keeps the atom loop in range even when ns is
  // smaller.
  std::vector<double> area(static_cast<std::size_t>(std::max({ns, natom, 0})) + 1, 0.0);
  // Tesserae whose owner number lies outside 1..ns are left out of the totals.
  for (std::int32_t k = 1; k <= np; ++k)
    if (t.isa[k] >= 1 && t.isa[k] <= ns) area[t.isa[k]] += t.ap[k];

  support::TextOut file{std::string(support::trim_right(field))};
  support::write(file, "(I8)", {reduce ? natom : ns});
  for (std::int32_t k = 1; k <= natom; ++k)
    support::write(file, "(4F10.5,F10.5)", {s.xe[k], s.ye[k], s.ze[k], s.re[k], area[k]});
  if (!reduce) {
    for (std::int32_t k = natom + 1; k <= ns; ++k)
      support::write(file, "(4F10.5,I8,1X,A,I7,1X,A,I3,1X,A,F10.5)",
                     {s.xe[k], s.ye[k], s.ze[k], s.re[k], k, "NEW ", std::int32_t{0}, "NEW ",
                      std::int32_t{0}, "NEW ", area[k]});
  }
  file.close();
}

}  // namespace surf

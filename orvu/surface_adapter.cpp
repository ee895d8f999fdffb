/*
 * Hands the atoms to the surface routines and brings back the tesserae they make. gepol93 loads
 * centres and radii into the sphere arrays, which count from 1, runs the surface steps in order
 * and ends in privec, which copies the tesserae into the gepol arrays, which count from 0.
 * readvecf works from gepol alone and sums an area and a volume for each atom, so gepol93 has to
 * run before it.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "orvu/alloc.h"
#include "orvu/data.h"
#include "orvu/orvu.h"
#include "surface/config.h"
#include "surface/steps.h"
#include "surface/tables.h"

namespace orvu {

namespace {
using Cfg = surf::OrvuConfig;
constexpr std::int32_t kNdiv = 3;
constexpr float kDvec = 1.0f;
}  // namespace

void readcoor(std::int32_t& ns, bool& hidden) {
  hidden = false;
  const std::int32_t natom = chargegeoms.natom;
  if (natom > Cfg::mc) {
    check_error(1, " Too many atoms for the surface: " + std::to_string(natom) + " (at most " +
                       std::to_string(Cfg::mc) + ")");
  }
  ns = natom;
  auto& c = surf::csfe<Cfg>;
  for (std::int32_t i = 1; i <= natom; ++i) {
    c.xe[i] = chargegeoms.x[i - 1];
    c.ye[i] = chargegeoms.y[i - 1];
    c.ze[i] = chargegeoms.z[i - 1];
    const float r = lxlylz.radius[chargegeoms.atomicnumber[i - 1]];
    // The sign of the table radius is a flag: -1.5 is stored as 1.5 with kHidden, and anything
    // within 1e-5 of zero becomes exactly 0.
    if (std::abs(r) < 1e-5f) {
      c.re[i] = 0;
      c.iuse[i] = surf::kZeroRadius;
    } else if (r > 1e-5f) {
      c.re[i] = r;
      c.iuse[i] = surf::kVisible;
    } else {
      c.re[i] = std::abs(r);
      c.iuse[i] = surf::kHidden;
      hidden = true;
    }
  }
}

void gepol93() {
  std::int32_t ns = 0;
  bool hidden = false;
  readcoor(ns, hidden);
  surf::tes<Cfg>(false);
  surf::divide<Cfg>(kNdiv, false);
  std::int32_t np = 0;
  surf::geocav<Cfg>(ns, np, kNdiv, hidden, false);
  double area = 0, volume = 0;
  surf::volare<Cfg>(np, false, hidden, area, volume);
  privec(np, kDvec);
}

// The vector of a tessera is its point minus the sphere's centre, scaled by dvec over the radius.
// With centre x 1, radius 2 and point x 3, f is 0.5 and xvec is 1.
void privec(std::int32_t np, float dvec) {
  gepol.np = np;
  const auto n = static_cast<std::size_t>(np);
  check_error(allocate(gepol.isa, n) ? 0 : 1, " Integer arrays could not be ");
  const bool ok = allocate(gepol.xp, n) && allocate(gepol.yp, n) && allocate(gepol.zp, n) &&
                  allocate(gepol.ap, n) && allocate(gepol.xvec, n) && allocate(gepol.yvec, n) &&
                  allocate(gepol.zvec, n);
  check_error(ok ? 0 : 1, " Real arrays could not be");
  const auto& p = surf::pun<Cfg>;
  const auto& c = surf::csfe<Cfg>;
  // No sphere has index -1, so the first tessera computes f.
  std::int32_t last = -1;
  float f = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t t = k + 1;
    const std::int32_t s = p.iso[t];
    if (s != last) {  // tesserae come grouped by sphere
      f = dvec / c.re[s];
      last = s;
    }
    gepol.isa[k] = p.isa[t];
    gepol.xp[k] = p.xp[t];
    gepol.yp[k] = p.yp[t];
    gepol.zp[k] = p.zp[t];
    gepol.ap[k] = p.ap[t];
    gepol.xvec[k] = (gepol.xp[k] - c.xe[s]) * f;
    gepol.yvec[k] = (gepol.yp[k] - c.ye[s]) * f;
    gepol.zvec[k] = (gepol.zp[k] - c.ze[s]) * f;
  }
}

// isa - 1 indexes these arrays, so they must reach the highest isa even when it exceeds natom.
// Without tesserae ncent is INT_MIN and natom wins.
std::size_t atom_entries(std::int32_t natom) {
  return static_cast<std::size_t>(std::max(natom, gepol.ncent));
}

// The step keeps its name in the run order, but reads no file: the per-atom areas and volumes
// come from the tesserae gepol93 left in memory.
void readvecf() {
  const std::int32_t np = gepol.np;
  std::int32_t ncent = INT_MIN;
  for (std::int32_t k = 0; k < np; ++k) ncent = std::max(ncent, gepol.isa[k]);
  gepol.ncent = ncent;
  const std::size_t n = atom_entries(chargegeoms.natom);
  const bool ok = allocate(gepol.area, n) && allocate(gepol.volume, n);
  check_error(ok ? 0 : 1, " Area and Volume array could not be allocated");
  float cx = 0, cy = 0, cz = 0;
  if (np > 0) {
    for (std::int32_t k = 0; k < np; ++k) cx += gepol.xp[k];
    for (std::int32_t k = 0; k < np; ++k) cy += gepol.yp[k];
    for (std::int32_t k = 0; k < np; ++k) cz += gepol.zp[k];
    const auto fn = static_cast<float>(np);
    cx /= fn;
    cy /= fn;
    cz /= fn;
  }
  for (std::int32_t k = 0; k < np; ++k) {
    const std::size_t a = static_cast<std::size_t>(gepol.isa[k] - 1);
    gepol.area[a] = gepol.area[a] + gepol.ap[k];
    // By the divergence theorem a closed surface encloses one third of the sum of position times
    // normal times area; the division by 3 comes at the end. Taking positions from the mean point
    // affects how the volume is shared among atoms. Float sums depend on order, so regrouping the
    // terms can change the last digits.
    const float t = ((gepol.yp[k] - cy) * gepol.yvec[k] + (gepol.xp[k] - cx) * gepol.xvec[k]) +
                    (gepol.zp[k] - cz) * gepol.zvec[k];
    gepol.volume[a] = t * gepol.ap[k] + gepol.volume[a];
  }
  for (float& v : gepol.volume) v = v / 3.0f;
}

}  // namespace orvu

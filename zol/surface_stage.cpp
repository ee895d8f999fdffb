/*
 * Prepares the surface tables for a run, by building them from the atoms or by restoring them from
 * a surface file, and writes them out on request. A build goes from cgepol through the optional
 * removal in c1rem to ainv and then, if asked for, dmat; the last two need the final np. The steps
 * share the global tables pun, csfe, radii and tempx, with np as the count of valid tesserae.
 */
#include "zol/surface_stage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "support/errors.h"
#include "support/format.h"
#include "support/text.h"
#include "surface/cgepol.h"
#include "zol/electrostatics.h"
#include "zol/globals.h"
#include "zol/interfaces.h"
#include "zol/keywords.h"
#include "zol/lapack.h"
#include "zol/surface_file.h"

namespace zol {

namespace {

using support::Item;

void xyz_line(support::TextOut& out, std::string_view format, std::string_view label,
              std::int32_t k) {
  support::write(out, format, {label, pun.xp[k], pun.yp[k], pun.zp[k]});
}

void atom_lines(support::TextOut& out, std::int32_t natom) {
  for (std::int32_t i = 1; i <= natom; ++i)
    support::write(out, "(i3,3F8.3)", {csfe.iz[i], csfe.xe[i], csfe.ye[i], csfe.ze[i]});
}

// The two files of QS_XYZ replace their names together: either both new ones or neither.
void write_xyz(std::int32_t natom, std::int32_t np) {
  support::TextOut all("solute_solvent.xyz");
  support::write(all, "(i0)", {natom + np});
  support::write(all, "(2i6)", {natom, np});
  atom_lines(all, natom);
  for (std::int32_t k = 1; k <= np; ++k) xyz_line(all, "(a,3F8.3)", " X ", k);
  support::TextOut out("solute.xyz");
  atom_lines(out, natom);
  support::close_pair(all, out);
}

void build(std::int32_t natom, std::int32_t& np, double& area, double& volume) {
  double v = 0;
  // Entries 87 and 88 lie past the 86 radii that a surface file holds, so a restore leaves them
  // alone.
  radii[87] = findr(key("RD"), v) ? v : 3.0;
  radii[88] = findr(key("RA"), v) ? v : 3.0;
  std::int32_t ns = 0;
  surf::cgepol(np, area, volume, natom, ns);

  std::array<double, 4> c1{};
  std::int32_t count = 0;
  // A C1 list without exactly four numbers removes nothing. The removal precedes ainv so that the
  // matrix has the order of the reduced np.
  if (findmr(key("C1"), count, c1) && count == 4) c1rem(np, c1[0], c1[1], c1[2], c1[3]);

  ainv(np);
  if (findk(key("DMAT"))) {
    std::vector<double> b, d;
    dmat(natom, np, b, d);
  }
}

void restore(const std::string& path, std::int32_t& natom, std::int32_t& np, double& area,
             double& volume) {
  std::error_code ec;
  // A query that fails with an error also gives false here, so it is reported as not found instead
  // of throwing.
  if (!std::filesystem::exists(path, ec)) {
    // The report shows the name as the 60-character keyword field holds it.
    support::print("(/1X,a,a)", {support::trim_right(support::pad(path, 60)), " not found. Stop"});
    throw support::Stop{};
  }
  // natom goes in twice: by value as the limit on the file's atom count, and by reference to
  // receive that count, which may be smaller.
  read_surface(path, natom, natom, np, area, volume);
  support::print("(/1X,a,a)", {"Solvent-excluded surface restored"});
}

}  // namespace

void c1rem(std::int32_t& np, double x, double y, double z, double r) {
  support::print("(/1x,a,i0,a)", {"Check of ", np, "  QS elements "});
  std::int32_t c = 0;
  // The float 0.01 widens to slightly less than the double 0.01, so r = 0.01 still passes.
  if (r > static_cast<double>(0.01f)) {
    support::TextOut kept("solvent_qs.xyz");
    support::TextOut removed("removed_qs.xyz");
    const double r2 = r * r;
    for (std::int32_t k = 1; k <= np; ++k) {
      const double dx = pun.xp[k] - x;
      const double dy = pun.yp[k] - y;
      const double dz = pun.zp[k] - z;
      const double d2 = (dx * dx + dy * dy) + dz * dz;
      if (d2 <= r2) {
        ++c;
        xyz_line(removed, "(a,4F8.3)", " He", k);
        continue;
      }
      xyz_line(kept, "(a,4F8.3)", " He", k);
      // Closes the gaps in place: k - c never exceeds k, so no tessera still to be tested is
      // overwritten. With np = 5 and tesserae 2 and 4 enclosed, 3 moves to 2, 5 moves to 3, and np
      // ends as 3.
      surf::move_tessera(pun, k, k - c);
    }
    // The two files tell one pass: they replace their names together or not at all.
    support::close_pair(kept, removed);
    np -= c;
  }
  if (c == 0)
    support::print("(1x,a)", {" NO enclosed QS elements found"});
  else
    support::print("(1x,i0,a)", {c, " enclosed QS elements deleted !"});
}

void dmat(std::int32_t natom, std::int32_t np, std::vector<double>& b, std::vector<double>& d) {
  support::print("(/A,F8.3)", {" Subroutine DMAT"});
  const std::size_t p = static_cast<std::size_t>(std::max(np, 0));
  const std::size_t n = static_cast<std::size_t>(std::max(natom, 0));
  if (tempx.a.size() < p * p)
    throw support::RunError("D_matrix", "no surface matrix of " + std::to_string(np) + " tesserae");

  b.assign(p * n, 0.0);
  for (std::size_t i = 1; i <= n; ++i) {
    double* col = b.data() + (i - 1) * p;
    for (std::size_t k = 1; k <= p; ++k)
      col[k - 1] = 1.0 / softened_distance(pun.xp[k], pun.yp[k], pun.zp[k], csfe.xe[i], csfe.ye[i],
                                           csfe.ze[i], solvent.poslv);
  }

  // C = Ainv * B, then D = B^T * C: two products instead of a natom^2 * np^2 double sum.
  d.assign(n * n, 0.0);
  // dgemm rejects a leading dimension of 0, so without atoms or tesserae the products are skipped
  // and d stays empty or zero.
  if (p > 0 && n > 0) {
    std::vector<double> c(p * n);
    const double one = 1.0, zero = 0.0;
    BlasThreadsFor threads(np);
    dgemm_("N", "N", &np, &natom, &np, &one, tempx.a.data(), &np, b.data(), &np, &zero, c.data(),
           &np, 1, 1);
    dgemm_("T", "N", &natom, &natom, &np, &one, b.data(), &np, c.data(), &np, &zero, d.data(),
           &natom, 1, 1);
  }

  support::TextOut out("D_matrix");
  support::write(out, "(I5)", {natom});
  // Eight values to a record: blocks of whole records keep the item list small.
  constexpr std::size_t kChunk = 8 * 512;
  std::vector<Item> items;
  items.reserve(std::min(kChunk, d.size()));
  std::size_t k = 0;
  // For natom = 100 the 10000 values go out as 4096, 4096 and 1808. The test comes last, so an
  // empty d still gets one write call.
  do {
    items.clear();
    for (std::size_t e = std::min(d.size(), k + kChunk); k < e; ++k) items.emplace_back(d[k]);
    support::write(out, "(8D12.4)", std::span<const Item>(items));
  } while (k < d.size());
  out.close();
}

void surface_stage(std::int32_t& natom, std::int32_t& np) {
  double area = 0, volume = 0;
  std::string name;
  // A blank SURFACE counts as absent and leads to a build; NEW_SURF forces a build even when a
  // name is given.
  const bool named = find_text(key("SURFACE"), name) && !support::blank(name);
  if (findk(key("NEW_SURF")) || !named)
    build(natom, np, area, volume);
  else
    restore(name, natom, np, area, volume);

  if (findk(key("W_SURF"))) write_surface("SURFACE", natom, np, area, volume);
  if (findk(key("QS_XYZ"))) write_xyz(natom, np);
}

}  // namespace zol

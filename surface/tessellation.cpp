// The GEPOL93 tessellation: one source for both configurations. In orvu's configuration the
// arithmetic is single precision, except the vertex, midpoint and leaf-centre geometry, which
// is computed in double and stored rounded to float.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "support/errors.h"
#include "support/format.h"
#include "surface/neighbours.h"
#include "surface/steps.h"

namespace surf {

namespace {

// Each row holds 1-based vertex numbers into poli<C>.cv, and row d - 1 is main triangle d. The row
// order fixes the numbers stored in ito and the order of the leaf directions; the order within a
// row fixes which leaf comes first.
constexpr std::int32_t kJvt1[60][3] = {
    {1, 6, 2},    {1, 2, 3},    {1, 3, 4},    {1, 4, 5},    {1, 5, 6},    {7, 2, 6},
    {8, 3, 2},    {9, 4, 3},    {10, 5, 4},   {11, 6, 5},   {8, 2, 12},   {9, 3, 13},
    {10, 4, 14},  {11, 5, 15},  {7, 6, 16},   {7, 12, 2},   {8, 13, 3},   {9, 14, 4},
    {10, 15, 5},  {11, 16, 6},  {8, 12, 18},  {9, 13, 19},  {10, 14, 20}, {11, 15, 21},
    {7, 16, 17},  {7, 17, 12},  {8, 18, 13},  {9, 19, 14},  {10, 20, 15}, {11, 21, 16},
    {22, 12, 17}, {23, 13, 18}, {24, 14, 19}, {25, 15, 20}, {26, 16, 21}, {22, 18, 12},
    {23, 19, 13}, {24, 20, 14}, {25, 21, 15}, {26, 17, 16}, {22, 17, 27}, {23, 18, 28},
    {24, 19, 29}, {25, 20, 30}, {26, 21, 31}, {22, 28, 18}, {23, 29, 19}, {24, 30, 20},
    {25, 31, 21}, {26, 27, 17}, {22, 27, 28}, {23, 28, 29}, {24, 29, 30}, {25, 30, 31},
    {26, 31, 27}, {32, 28, 27}, {32, 29, 28}, {32, 30, 29}, {32, 31, 30}, {32, 27, 31}};

// Sub-triangles of one step: midpoints 4 = mid(1,3), 5 = mid(1,2), 6 = mid(2,3).
constexpr std::int32_t kJvt2[4][3] = {{1, 5, 4}, {5, 2, 6}, {4, 6, 3}, {6, 4, 5}};

// The six rings of five vertices (2-6, ..., 27-31) have the polar angles 0.6523581397843682,
// 1.1071487177940904 (arctan 2), 1.3820857960113344, 1.7595068575784587, 2.0344439357957027
// and 2.489234513805425; the first azimuth is pi/5 (0.6283185307179586) on rings 1, 3, 5 and 0
// on rings 2, 4, 6. The sin and cos of the polar angles, and cos and sin of the running azimuths
// (from 0 and from pi/5, advanced by 1.2566370614359172 per vertex), as a correctly rounding math
// library gives them: written out so that every platform builds the same vertices.
constexpr double kSinThev[6] = {0x1.36d0d489e25eap-1, 0x1.c9f25c5bfedd9p-1, 0x1.f6e9125e919f6p-1,
                                0x1.f6e9125e919f7p-1, 0x1.c9f25c5bfedd9p-1, 0x1.36d0d489e25eap-1};
// Rings 2 and 5, and rings 3 and 4, are not exact negatives of each other in the last digits, so
// deriving one half from the other would shift vertices in the last place.
constexpr double kCosThev[6] = {0x1.96dcf37439ffp-1,   0x1.c9f25c5bfeddbp-2,  0x1.80307ba95e81fp-3,
                                -0x1.80307ba95e81bp-3, -0x1.c9f25c5bfedd9p-2, -0x1.96dcf37439ffp-1};
// Each row is a {cos, sin} pair, indexed by the position 0..4 within a ring.
constexpr double kCosSinFrom0[5][2] = {{0x1p+0, 0x0p+0},
                                       {0x1.3c6ef372fe95p-2, 0x1.e6f0e134454ffp-1},
                                       {-0x1.9e3779b97f4a7p-1, 0x1.2cf2304755a5fp-1},
                                       {-0x1.9e3779b97f4a9p-1, -0x1.2cf2304755a5dp-1},
                                       {0x1.3c6ef372fe94cp-2, -0x1.e6f0e134455p-1}};
// The third row is the azimuth pi; its sine is the tiny nonzero value that the rounded angle
// gives, not an exact zero.
constexpr double kCosSinFromPi5[5][2] = {{0x1.9e3779b97f4a8p-1, 0x1.2cf2304755a5ep-1},
                                         {-0x1.3c6ef372fe94ep-2, 0x1.e6f0e134455p-1},
                                         {-0x1p+0, 0x1.1a62633145c07p-53},
                                         {-0x1.3c6ef372fe952p-2, -0x1.e6f0e134454ffp-1},
                                         {0x1.9e3779b97f4a7p-1, -0x1.2cf2304755a6p-1}};

template <class C>
void start_line(bool progress, std::string_view text) {
  if (progress) support::print("(/A)", {text});
}

// Splits main triangles recursively and stores one direction per leaf. The counter n runs on from
// one main triangle to the next, so a single Divider has to serve all 60 in order: with c leaves
// each, triangle d then owns the slots (d - 1) * c + 1 to d * c, which patch_bounds and tessera
// rely on.
template <class C>
struct Divider {
  using real = typename C::real;
  std::int32_t ndiv;
  std::int32_t n = 0;

  void leaf(const real (&a)[3], const real (&b)[3], const real (&c)[3]) {
    const double da[3] = {a[0], a[1], a[2]};
    const double db[3] = {b[0], b[1], b[2]};
    const double dc[3] = {c[0], c[1], c[2]};
    double u[3];
    calcen(da, db, dc, u);
    ++n;
    auto& p = poli<C>;
    // The detour through float applies to both configurations: even where real is double, the
    // stored direction carries only single precision.
    p.xc1[n] = static_cast<real>(static_cast<float>(u[0]));
    p.yc1[n] = static_cast<real>(static_cast<float>(u[1]));
    p.zc1[n] = static_cast<real>(static_cast<float>(u[2]));
  }

  // Main triangles enter at level 1, and ndiv is the level at which splitting stops, capped by
  // max_ndiv. With ndiv = 1 the main triangle is itself the leaf; with ndiv = 3 it splits into 4
  // and then 16 leaves, 960 over the sphere.
  void triangle(const real (&a)[3], const real (&b)[3], const real (&c)[3], int level) {
    if (ndiv <= level || level == max_ndiv) {
      leaf(a, b, c);
      return;
    }
    // Row 0 stays unused so that the point numbers 1..6 of kJvt2 index w directly.
    real w[7][3];
    for (int k = 0; k < 3; ++k) {
      w[1][k] = a[k];
      w[2][k] = b[k];
      w[3][k] = c[k];
    }
    calver(w);
    for (const auto& s : kJvt2) triangle(w[s[0]], w[s[1]], w[s[2]], level + 1);
  }
};

}  // namespace

// Vertices 1 and 32 are the poles; 2..31 are mapped to a zero-based ring and a position in it, so
// k must lie in 1..32. For k = 14, ring = 12 / 5 = 2 and pos = 12 % 5 = 2; the even index selects
// the azimuths from pi/5, here pi/5 + 2 * 2pi/5 = pi, hence a cosine of -1.
void vertex(int k, double out[3]) {
  if (k == 1 || k == 32) {
    out[0] = 0.0;
    out[1] = 0.0;
    out[2] = k == 1 ? 1.0 : -1.0;
    return;
  }
  const int ring = (k - 2) / 5;
  const int pos = (k - 2) % 5;
  const double st = kSinThev[ring];
  const double* cs = ring % 2 == 0 ? kCosSinFromPi5[pos] : kCosSinFrom0[pos];
  out[0] = st * cs[0];
  out[1] = st * cs[1];
  out[2] = kCosThev[ring];
}

template <class C>
void tes(bool progress) {
  start_line<C>(progress, " ===> Start Subroutine TES ");
  auto& cv = poli<C>.cv;
  // Passing the address of column 1 makes out[0..2] land in columns 1..3.
  for (int k = 1; k <= 32; ++k) vertex(k, &cv[k][1]);
}

// The midpoint of each chord lies inside the sphere and is pushed out to unit length, so every
// later subdivision starts from points on the sphere. Sums and root are taken in double and only
// the result is rounded to R. Two opposite end points would give a zero length.
template <class R>
void calver(R (&p)[7][3]) {
  // Point 4 joins 1 and 3, point 5 joins 1 and 2, point 6 joins 2 and 3.
  constexpr int ends[3][3] = {{4, 1, 3}, {5, 1, 2}, {6, 2, 3}};
  for (const auto& e : ends) {
    double m[3];
    for (int k = 0; k < 3; ++k)
      m[k] = (static_cast<double>(p[e[1]][k]) + static_cast<double>(p[e[2]][k])) * 0.5;
    const double len = std::sqrt((m[0] * m[0] + m[1] * m[1]) + m[2] * m[2]);
    for (int k = 0; k < 3; ++k) p[e[0]][k] = static_cast<R>(m[k] / len);
  }
}

// The result goes to out only after all inputs are read, so out may be one of the input arrays.
void calcen(const double a[3], const double b[3], const double c[3], double out[3]) {
  double m[3];
  for (int k = 0; k < 3; ++k) m[k] = ((a[k] + b[k]) + c[k]) / 3.0;
  const double len = std::sqrt((m[0] * m[0] + m[1] * m[1]) + m[2] * m[2]);
  for (int k = 0; k < 3; ++k) out[k] = m[k] / len;
}

// The tables live in the global block penta, where divide reads the main triangles and the
// callers find the unit-sphere geometry after a build.
template <class C>
void store_penta() {
  // The copy also swaps the indices: row d - 1, column i - 1 of the constant becomes jvt1[i][d],
  // so jvt1[2][1] is 6.
  auto& t = penta<C>;
  for (int d = 1; d <= 60; ++d)
    for (int i = 1; i <= 3; ++i) t.jvt1[i][d] = kJvt1[d - 1][i - 1];
  for (int s = 1; s <= 4; ++s)
    for (int i = 1; i <= 3; ++i) t.jvt2[i][s] = kJvt2[s - 1][i - 1];
}

// Reads the vertices from poli<C>.cv, so tes has to run first; geocav in turn needs the directions
// written here for the same ndiv.
template <class C>
void divide(std::int32_t ndiv, bool progress) {
  using real = typename C::real;
  start_line<C>(progress, " ===> Start Subroutine DIVIDE ");
  store_penta<C>();
  const auto& cv = poli<C>.cv;
  const auto& t = penta<C>;
  Divider<C> div{ndiv};
  for (int d = 1; d <= 60; ++d) {
    // The corners are rounded to real before the first split, so in single precision the midpoints
    // build on rounded vertices.
    real v[3][3];
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 3; ++k) v[i][k] = static_cast<real>(cv[t.jvt1[i + 1][d]][k + 1]);
    div.triangle(v[0], v[1], v[2], 1);
  }
}

namespace {

// One main triangle's patch of the unit sphere: the mean of its leaf directions and the largest
// distance of a leaf from it.
struct Patch {
  double x = 0, y = 0, z = 0, chord = 0;
};

// c is the number of leaves per main triangle and must match the last divide. For c = 4, triangle
// 3 covers leaves 9..12.
template <class C>
std::array<Patch, 61> patch_bounds(std::int32_t c) {
  const auto& p = poli<C>;
  std::array<Patch, 61> patch{};
  for (std::int32_t d = 1; d <= 60; ++d) {
    Patch& pa = patch[static_cast<std::size_t>(d)];
    const std::int32_t first = (d - 1) * c + 1;
    for (std::int32_t q = first; q < first + c; ++q) {
      pa.x += p.xc1[q];
      pa.y += p.yc1[q];
      pa.z += p.zc1[q];
    }
    // The mean is not scaled back to unit length; it is only a centre to measure from, and chord
    // is measured from this same point.
    pa.x /= c;
    pa.y /= c;
    pa.z /= c;
    for (std::int32_t q = first; q < first + c; ++q) {
      const double ex = p.xc1[q] - pa.x, ey = p.yc1[q] - pa.y, ez = p.zc1[q] - pa.z;
      pa.chord = std::max(pa.chord, std::sqrt(ex * ex + ey * ey + ez * ez));
    }
    // Widened slightly so that rounding in the mean and the root cannot leave a leaf outside the
    // bound.
    pa.chord *= 1.0 + 1e-6;
  }
  return patch;
}

// The tesserae of one visible sphere: its overlapping spheres, copied once, and per main
// triangle the sum of the uncovered leaves.
template <class C>
struct SphereTesserae {
  using real = typename C::real;
  std::int32_t c;    // leaves per main triangle
  std::int32_t nts;  // leaves of the sphere
  // nb holds sphere numbers; nx, ny, nz, nr2 and nrad run parallel to it. local holds positions in
  // those arrays, not sphere numbers.
  std::vector<std::int32_t> nb{};
  std::vector<real> nx{}, ny{}, nz{}, nr2{};
  std::vector<double> nrad{};
  std::vector<std::size_t> local{};
  std::int32_t i = 0;
  real xi = 0, yi = 0, zi = 0, r = 0;
  real fac = 0;  // the area of one leaf

  void start(std::int32_t sphere, const Neighbours<C>& around) {
    const auto& s = csfe<C>;
    i = sphere;
    xi = s.xe[i];
    yi = s.ye[i];
    zi = s.ze[i];
    r = s.re[i];
    // Every leaf counts for the same share of the sphere: r = 2 with 60 leaves gives 16 pi / 60,
    // about 0.838.
    fac = (C::four_pi * r) * r / static_cast<real>(nts);
    around.overlapping(xi, yi, zi, r, i, nb);
    const std::size_t nn = nb.size();
    nx.resize(nn);
    ny.resize(nn);
    nz.resize(nn);
    nr2.resize(nn);
    nrad.resize(nn);
    for (std::size_t m = 0; m < nn; ++m) {
      nrad[m] = std::abs(static_cast<double>(s.re[nb[m]]));
      nx[m] = s.xe[nb[m]];
      ny[m] = s.ye[nb[m]];
      nz[m] = s.ze[nb[m]];
      nr2[m] = s.re[nb[m]] * s.re[nb[m]];
    }
  }

  // Only neighbours that can reach patch pa of this sphere, into local; the bound is loose by far
  // more than any rounding, so the exact test of tessera() decides alone.
  void near_patch(const Patch& pa) {
    const double dr = r;
    // The slack grows with the coordinates because rounding errors in the positions do too.
    const double slack =
        1e-5 * (1.0 + std::abs(dr) + std::abs(static_cast<double>(xi)) +
                std::abs(static_cast<double>(yi)) + std::abs(static_cast<double>(zi)));
    const double qx = xi + dr * pa.x, qy = yi + dr * pa.y, qz = zi + dr * pa.z;
    // Each sample point of the patch lies within this distance of q, so a neighbour can cover one
    // only if its centre is nearer to q than its radius plus this reach. With r = 2 and chord =
    // 0.3 the reach is about 0.6, and a neighbour of radius 1.5 is kept below about 2.1.
    const double reach_d = std::abs(dr) * pa.chord + slack;
    local.clear();
    for (std::size_t m = 0; m < nb.size(); ++m) {
      const double ex = qx - nx[m], ey = qy - ny[m], ez = qz - nz[m];
      const double lim = nrad[m] + reach_d + 1e-5 * nrad[m];
      if (ex * ex + ey * ey + ez * ez < lim * lim) local.push_back(m);
    }
  }

  // The tessera of main triangle d, whose leaves follow leaf; appended to pun<C> unless every
  // leaf is covered.
  void tessera(std::int32_t d, std::int32_t& leaf, std::int32_t& np) {
    // leaf moves on by c on every call, covered or not, so the calls for one sphere must run
    // through d = 1..60 without a gap.
    const auto& p = poli<C>;
    const std::size_t nq = local.size();
    std::size_t last = 0;  // the neighbour that covered the previous point
    std::int32_t l = 0;
    real sx = 0, sy = 0, sz = 0;
    for (std::int32_t q = 0; q < c; ++q) {
      ++leaf;
      const real ox = r * p.xc1[leaf], oy = r * p.yc1[leaf], oz = r * p.zc1[leaf];
      const real px = xi + ox, py = yi + oy, pz = zi + oz;
      bool covered = false;
      for (std::size_t k = 0; k < nq; ++k) {
        // Adjacent points tend to be covered by the same neighbour, so the search starts there and
        // wraps round: with nq = 5 and last = 3 the order is 3, 4, 0, 1, 2. Any covering neighbour
        // will do, so the order does not affect the result.
        std::size_t w = last + k;
        if (w >= nq) w -= nq;
        const std::size_t m = local[w];
        const real dx = px - nx[m], dy = py - ny[m], dz = pz - nz[m];
        // The comparison is strict: a point exactly on a neighbour's surface stays uncovered.
        if (nr2[m] > (dx * dx + dy * dy) + dz * dz) {
          covered = true;
          last = w;
          break;
        }
      }
      if (covered) continue;
      ++l;
      // Offsets from the centre are summed, not positions, so the mean can be rescaled to the
      // radius below.
      sx += ox;
      sy += oy;
      sz += oz;
    }
    if (l < 1) return;
    // Tested before np grows, so slot mp can still be filled and the run stops when one more is
    // needed.
    if (np >= C::mp) {
      support::print("(A,I0,A)", {" More than ", std::int32_t{C::mp}, " tesserae: stop"});
      throw support::Stop{};
    }
    ++np;
    const real rl = static_cast<real>(l);
    const real mx = sx / rl, my = sy / rl, mz = sz / rl;
    // The mean offset is shorter than the radius, and f stretches it back onto the sphere: r = 2
    // and a mean length of 1.6 give f = 1.25.
    const real f = r / std::sqrt((mx * mx + my * my) + mz * mz);
    auto& t = pun<C>;
    t.ito[np] = d;
    t.iso[np] = i;
    // The owner starts as the sphere itself; assign1 later replaces it for added spheres, while
    // iso keeps the sphere the tessera lies on.
    t.isa[np] = i;
    t.xp[np] = xi + mx * f;
    t.yp[np] = yi + my * f;
    t.zp[np] = zi + mz * f;
    t.ap[np] = rl * fac;
  }
};

}  // namespace

// Tesserae come out grouped by ascending sphere and, within a sphere, by ascending main triangle.
template <class C>
void geocav(std::int32_t ns, std::int32_t& np, std::int32_t ndiv, bool, bool progress) {
  start_line<C>(progress, " ===> Start Subroutine GEOCAV ");
  np = 0;
  const std::int32_t c = leaves_per_main(ndiv);
  if (c == 0) return;  // no leaf per main triangle, so no tessera
  const auto& s = csfe<C>;
  // States 3 to 6 occlude, so hidden spheres and those without free area still cut their
  // neighbours; zero-radius and engulfed spheres do not.
  const Neighbours<C> occluders(
      ns, [&](std::int32_t j) { return s.iuse[j] >= kHidden && s.iuse[j] <= kVisible; });
  const std::array<Patch, 61> patch = patch_bounds<C>(c);
  SphereTesserae<C> one{c, leaf_count(ndiv)};
  for (std::int32_t i = 1; i <= ns; ++i) {
    if (s.iuse[i] != kVisible) continue;
    one.start(i, occluders);
    // All spheres share one set of unit directions, so the leaf counter restarts for each.
    std::int32_t leaf = 0;
    for (std::int32_t d = 1; d <= 60; ++d) {
      one.near_patch(patch[static_cast<std::size_t>(d)]);
      one.tessera(d, leaf, np);
    }
  }
}

template <class C>
void sum(std::int32_t ns, double rslv, std::string_view op, bool progress) {
  using real = typename C::real;
  start_line<C>(progress, " ==> Start subroutine SUM");
  real delta;
  if (op == "SUMA") {
    if (progress) support::print("(A)", {" Adding the radius of the solvent"});
    delta = static_cast<real>(rslv);
  } else if (op == "REST") {
    if (progress) support::print("(A)", {" Subtracting the radius of the solvent"});
    delta = -static_cast<real>(rslv);
  } else {
    support::print("(A)", {" Variable OP badly defined"});
    throw support::Stop{};
  }
  auto& s = csfe<C>;
  // Spheres that take no part keep their radius, so SUMA followed by REST with the same rslv
  // restores all radii up to rounding.
  for (std::int32_t i = 1; i <= ns; ++i)
    if (s.iuse[i] != kZeroRadius) s.re[i] = s.re[i] + delta;
}

template <class C>
void assign1(std::int32_t& np, std::int32_t natom, bool hidden, bool progress) {
  using real = typename C::real;
  start_line<C>(progress, " ===> Start Subroutine ASSIGN1 ");
  auto& s = csfe<C>;
  auto& t = pun<C>;
  for (std::int32_t k = 1; k <= np; ++k) {
    if (t.iso[k] <= natom) continue;
    real best = static_cast<real>(99999.9f);
    std::int32_t atom = 0;
    for (std::int32_t j = 1; j <= natom; ++j) {
      if (s.iuse[j] == kZeroRadius) continue;
      const real dx = t.xp[k] - s.xe[j], dy = t.yp[k] - s.ye[j], dz = t.zp[k] - s.ze[j];
      // Nearness is measured to the atom's surface, not its centre: an atom of radius 1.5 at
      // distance 2.0 scores 0.5 and beats one of radius 1.0 at 1.8, which scores 0.8. On a tie the
      // lower atom number wins.
      const real d = std::sqrt((dx * dx + dy * dy) + dz * dz) - s.re[j];
      if (d < best) {
        best = d;
        atom = j;
      }
    }
    t.isa[k] = atom;
  }
  if (!hidden) return;
  std::int32_t n = 0;
  for (std::int32_t k = 1; k <= np; ++k) {
    // n counts the tesserae dropped so far. Each one is copied down first and judged afterwards;
    // if it is dropped, the next copy overwrites it. Of four with the second dropped, 3 moves to
    // 2, 4 to 3, and np becomes 3. Slot k itself is still intact when isa is read.
    move_tessera(t, k, k - n);
    // A tessera no atom could take (isa 0) has no sphere state to read: it is kept.
    const std::int32_t a = t.isa[k];
    if (a < 1) continue;
    const int st = s.iuse[a];
    if (st == kHidden || st == kHiddenNear) {
      ++n;
    } else if (st == kEngulfed || st == kZeroArea) {
      // An atom marked as having no surface of its own becomes visible once it owns a tessera of
      // an added sphere.
      s.iuse[a] = kVisible;
    }
  }
  np -= n;
}

template <class C>
void volare(std::int32_t np, bool progress, bool hidden, double& area, double& volume) {
  using real = typename C::real;
  start_line<C>(progress, " ===> Start Subroutine VOLARE ");
  area = 0;
  volume = 0;
  const auto& s = csfe<C>;
  const auto& t = pun<C>;
  for (std::int32_t k = 1; k <= np; ++k) area += static_cast<double>(t.ap[k]);
  // With hidden spheres the volume stays 0, while the area is still summed.
  if (np >= 1 && !hidden) {
    for (std::int32_t k = 1; k <= np; ++k) {
      const std::int32_t i = t.iso[k];
      // Divergence theorem: the volume is a third of the sum of position times outward normal
      // times area, the normal being the offset from the centre over re. This needs re as it was
      // when geocav placed the points. For one sphere of radius 3 at the origin, g = 9 and each
      // term equals its area, giving 36 pi.
      const real g = ((t.xp[k] - s.xe[i]) * t.xp[k] + (t.yp[k] - s.ye[i]) * t.yp[k]) +
                     (t.zp[k] - s.ze[i]) * t.zp[k];
      volume += static_cast<double>(g * t.ap[k] / (static_cast<real>(3) * s.re[i]));
    }
  }
  // These totals do not depend on progress.
  if constexpr (C::prints_totals) {
    support::print("(/A,F14.3)", {" Total cavity area =", area});
    support::print("(A,F12.3)", {" Total cavity volume =", volume});
    support::print("(A,I7//)", {" Number of induced surface charges =", np});
  }
}

// calver is instantiated by number type, the rest by configuration. The template bodies are
// visible only here, so a further configuration needs its own instantiation line to link.
template void calver<double>(double (&)[7][3]);
template void calver<float>(float (&)[7][3]);

#define SURF_INSTANTIATE(C)                                                       \
  template void tes<C>(bool);                                                     \
  template void store_penta<C>();                                                 \
  template void divide<C>(std::int32_t, bool);                                    \
  template void geocav<C>(std::int32_t, std::int32_t&, std::int32_t, bool, bool); \
  template void sum<C>(std::int32_t, double, std::string_view, bool);             \
  template void assign1<C>(std::int32_t&, std::int32_t, bool, bool);              \
  template void volare<C>(std::int32_t, bool, bool, double&, double&);
SURF_INSTANTIATE(ZolConfig)
SURF_INSTANTIATE(OrvuConfig)

}  // namespace surf

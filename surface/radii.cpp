// Element radii: the base set, the optional published sets, scaling and per-element overrides,
// and the radii and states of the atom spheres.
#include "surface/radii.h"

#include <cmath>
#include <string>

#include "support/errors.h"
#include "support/format.h"
#include "support/text.h"
#include "zol/globals.h"
#include "zol/keywords.h"

namespace surf {

namespace {

// Base set by atomic number, single-precision values; selenium deliberately has none.
constexpr float kVdw1[87] = {
    0.0f,
    /*H*/ 1.1f,   /*He*/ 0.6f,  /*Li*/ 1.82f, /*Be*/ 1.53f, /*B*/ 1.92f,  /*C*/ 1.7f,
    /*N*/ 1.55f,  /*O*/ 1.52f,  /*F*/ 1.47f,  /*Ne*/ 1.54f, /*Na*/ 2.27f, /*Mg*/ 1.73f,
    /*Al*/ 1.84f, /*Si*/ 2.1f,  /*P*/ 1.8f,   /*S*/ 1.8f,   /*Cl*/ 1.75f, /*Ar*/ 1.88f,
    /*K*/ 2.75f,  /*Ca*/ 2.31f, /*Sc*/ 2.15f, /*Ti*/ 2.11f, /*V*/ 2.07f,  /*Cr*/ 2.06f,
    /*Mn*/ 2.05f, /*Fe*/ 2.04f, /*Co*/ 2.0f,  /*Ni*/ 1.97f, /*Cu*/ 1.96f, /*Zn*/ 2.01f,
    /*Ga*/ 1.87f, /*Ge*/ 2.11f, /*As*/ 1.85f, /*Se*/ 0.0f,  /*Br*/ 1.85f, /*Kr*/ 2.02f,
    /*Rb*/ 3.0f,  /*Sr*/ 2.49f, /*Y*/ 2.32f,  /*Zr*/ 2.23f, /*Nb*/ 2.18f, /*Mo*/ 2.17f,
    /*Tc*/ 2.16f, /*Ru*/ 2.13f, /*Rh*/ 2.1f,  /*Pd*/ 2.1f,  /*Ag*/ 2.11f, /*Cd*/ 2.18f,
    /*In*/ 1.93f, /*Sn*/ 2.17f, /*Sb*/ 2.06f, /*Te*/ 2.06f, /*I*/ 1.98f,  /*Xe*/ 2.16f,
    /*Cs*/ 3.0f,  /*Ba*/ 2.68f, /*La*/ 2.43f, /*Ce*/ 2.42f, /*Pr*/ 2.4f,  /*Nd*/ 2.39f,
    /*Pm*/ 2.38f, /*Sm*/ 2.36f, /*Eu*/ 2.35f, /*Gd*/ 2.34f, /*Tb*/ 2.33f, /*Dy*/ 2.31f,
    /*Ho*/ 2.3f,  /*Er*/ 2.29f, /*Tm*/ 2.27f, /*Yb*/ 2.26f, /*Lu*/ 2.24f, /*Hf*/ 2.23f,
    /*Ta*/ 2.22f, /*W*/ 2.18f,  /*Re*/ 2.16f, /*Os*/ 2.16f, /*Ir*/ 2.13f, /*Pt*/ 2.13f,
    /*Au*/ 2.14f, /*Hg*/ 2.23f, /*Tl*/ 1.96f, /*Pb*/ 2.02f, /*Bi*/ 2.07f, /*Po*/ 1.97f,
    /*At*/ 2.02f, /*Rn*/ 2.2f};

struct Entry {
  int z;
  double r;
};

constexpr Entry kBondi[] = {
    {/*H*/ 1, 1.2},    {/*He*/ 2, 1.2},   {/*C*/ 6, 1.7},    {/*N*/ 7, 1.55},
    {/*O*/ 8, 1.52},   {/*F*/ 9, 1.47},   {/*Ne*/ 10, 1.54}, {/*Si*/ 14, 2.1},
    {/*P*/ 15, 1.8},   {/*S*/ 16, 1.8},   {/*Cl*/ 17, 1.75}, {/*Ar*/ 18, 1.88},
    {/*Br*/ 35, 1.85}, {/*Kr*/ 36, 2.02}, {/*I*/ 53, 1.98},  {/*Xe*/ 54, 2.16}};

constexpr Entry kRs[] = {
    {/*H*/ 1, static_cast<double>(1.3f)},    {/*C*/ 6, static_cast<double>(2.0f)},
    {/*N*/ 7, static_cast<double>(1.83f)},   {/*O*/ 8, static_cast<double>(1.72f)},
    {/*F*/ 9, static_cast<double>(1.72f)},   {/*S*/ 16, static_cast<double>(2.16f)},
    {/*Cl*/ 17, static_cast<double>(2.05f)}, {/*Br*/ 35, static_cast<double>(2.16f)},
    {/*I*/ 53, static_cast<double>(2.32f)}};

// Beryllium alone is a double constant in this set.
constexpr Entry kUff[] = {{/*H*/ 1, static_cast<double>(1.443f)},
                          {/*Li*/ 3, static_cast<double>(1.255f)},
                          {/*Be*/ 4, 1.87},
                          {/*B*/ 5, static_cast<double>(2.0415f)},
                          {/*C*/ 6, static_cast<double>(1.9255f)},
                          {/*N*/ 7, static_cast<double>(1.83f)},
                          {/*O*/ 8, static_cast<double>(1.75f)},
                          {/*F*/ 9, static_cast<double>(1.682f)},
                          {/*Na*/ 11, static_cast<double>(1.4915f)},
                          {/*Mg*/ 12, static_cast<double>(1.5105f)},
                          {/*Al*/ 13, static_cast<double>(2.2495f)},
                          {/*Si*/ 14, static_cast<double>(2.1475f)},
                          {/*P*/ 15, static_cast<double>(2.0735f)},
                          {/*S*/ 16, static_cast<double>(2.0175f)},
                          {/*Cl*/ 17, static_cast<double>(1.9735f)},
                          {/*Br*/ 35, static_cast<double>(2.0945f)},
                          {/*I*/ 53, static_cast<double>(2.25f)}};

constexpr Entry kMcm5[] = {{/*H*/ 1, 0.92},  {/*He*/ 2, 0.5},  {/*C*/ 6, 1.58},   {/*N*/ 7, 1.91},
                           {/*O*/ 8, 1.54},  {/*F*/ 9, 1.54},  {/*Ne*/ 10, 0.5},  {/*P*/ 15, 2.4},
                           {/*S*/ 16, 2.28}, {/*Cl*/ 17, 2.2}, {/*Br*/ 35, 2.42}, {/*I*/ 53, 2.62}};

template <std::size_t N>
void install(const Entry (&set)[N]) {
  for (const auto& e : set) radii[e.z] = e.r;
}

}  // namespace

void xatomrd() {
  for (int z = 1; z <= 86; ++z) radii[z] = static_cast<double>(kVdw1[z]);

  std::string set(10, ' ');
  if (!zol::findc(zol::key("RADII"), set)) set = support::pad("BONDI", 10);
  if (set == support::pad("BONDI", 10)) {
    install(kBondi);
  } else if (set == support::pad("RS", 10)) {
    support::print("(/1x,'COSMO-RS radii for H,C,N,O,S and halogens')");
    for (int z = 1; z <= 86; ++z) radii[z] = radii[z] * static_cast<double>(1.17f);
    install(kRs);
  } else if (set == support::pad("UFF", 10)) {
    install(kUff);
  }

  double scale = 1;
  double v = 0;
  if (zol::findr(zol::key("VDW_SCALE"), v)) {
    support::print("(1x,'The radii scaled by ',F5.3)", {v});
    scale = v;
  }
  for (std::int32_t z = 1; z <= 86; ++z) {
    radii[z] = radii[z] * scale;
    std::string name(zol::key("R"));
    name.append(std::to_string(z));
    if (zol::findr(name, v)) {
      radii[z] = v;
      support::print("(1x,'R of ',i0,' is replaced by ',F5.3)", {z, v});
    }
  }

  if (support::pad(zol::solvent.qtype, 20) == support::pad("MCM5", 20)) install(kMcm5);
}

void xcoord(std::int32_t natom, bool& hidden) {
  xatomrd();
  hidden = false;
  auto& s = csfe<ZolConfig>;
  for (std::int32_t i = 1; i <= natom; ++i) {
    const std::int32_t z = s.iz[i];
    if (z < 0 || z > 86) {
      support::print("(A,I0,a)", {" Atom ", i, " has ill NI"});
      throw support::Stop{};
    }
    if (z == 0 && natom == 2) {
      s.re[1] = radii[87];
      s.re[2] = radii[88];
    } else if (z == 0) {
      s.re[i] = 0;
    } else {
      s.re[i] = radii[z];
    }
  }
  const double t = static_cast<double>(1e-5f);
  for (std::int32_t i = 1; i <= natom; ++i) {
    const double r = s.re[i];
    if (r > t) {
      s.iuse[i] = kVisible;
    } else if (r < -t) {
      s.re[i] = std::abs(r);
      s.iuse[i] = kHidden;
      hidden = true;
    } else {
      // Also a radius of exactly +-t or not a number: such a sphere takes no part.
      s.re[i] = 0;
      s.iuse[i] = kZeroRadius;
    }
  }
}

}  // namespace surf

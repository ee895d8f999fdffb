// The built-in correction parameter sets, chosen by solvent name and charge model.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "support/text.h"
#include "zol/globals.h"
#include "zol/interfaces.h"

namespace zol {

namespace {

// The sets are columns: WATER with CM5, ICM5, XCM5, MCM5, ESP and ACP, then TOLUENE (any
// charge model). The fits were made in single precision, so every value is the float nearest
// to the published decimal, widened when it is installed.
constexpr std::size_t kSets = 7;
constexpr std::size_t kToluene = 6;
constexpr std::array<std::string_view, 6> kWaterModels = {"CM5",  "ICM5", "XCM5",
                                                          "MCM5", "ESP",  "ACP"};

struct Row {
  int z;  // atomic number; 10 holds the saturating term of XCM5: c, the g3 and the h3 coefficient
  std::array<float, kSets> v;
};

// clang-format off
constexpr Row kAreaCoef[] = {
    // WATER:      CM5       ICM5      XCM5      MCM5      ESP       ACP       TOLUENE
    {1,  /* H  */ {0.0234f,  0.0174f,  0.0255f,  0.0302f,  0.0238f,  0.0315f,  -0.035f}},
    {6,  /* C  */ {0.0269f,  0.0102f,  0.003f,   0.0162f,  0.0029f,  0.0175f,  -0.0412f}},
    {7,  /* N  */ {0.0112f,  0.0198f,  -0.0149f, -0.0337f, -0.0041f, 0.0132f,  -0.1451f}},
    {8,  /* O  */ {-0.0094f, -0.0029f, 0.0086f,  0.0798f,  0.0906f,  -0.0109f, -0.1118f}},
    {9,  /* F  */ {0.0371f,  0.0418f,  0.0534f,  0.0406f,  0.0463f,  0.0242f,  0.004f}},
    {15, /* P  */ {0.1317f,  0.0104f,  0.0602f,  0.0133f,  0.0348f,  0.1888f,  0.1327f}},
    {16, /* S  */ {-0.0267f, -0.0026f, -0.036f,  -0.0066f, 0.0358f,  0.0144f,  -0.0418f}},
    {17, /* Cl */ {-0.0041f, -0.016f,  -0.0069f, -0.01f,   0.0011f,  -0.0026f, -0.0474f}},
    {35, /* Br */ {-0.0201f, -0.0227f, -0.0222f, -0.0101f, 0.0206f,  -0.0004f, -0.0539f}},
    {53, /* I  */ {-0.028f,  -0.0192f, -0.031f,  -0.0104f, -0.0083f, -0.0109f, -0.0576f}},
};

constexpr Row kChargeCoef[] = {
    // WATER:      CM5     ICM5      XCM5      MCM5     ESP       ACP        TOLUENE
    {1,  /* H  */ {0.78f,  0.842f,   -23.665f, -0.138f, 1.6291f,  0.3552f,   2.927f}},
    {6,  /* C  */ {-0.82f, -1.5607f, 0.23f,    2.326f,  0.8939f,  -2.2811f,  0.4614f}},
    {7,  /* N  */ {3.16f,  0.0295f,  68.89f,   0.068f,  1.0165f,  6.6842f,   51.2155f}},
    {8,  /* O  */ {8.34f,  3.5362f,  15.86f,   -1.183f, 2.2417f,  14.1486f,  37.7301f}},
    {9,  /* F  */ {11.43f, 6.0396f,  -6.19f,   0.979f,  6.7794f,  22.3078f,  27.6506f}},
    {10, /* c  */ {0.0f,   0.0f,     23.32f,   0.0f,    0.0f,     0.0f,      0.0f}},
    {15, /* P  */ {-33.0f, 0.1037f,  18.38f,   8.172f,  -4.3654f, -39.341f,  18.7524f}},
    {16, /* S  */ {4.03f,  6.0362f,  38.56f,   -1.662f, -4.6754f, 3.8988f,   -12.5438f}},
    {17, /* Cl */ {3.46f,  14.5454f, 19.95f,   9.9f,    6.1547f,  9.6626f,   17.6369f}},
    {35, /* Br */ {4.08f,  11.4667f, 21.8f,    2.647f,  0.9071f,  11.0529f,  0.0903f}},
    {53, /* I  */ {5.57f,  3.083f,   36.45f,   2.647f,  6.196f,   10.5591f,  -14.2031f}},
};

constexpr Row kChargeAreaCoef[] = {
    // WATER:      CM5    ICM5      XCM5     MCM5     ESP       ACP        TOLUENE
    {1,  /* H  */ {48.2f, 28.4472f, 0.0f,    7.695f,  4.8288f,  144.5614f, 0.0f}},
    {6,  /* C  */ {0.0f,  0.0f,     0.0f,    -27.901f, 0.0f,    0.0f,      0.0f}},
    {7,  /* N  */ {0.0f,  0.0f,     0.0f,    -1.21f,  0.0f,     0.0f,      0.0f}},
    {8,  /* O  */ {16.9f, 20.8237f, 0.0f,    25.33f,  21.3486f, 31.9229f,  0.0f}},
    {9,  /* F  */ {0.0f,  0.0f,     0.0f,    0.199f,  0.0f,     0.0f,      0.0f}},
    {10, /* g3 */ {0.0f,  0.0f,     -79.84f, 0.0f,    0.0f,     0.0f,      0.0f}},
    {15, /* P  */ {0.0f,  0.0f,     0.0f,    0.0f,    0.0f,     0.0f,      0.0f}},
    {16, /* S  */ {0.0f,  0.0f,     0.0f,    17.536f, 0.0f,     0.0f,      0.0f}},
    {17, /* Cl */ {0.0f,  0.0f,     0.0f,    24.78f,  0.0f,     0.0f,      0.0f}},
    {35, /* Br */ {0.0f,  0.0f,     0.0f,    8.0f,    0.0f,     0.0f,      0.0f}},
    {53, /* I  */ {0.0f,  0.0f,     0.0f,    8.0f,    0.0f,     0.0f,      0.0f}},
};

constexpr Row kExtraCoef[] = {
    // WATER:      CM5   ICM5  XCM5      MCM5  ESP   ACP   TOLUENE
    {10, /* h3 */ {0.0f, 0.0f, -113.24f, 0.0f, 0.0f, 0.0f, 0.0f}},
};

constexpr std::array<float, kSets> kPScale = {1.15f, 1.0f, 1.0f, 1.0f, 1.0f, 1.15f, 1.15f};
// clang-format on

template <std::size_t N>
void install(const Row (&rows)[N], std::size_t set, std::array<double, 87>& coef) {
  for (const Row& r : rows) coef[static_cast<std::size_t>(r.z)] = static_cast<double>(r.v[set]);
}

}  // namespace

void zolprm() {
  spgf.area_coef.fill(0);
  spgf.charge_coef.fill(0);
  spgf.charge_area_coef.fill(0);
  spgf.extra_coef.fill(0);

  const std::string name = support::pad(solvent.name, 20);
  const std::string qtype = support::pad(solvent.qtype, 20);
  std::size_t set = kSets;
  if (name == support::pad("WATER", 20)) {
    for (std::size_t m = 0; m < kWaterModels.size(); ++m) {
      if (qtype == support::pad(kWaterModels[m], 20)) set = m;
    }
  } else if (name == support::pad("TOLUENE", 20)) {
    set = kToluene;
  }
  if (set == kSets) return;

  install(kAreaCoef, set, spgf.area_coef);
  install(kChargeCoef, set, spgf.charge_coef);
  install(kChargeAreaCoef, set, spgf.charge_area_coef);
  install(kExtraCoef, set, spgf.extra_coef);
  spgf.p_scale = static_cast<double>(kPScale[set]);
}

}  // namespace zol

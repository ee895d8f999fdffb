/*
 * Turns a solvent name into the numbers the energy formulas use, from two constant tables.
 * solventclass looks the name up in kSolvents and returns the class letter, dielectric constant
 * and solvent term; install_class then copies the coefficients for that letter into parametry,
 * where correction_term and cosmo_energy read them. Lookup and key count share each_key, so both
 * split the key lists alike. Call solventclass first, as install_class needs its letter.
 */
#include <array>
#include <string>
#include <string_view>

#include "orvu/data.h"
#include "orvu/orvu.h"
#include "support/format.h"
#include "support/text.h"

namespace orvu {

namespace {

// One solvent: its lookup keys (comma-separated, lower case; an empty key stands for an
// all-blank name), class letter, dielectric constant and solvent term.
struct Solvent {
  // Views into string literals, so they stay valid for the whole run. Keys have to be at most
  // kText characters and without blanks around the commas, because lookup compares the whole
  // padded text.
  std::string_view keys;
  char solvclass;
  float eps;
  // Added to kappa_a of every element in classes C and D: for carbon in toluene, 0.115 - 0.0046
  // gives 0.1104 per unit of area.
  float xi_solv;
};

// Spellings with hyphen, underscore or neither are separate keys; the lookup does no normalising
// beyond the caller's lower-casing. If a key stood in two rows, the earlier row would win.
constexpr Solvent kSolvents[] = {
    {",h2o,water", 'A', 78.36f, 0.0f},
    {"2-methylpyridine", 'C', 9.9533f, -0.0044f},
    {"4-methyl-2-pentanone,4methyl2pentanone,methylisobutylketone,mibk", 'C', 12.8871f, -0.0057f},
    {"acetic-acid,acetic_acid,aceticacid,acoh", 'D', 6.2528f, 0.0031f},
    {"acetonitrile,mecn", 'C', 35.6881f, 0.0021f},
    {"acetophenone", 'C', 17.44f, -0.0028f},
    {"aniline", 'D', 6.8882f, 0.0029f},
    {"anisole", 'D', 4.2247f, 0.001f},
    {"benzene", 'D', 2.2706f, -0.0049f},
    {"benzonitrile", 'C', 25.592f, -0.0032f},
    {"benzyl-alcohol,benzyl_alcohol,benzylalcohol", 'B', 12.4569f, 0.0f},
    {"bromobenzene", 'D', 5.3954f, 0.0044f},
    {"bromoethane", 'C', 9.01f, -0.0077f},
    {"bromoform,tribromomethane", 'D', 4.2488f, 0.0009f},
    {"bromooctane", 'D', 5.0244f, 0.0073f},
    {"butanol", 'B', 17.3323f, 0.0f},
    {"butanone", 'C', 18.2457f, -0.0041f},
    {"butyl-acetate,butyl_acetate,butylacetate", 'D', 4.9941f, -0.002f},
    {"butylbenzene", 'D', 2.36f, -0.0019f},
    {"carbon-disulfide,carbon_disulfide,carbondisulfide", 'D', 2.6105f, -0.0006f},
    {"carbon-tetrachloride,carbon_tetrachloride,carbontet,ccl4", 'D', 2.228f, -0.0037f},
    {"chlorobenzene", 'D', 5.6968f, 0.0041f},
    {"chloroform,trichloromethane", 'D', 4.7113f, -0.0014f},
    {"chlorohexane", 'D', 5.9491f, 0.0064f},
    {"cyclohexane", 'D', 2.0165f, -0.0008f},
    {"cyclohexanone", 'C', 15.6186f, -0.0061f},
    {"decalin", 'D', 2.196f, 0.0012f},
    {"decane", 'D', 1.9846f, -0.0004f},
    {"decanol", 'D', 7.5305f, -0.0003f},
    {"dibromoethane", 'D', 4.9313f, 0.0029f},
    {"dibutyl-ether,dibutyl_ether,dibutylether", 'D', 3.0473f, -0.0005f},
    {"dichloroethane", 'C', 10.125f, -0.0025f},
    {"dichloromethane,methylene-chloride,methylene_chloride,methylenechloride", 'D', 8.93f,
     0.0029f},
    {"diethyl-ether,diethyl_ether,diethylether", 'D', 4.24f, -0.0019f},
    {"diisopropyl-ether,diisopropyl_ether,diisopropylether", 'D', 3.38f, -0.0037f},
    {"dimethyl-acetamide,dimethyl_acetamide,dimethylacetamide,dma", 'C', 37.7807f, -0.001f},
    {"dimethyl-formamide,dimethyl_formamide,dimethylformamide,dmf", 'C', 37.219f, -0.0011f},
    {"dimethyl-sulfoxide,dimethyl_sulfoxide,dimethylsulfoxide,dmso", 'C', 46.826f, 0.0003f},
    {"dimethylpyridine", 'D', 7.1735f, 0.0032f},
    {"dodecane", 'D', 2.006f, -0.0004f},
    {"ethanol", 'B', 24.852f, 0.0f},
    {"ethoxybenzene", 'D', 4.1797f, 0.0019f},
    {"ethyl-acetate,ethyl_acetate,ethylacetate", 'D', 5.9867f, -0.0037f},
    {"ethylbenzene", 'D', 2.4339f, -0.003f},
    {"fluorobenzene", 'D', 5.42f, 0.0013f},
    {"fluoroctane", 'D', 3.89f, 0.0044f},
    {"heptane", 'D', 1.9113f, -0.0019f},
    {"heptanol", 'B', 11.321f, 0.0f},
    {"hexadecane", 'D', 2.0402f, 0.0002f},
    {"hexadecyl-iodide,hexadecyl_iodide,hexadecyliodide", 'D', 3.5338f, 0.0022f},
    {"hexane", 'D', 1.8819f, -0.0016f},
    {"hexanol", 'B', 12.5102f, 0.0f},
    {"iodobenzene", 'D', 4.547f, 0.0042f},
    {"isobutanol", 'B', 16.7766f, 0.0f},
    {"isooctane", 'D', 1.9358f, -0.0018f},
    {"isopropanol", 'B', 19.2645f, 0.0f},
    {"isopropylbenzene", 'D', 2.3712f, -0.0021f},
    {"isopropyltoluene", 'D', 2.2322f, -0.0026f},
    {"m-cresol,m_cresol,mcresol", 'B', 12.44f, 0.0f},
    {"mesitylene", 'D', 2.265f, -0.0038f},
    {"methanol", 'B', 32.613f, 0.0f},
    {"methoxyethanol", 'B', 17.2f, 0.0f},
    {"methyl-formamide,methyl_formamide,methylformamide,nmf", 'C', 181.5619f, 0.0005f},
    {"nitrobenzene", 'C', 34.8091f, 0.0012f},
    {"nitroethane", 'C', 28.2896f, -0.0009f},
    {"nitromethane", 'C', 36.5623f, 0.0026f},
    {"nonane", 'D', 1.9605f, -0.0009f},
    {"nonanol", 'D', 8.5991f, 0.0013f},
    {"o-dichlorobenzene,o_dichlorobenzene,odichlorobenzene", 'C', 9.9949f, -0.0011f},
    {"o-nitrotoluene,o_nitrotoluene,onitrotoluene", 'C', 25.6692f, 0.0016f},
    {"octane", 'D', 1.9406f, -0.0005f},
    {"octanol", 'B', 9.8629f, 0.0f},
    {"pentadecane", 'D', 2.0333f, 0.0f},
    {"pentane", 'D', 1.8371f, -0.002f},
    {"pentanol", 'B', 15.13f, 0.0f},
    {"perfluorobenzene", 'D', 2.029f, -0.0063f},
    {"phenylether", 'D', 3.73f, 0.0026f},
    {"propanol", 'B', 20.5237f, 0.0f},
    {"pyridine", 'C', 12.9776f, -0.0038f},
    {"sec-butanol,sec_butanol,secbutanol", 'B', 15.9436f, 0.0f},
    {"sec-butylbenzene,sec_butylbenzene,secbutylbenzene", 'D', 2.3446f, -0.0016f},
    {"sulfolane,tetrahydrothiophene-dioxide,tetrahydrothiophene_dioxide,tetrahydrothiophenedioxide",
     'C', 43.9622f, 0.0033f},
    {"t-butylbenzene,t_butylbenzene,tbutylbenzene", 'D', 2.3447f, -0.0013f},
    {"tbp,tributyl-phosphate,tributyl_phosphate,tributylphosphate", 'D', 8.1781f, -0.0043f},
    {"tetrachloroethene", 'D', 2.268f, -0.0039f},
    {"tetrahydrofuran,thf", 'D', 7.4257f, 0.0016f},
    {"tetralin", 'D', 2.771f, 0.0042f},
    {"toluene", 'D', 2.3741f, -0.0046f},
    {"triethylamine", 'D', 2.3832f, -0.0026f},
    {"trimethylbenzene", 'D', 2.3653f, -0.0024f},
    {"undecane", 'D', 1.991f, -0.002f},
    {"xylene", 'D', 2.3879f, -0.0036f},
};

// The per-element coefficients of one class.
struct ElementSet {
  int z;
  // kappa_a weighs an atom's area, p_a its charge squared (its absolute charge in class D) and g_a
  // its signed charge. g_a is nonzero in class C alone, the one class whose formula uses it.
  float kappa_a, p_a, g_a;
};

struct ClassSet {
  char solvclass;
  // zeta multiplies the summed atomic volumes in classes B, C and D. xprefac is added to eps in
  // the denominator of the energy factor: toluene, in class D, gives 1.3741/2.8741, about 0.478,
  // against 0.579 with xprefac 0.
  float zeta, xprefac;
  // Parameters of the erff term of classes A and B: the first goes with the cubed dmin, the second
  // with the cubed dmax, and the third scales the result. C and D hold zeros, and their formulas
  // leave the term out.
  float abc[3];
  // The size is fixed: a class with fewer rows would be filled up with z 0 entries, which
  // install_class would write to index 0.
  ElementSet elements[11];
};

// All four classes list the same eleven atomic numbers, so installing one class overwrites what
// another left behind. Dropping an element from one class would let the old value survive a change
// of class.
constexpr ClassSet kClasses[] = {
    {'A',
     0.0f,
     0.0f,
     {68500.0f, 87700.0f, -8.87f},
     {
         {1, 0.024f, -16.5f, 0.0f},
         {6, -0.003f, 35.4f, 0.0f},
         {7, 0.0f, 65.8f, 0.0f},
         {8, 0.012f, 14.2f, 0.0f},
         {9, 0.054f, 14.5f, 0.0f},
         {14, 0.0f, 0.0f, 0.0f},
         {15, 0.03f, 0.0f, 0.0f},
         {16, -0.022f, 29.2f, 0.0f},
         {17, -0.006f, 28.3f, 0.0f},
         {35, -0.016f, 29.8f, 0.0f},
         {53, -0.025f, 23.0f, 0.0f},
     }},
    {'B',
     -0.07f,
     0.0f,
     {186000.0f, 78500.0f, -2.36f},
     {
         {1, 0.045f, -14.6f, 0.0f},
         {6, 0.03f, 5.5f, 0.0f},
         {7, 0.0f, 73.0f, 0.0f},
         {8, 0.072f, 17.4f, 0.0f},
         {9, 0.077f, 3.0f, 0.0f},
         {14, 0.0f, 0.0f, 0.0f},
         {15, 0.11f, 10.0f, 0.0f},
         {16, 0.0f, 24.0f, 0.0f},
         {17, 0.019f, 24.0f, 0.0f},
         {35, 0.0f, 25.6f, 0.0f},
         {53, -0.008f, 26.0f, 0.0f},
     }},
    {'C',
     -0.236f,
     0.0f,
     {0.0f, 0.0f, 0.0f},
     {
         {1, 0.151f, -17.21f, 7.19f},
         {6, 0.17f, 12.89f, 9.27f},
         {7, 0.239f, 77.5f, 0.0f},
         {8, 0.052f, 14.56f, 21.82f},
         {9, 0.2f, 0.0f, 12.0f},
         {14, 0.0f, 0.0f, 0.0f},
         {15, 0.0f, 0.0f, 0.0f},
         {16, 0.122f, 7.6f, 21.35f},
         {17, 0.086f, 0.0f, 32.1f},
         {35, 0.083f, 0.0f, 32.7f},
         {53, 0.0f, 0.0f, 0.0f},
     }},
    {'D',
     -0.166f,
     0.5f,
     {0.0f, 0.0f, 0.0f},
     {
         {1, 0.106f, -6.15f, 0.0f},
         {6, 0.115f, 1.54f, 0.0f},
         {7, -0.092f, 23.1f, 0.0f},
         {8, 0.056f, 9.52f, 0.0f},
         {9, 0.1f, 6.17f, 0.0f},
         {14, 0.2f, -10.0f, 0.0f},
         {15, 0.6f, -70.0f, 0.0f},
         {16, 0.05f, 12.5f, 0.0f},
         {17, 0.087f, 1.94f, 0.0f},
         {35, 0.072f, 4.95f, 0.0f},
         {53, 0.077f, -4.33f, 0.0f},
     }},
};

// Calls f(key, solvent) for every lookup key in table order.
template <class F>
void each_key(F&& f) {
  // There is no early exit, so a callback that wants the first match has to ignore later calls.
  for (const Solvent& s : kSolvents) {
    std::string_view rest = s.keys;
    // For "acetonitrile,mecn" the first comma is at 12: f gets acetonitrile and rest becomes mecn.
    // Then find returns npos, substr takes the whole remainder, and the loop ends after that call.
    while (true) {
      std::size_t comma = rest.find(',');
      f(rest.substr(0, comma), s);
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
}

}  // namespace

int solvent_rows() { return static_cast<int>(std::size(kSolvents)); }

int solvent_keys() {
  int n = 0;
  each_key([&](std::string_view, const Solvent&) { ++n; });
  return n;
}

std::string solvclassdecipher(char solvclass) {
  std::string_view d;
  switch (solvclass) {
    case 'A':
      d = "water";
      break;
    case 'B':
      d = "polar protic";
      break;
    case 'C':
      d = "polar aprotic";
      break;
    case 'D':
      d = "nonpolar";
      break;
    // A letter outside A to D leaves d empty, and the result is then kText blanks.
    default:
      break;
  }
  return support::pad(d, kText);
}

// Expects solvent in lower case and padded to kText, as getparameters prepares it, since the
// comparison is exact. On an unknown name the run stops inside check_error, with the class at '0'
// and eps unchanged.
void solventclass(std::string& solvent, char& solvclass, float& eps, float& xi_solv) {
  xi_solv = 0;
  solvclass = '0';
  const Solvent* found = nullptr;
  each_key([&](std::string_view key, const Solvent& s) {
    if (!found && support::pad(key, kText) == solvent) found = &s;
  });
  if (!found) {
    check_error(1, " Unknown solvent " + std::string(support::trim_right(support::upper(solvent))));
    return;
  }
  eps = found->eps;
  solvclass = found->solvclass;
  if (solvclass == 'C' || solvclass == 'D') xi_solv = found->xi_solv;
  // A name such as h2o is stored and printed as water.
  if (solvclass == 'A') solvent = support::pad("water", kText);
  const std::string name(support::trim_right(support::upper(solvent)));
  const std::string desc =
      std::string(support::trim_right(solvclassdecipher(solvclass))) + ".   Epsilon =";
  const std::string cls(1, solvclass);
  support::print("(' Solvent: ',a, '.   Solvent class: ',a1,' - ',a,f8.4)", {name, cls, desc, eps});
}

// An unknown letter matches no row and leaves parametry as it was. Elements absent from the table
// keep their zero defaults and add nothing through these coefficients.
void install_class(char solvclass) {
  for (const ClassSet& c : kClasses) {
    if (c.solvclass != solvclass) continue;
    for (const ElementSet& e : c.elements) {
      parametry.kappa_a[e.z] = e.kappa_a;
      parametry.p_a[e.z] = e.p_a;
      parametry.g_a[e.z] = e.g_a;
    }
    parametry.zeta = c.zeta;
    parametry.xprefac = c.xprefac;
    // Shifts to 1-based: c.abc[0] lands in parametry.abc[1], and entry 0 is left alone.
    for (int i = 0; i < 3; ++i) parametry.abc[i + 1] = c.abc[i];
  }
}

}  // namespace orvu

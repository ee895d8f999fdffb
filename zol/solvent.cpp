/*
 * Sets the solvent's n and eps, either from the EPS and N keywords or from a built-in table
 * searched by name. slvprm takes the user's pair when both keywords are found; otherwise it walks
 * the table and stops the run if the name is blank or unknown. solvent_keys lists the names this
 * search accepts, aliases included.
 */
#include <array>
#include <string_view>
#include <vector>

#include "support/errors.h"
#include "support/format.h"
#include "support/text.h"
#include "zol/globals.h"
#include "zol/interfaces.h"
#include "zol/keywords.h"

namespace zol {

namespace {

struct Entry {
  std::string_view key;
  std::string_view alias;  // a second name of the same solvent, or empty
  double n;
  double eps;
};

// ACETON is the table's own spelling.
constexpr std::array<Entry, 20> kSolvents{{
    {"H2O", "WATER", 1.333, 78.5},      {"DMF", "", 1.427, 36.7},
    {"METHANOL", "", 1.329, 32.7},      {"ETHANOL", "", 1.361, 24.85},
    {"BUTANOL", "", 1.399, 17.7},       {"OCTANOL", "", 1.43, 9.86},
    {"DIETHYLETHER", "", 1.3526, 4.26}, {"ACETON", "", 1.356, 20.7},
    {"CHCL3", "", 1.446, 4.806},        {"CCL4", "", 1.52, 2.28},
    {"ACETONITRILE", "", 1.34, 37.5},   {"BENZONITRILE", "", 1.528, 26.0},
    {"DIOXANE", "", 1.42, 2.2},         {"HEXANE", "", 1.375, 1.882},
    {"C-HEXANE", "", 1.427, 2.02},      {"HEPTANE", "", 1.389, 1.911},
    {"OCTANE", "", 1.397, 1.941},       {"HEXADECANE", "", 1.43, 2.04},
    {"BENZENE", "", 1.501, 2.28},       {"TOLUENE", "", 1.496, 2.374},
}};

// The whole field against the key padded with blanks.
bool names(const std::string& name, std::string_view key) {
  // Without the test for an empty key, an entry that has no alias would match a blank name.
  return !key.empty() && support::trim_right(name) == key;
}

}  // namespace

std::vector<std::string_view> solvent_keys() {
  std::vector<std::string_view> keys;
  for (const Entry& e : kSolvents) {
    keys.push_back(e.key);
    if (!e.alias.empty()) keys.push_back(e.alias);
  }
  return keys;
}

void slvprm(std::string& name) {
  // EPS alone is not enough: the table search still runs and replaces it with the entry's eps.
  const bool user = findr(key("EPS"), solvent.eps) && findr(key("N"), solvent.n);
  findr(key("POSLV"), solvent.poslv);
  if (user) return;

  if (support::blank(name)) {
    support::print("(1x,'Parameters for solvent not defined')");
    throw support::Stop{};
  }
  // This changes the caller's string; a run with both keywords returns earlier and leaves it as
  // given.
  name = support::upper(name);
  for (const Entry& e : kSolvents) {
    if (names(name, e.key) || names(name, e.alias)) {
      solvent.n = e.n;
      solvent.eps = e.eps;
      return;
    }
  }
  support::print("(1x,'Parameters for ',a,a )", {support::trim_right(name), " not defined"});
  throw support::Stop{};
}

}  // namespace zol

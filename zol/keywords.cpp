// Placeholder until the keyword lookups land.
#include "zol/keywords.h"

namespace zol {

void read_keywords(const std::string&) {}
bool findk(std::string_view) { return false; }
bool findi(std::string_view, std::int32_t& v) { return (v = 0), false; }
bool findr(std::string_view, double& v) { return (v = 0), false; }
bool findmr(std::string_view, std::int32_t& c, std::span<double>) { return (c = 0), false; }
bool findc(std::string_view, std::string&) { return false; }
int longx(std::string_view) { return 1; }
bool empty(std::string_view) { return true; }

}  // namespace zol

// Placeholder until the correction lands.
#include "zol/interfaces.h"

namespace zol {

void zolcor(std::int32_t, std::int32_t, const double*, double, const std::string&, double& dg,
            double& e_scaled) {
  dg = e_scaled = 0;
}

}  // namespace zol

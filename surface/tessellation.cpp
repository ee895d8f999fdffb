// Placeholder until the tessellation lands.
#include "surface/steps.h"

namespace surf {

template <class C>
void tes(bool) {}
template <class C>
void divide(std::int32_t, bool) {}
template <class C>
void geocav(std::int32_t, std::int32_t& np, std::int32_t, bool, bool) {
  np = 0;
}
template <class C>
void sum(std::int32_t, double, std::string_view, bool) {}
template <class C>
void assign1(std::int32_t&, std::int32_t, bool, bool) {}
template <class C>
void volare(std::int32_t, bool, bool, double& area, double& volume) {
  area = volume = 0;
}

#define SURF_INSTANTIATE(C)                                                 \
  template void tes<C>(bool);                                               \
  template void divide<C>(std::int32_t, bool);                              \
  template void geocav<C>(std::int32_t, std::int32_t&, std::int32_t, bool, bool); \
  template void sum<C>(std::int32_t, double, std::string_view, bool);       \
  template void assign1<C>(std::int32_t&, std::int32_t, bool, bool);        \
  template void volare<C>(std::int32_t, bool, bool, double&, double&);
SURF_INSTANTIATE(ZolConfig)
SURF_INSTANTIATE(OrvuConfig)

}  // namespace surf

# zol's surface build end to end: the option stop before the header, the ill-atom stop after
# it, and a van der Waals build with the vectors paragraph (regression of the whole report).
set(SB ${CMAKE_CURRENT_SOURCE_DIR}/e2e/surface_build)
add_cli_case(zol surface_ndiv6 ARGS -m water.charges -q cm5 -i ndiv6.kw
  SETUP_COPY ${PROJECT_SOURCE_DIR}/examples/water.charges ${SB}/ndiv6.kw
  EXPECT surface_build/ndiv6.out)
add_cli_case(zol surface_ill_atom ARGS -m water_x.charges -q cm5
  SETUP_COPY ${SB}/water_x.charges EXPECT surface_build/ill_atom.out)
add_cli_case(zol surface_vdw_pvec ARGS -m water.charges -q cm5 -i vdw_pvec.kw
  SETUP_COPY ${PROJECT_SOURCE_DIR}/examples/water.charges ${SB}/vdw_pvec.kw
  EXPECT surface_build/vdw_pvec.out)

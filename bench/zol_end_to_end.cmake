# zol end to end on a large solute against the bare inversion of the same order, its peak
# memory, and zol on the shipped examples.
add_executable(zol_end_to_end_bench ${CMAKE_CURRENT_LIST_DIR}/zol_end_to_end.cpp)
target_link_libraries(zol_end_to_end_bench PRIVATE zol_lib)
# Preloaded into zol to time its own inversion; kept out of the folder of benchmark programs.
add_library(zol_inversion_timer MODULE ${CMAKE_CURRENT_LIST_DIR}/inversion_timer.cpp)
target_link_libraries(zol_inversion_timer PRIVATE solv_flags ${CMAKE_DL_LIBS})
set_target_properties(zol_inversion_timer PROPERTIES
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench-lib)
target_compile_definitions(zol_end_to_end_bench PRIVATE
  ZOL_PROGRAM="$<TARGET_FILE:zol>" EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples"
  LARGE_SOLUTE="${PROJECT_SOURCE_DIR}/examples/large/peg39.charges"
  INVERSION_TIMER="$<TARGET_FILE:zol_inversion_timer>")
add_dependencies(zol_end_to_end_bench zol zol_inversion_timer)

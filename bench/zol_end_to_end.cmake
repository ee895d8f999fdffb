# zol end to end on a large solute against the bare inversion of the same order, its peak
# memory, and zol on the shipped examples.
add_executable(zol_end_to_end_bench ${CMAKE_CURRENT_LIST_DIR}/zol_end_to_end.cpp)
target_link_libraries(zol_end_to_end_bench PRIVATE zol_lib)
target_compile_definitions(zol_end_to_end_bench PRIVATE
  ZOL_PROGRAM="$<TARGET_FILE:zol>" EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples"
  LARGE_SOLUTE="${PROJECT_SOURCE_DIR}/examples/large/peg39.charges")
add_dependencies(zol_end_to_end_bench zol)

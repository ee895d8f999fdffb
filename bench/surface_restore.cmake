# Surface build of a large solute at NDIV 3 and 5, and the restore of its surface file against
# build and inversion.
add_executable(surface_restore_bench ${CMAKE_CURRENT_LIST_DIR}/surface_restore.cpp)
target_link_libraries(surface_restore_bench PRIVATE zol_lib)
target_compile_definitions(surface_restore_bench PRIVATE
  ZOL_PROGRAM="$<TARGET_FILE:zol>"
  LARGE_SOLUTE="${PROJECT_SOURCE_DIR}/examples/large/peg39.charges")
add_dependencies(surface_restore_bench zol)

# Surface matrix, its inversion with LAPACK and the screening charges at np = 2000, 6000, 12000.
add_executable(inversion_bench ${CMAKE_CURRENT_LIST_DIR}/inversion.cpp)
target_link_libraries(inversion_bench PRIVATE zol_lib)

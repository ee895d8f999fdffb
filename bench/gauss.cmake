# The blocked, threaded elimination against the plain column-by-column loops and against
# single-precision LAPACK from OpenBLAS, which only this benchmark links (orvu links nothing).
set(BLA_VENDOR OpenBLAS)
find_package(LAPACK REQUIRED)
add_executable(bench_gauss ${CMAKE_CURRENT_SOURCE_DIR}/gauss.cpp)
target_include_directories(bench_gauss PRIVATE ${PROJECT_SOURCE_DIR}/tests/orvu)
target_link_libraries(bench_gauss PRIVATE orvu_lib solv_flags ${LAPACK_LIBRARIES})

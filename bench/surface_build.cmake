# Van der Waals surface build of a solute of about 200 atoms at the finest subdivision level.
find_package(benchmark REQUIRED)
add_executable(surface_build ${CMAKE_CURRENT_SOURCE_DIR}/surface_build.cpp)
target_link_libraries(surface_build PRIVATE surface_common benchmark::benchmark solv_flags)
target_compile_definitions(surface_build PRIVATE EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")

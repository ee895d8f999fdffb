# Solvent-excluding surface build (added spheres, pruning, tesserae) of about 200 atoms.
find_package(benchmark REQUIRED)
add_executable(ses_build ${CMAKE_CURRENT_LIST_DIR}/ses_build.cpp)
target_link_libraries(ses_build PRIVATE zol_lib benchmark::benchmark solv_flags)
target_compile_definitions(ses_build PRIVATE EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")

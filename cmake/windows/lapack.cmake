# LAPACK of the Windows build: a static OpenBLAS cross-built from Debian's source (DGETRF, the
# BLAS and its threads) and, before it on the link line, DGETRI with the block-size query it
# makes, which OpenBLAS lacks, built from Debian's LAPACK source; then the Fortran run-time
# routines they call. scripts/build-windows makes both libraries.
set(SOLV_REFLAPACK "" CACHE FILEPATH "Static library of DGETRI for the Windows build")
set(SOLV_OPENBLAS "" CACHE FILEPATH "Static OpenBLAS library for the Windows build")
foreach(lib SOLV_REFLAPACK SOLV_OPENBLAS)
  if(NOT EXISTS "${${lib}}")
    message(FATAL_ERROR "${lib} must name a static library (scripts/build-windows)")
  endif()
endforeach()

add_library(solv_lapack_runtime STATIC ${PROJECT_SOURCE_DIR}/zol/windows/lapack_runtime.cpp)
target_link_libraries(solv_lapack_runtime PRIVATE solv_flags)

add_library(solv_openblas STATIC IMPORTED)
set_target_properties(solv_openblas PROPERTIES IMPORTED_LOCATION ${SOLV_OPENBLAS}
                                               INTERFACE_LINK_LIBRARIES solv_lapack_runtime)
add_library(solv_reflapack STATIC IMPORTED)
set_target_properties(solv_reflapack PROPERTIES IMPORTED_LOCATION ${SOLV_REFLAPACK}
                                                INTERFACE_LINK_LIBRARIES solv_openblas)
set(SOLV_LAPACK_LIBRARIES solv_reflapack)

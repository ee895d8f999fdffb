# LAPACK of the Windows build: the reference routines behind DGETRF, DGETRI and DGEMM in a static
# library (scripts/build-windows makes it from Debian's LAPACK source), followed on the link
# line by the Fortran run-time pieces they call.
set(SOLV_REFLAPACK "" CACHE FILEPATH "Static reference LAPACK library for the Windows build")
if(NOT EXISTS "${SOLV_REFLAPACK}")
  message(FATAL_ERROR "SOLV_REFLAPACK must name the static LAPACK library (scripts/build-windows)")
endif()

add_library(solv_lapack_runtime STATIC ${PROJECT_SOURCE_DIR}/zol/windows/lapack_runtime.cpp)
target_link_libraries(solv_lapack_runtime PRIVATE solv_flags)

add_library(solv_reflapack STATIC IMPORTED)
set_target_properties(solv_reflapack PROPERTIES IMPORTED_LOCATION ${SOLV_REFLAPACK}
                                                INTERFACE_LINK_LIBRARIES solv_lapack_runtime)
set(SOLV_LAPACK_LIBRARIES solv_reflapack)

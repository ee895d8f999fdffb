# Cross build of the 32-bit Windows console zol with Debian's mingw-w64 (posix thread model),
# run under wine by ctest:
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake \
#         -DSOLV_ZOL_ONLY=ON -DSOLV_REFLAPACK=<static DGETRI library> \
#         -DSOLV_OPENBLAS=<static OpenBLAS library>
# scripts/build-windows does all of it, both libraries included.
set(CMAKE_SYSTEM_NAME Windows)
# "x86" selects SSE2 arithmetic in the top CMakeLists: x87 excess precision would change digits.
set(CMAKE_SYSTEM_PROCESSOR x86)

set(SOLV_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${SOLV_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SOLV_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${SOLV_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${SOLV_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static: the exe imports only KERNEL32.dll and msvcrt.dll. Large-address-aware: the largest
# surface matrix (1.15 GB, allocated when needed) and the rest need more than the default 2 GB
# of a 32-bit process.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--large-address-aware")

# ctest runs the cross-built cases through wine with a private prefix in the build folder.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/windows/wine-run)

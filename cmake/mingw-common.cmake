# Windows with Debian's mingw-w64 cross compilers, for the triplet and wine prefix that the
# including toolchain file sets (kwsel_mingw_triplet, kwsel_wine_prefix, kwsel_wine_arch).
# The -posix variants give the C++ runtime the threads GoogleTest needs; -static leaves the
# .exe needing no DLL beside it. The tests run under wine, in a prefix of the build tree's own
# (cmake/wine-run.sh).
set(CMAKE_SYSTEM_NAME Windows)
# The target's libraries and headers lie beside the compiler: <prefix>/bin/<triplet>-g++-posix,
# <prefix>/<triplet>.
find_program(kwsel_mingw_cxx ${kwsel_mingw_triplet}-g++-posix REQUIRED)
get_filename_component(kwsel_mingw_prefix "${kwsel_mingw_cxx}" DIRECTORY)
get_filename_component(kwsel_mingw_prefix "${kwsel_mingw_prefix}" DIRECTORY)
set(CMAKE_C_COMPILER ${kwsel_mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${kwsel_mingw_cxx})
set(CMAKE_RC_COMPILER ${kwsel_mingw_triplet}-windres)
set(CMAKE_FIND_ROOT_PATH ${kwsel_mingw_prefix}/${kwsel_mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_CROSSCOMPILING_EMULATOR
    "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh;${CMAKE_BINARY_DIR}/${kwsel_wine_prefix};${kwsel_wine_arch}")

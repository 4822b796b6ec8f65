# 32-bit Windows (i686), kwsel32.exe.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(kwsel_mingw_triplet i686-w64-mingw32)
set(kwsel_wine_prefix wine-x86)
set(kwsel_wine_arch win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

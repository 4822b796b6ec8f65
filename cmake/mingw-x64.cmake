# 64-bit Windows (x86-64), kwsel64.exe.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(kwsel_mingw_triplet x86_64-w64-mingw32)
set(kwsel_wine_prefix wine-x64)
set(kwsel_wine_arch win64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

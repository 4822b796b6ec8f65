# 64-bit Arm Linux with Debian's cross compiler (g++-aarch64-linux-gnu). The tests run under
# qemu's user-mode emulator (Debian's qemu-user), which takes the target's C library from the
# cross compiler's own root. wchar_t is unsigned there, where x86 has it signed.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(kwsel_arm64_triplet aarch64-linux-gnu)
# The target's libraries and headers lie beside the compiler: <prefix>/bin/<triplet>-g++,
# <prefix>/<triplet>.
find_program(kwsel_arm64_cxx ${kwsel_arm64_triplet}-g++ REQUIRED)
get_filename_component(kwsel_arm64_prefix "${kwsel_arm64_cxx}" DIRECTORY)
get_filename_component(kwsel_arm64_prefix "${kwsel_arm64_prefix}" DIRECTORY)
set(CMAKE_C_COMPILER ${kwsel_arm64_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${kwsel_arm64_cxx})
set(CMAKE_FIND_ROOT_PATH ${kwsel_arm64_prefix}/${kwsel_arm64_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
find_program(kwsel_qemu_aarch64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${kwsel_qemu_aarch64};-L;${kwsel_arm64_prefix}/${kwsel_arm64_triplet}")

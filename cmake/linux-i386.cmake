# 32-bit x86 on an x86-64 Linux host with g++ -m32 (Debian's g++-12-multilib and
# linux-libc-dev:i386; g++-multilib would take the cross compilers away). The host runs the
# result natively, so this is not a cross build and the tests run as they are.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_FLAGS_INIT "-m32")
set(CMAKE_CXX_FLAGS_INIT "-m32")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-m32")

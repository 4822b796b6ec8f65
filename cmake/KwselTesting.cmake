# The tests' wiring: GoogleTest found or built for this build.
#
# GoogleTest comes from an installed package where one suits the build (find_package(GTest)), and
# is otherwise built in the build tree from its sources at KWSEL_GTEST_SOURCE_DIR. An installed
# library is built for the host only, so a cross build always takes the sources (a 32-bit build
# on a 64-bit host too: the package's version check refuses it). Where neither is there, the
# program is built without its tests.
include_guard(GLOBAL)

option(KWSEL_INSTALLED_GTEST "Use an installed GoogleTest where one suits the build" ON)

# Where distributions put sources: <prefix>/src/googletest (Debian's googletest package), for the
# system's prefixes and the one CMake itself was installed under.
get_filename_component(kwsel_cmake_prefix "${CMAKE_ROOT}/../.." ABSOLUTE)
find_path(KWSEL_GTEST_SOURCE_DIR
  NAMES googletest/src/gtest-all.cc
  PATHS ${CMAKE_SYSTEM_PREFIX_PATH} ${kwsel_cmake_prefix}
  PATH_SUFFIXES src/googletest
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
  DOC "GoogleTest's sources, built in the tree where no installed GoogleTest suits the build")

if(KWSEL_INSTALLED_GTEST AND NOT CMAKE_CROSSCOMPILING)
  find_package(GTest QUIET)
endif()

if(GTest_FOUND)
  set(KWSEL_GTEST_ORIGIN "the installed GoogleTest ${GTest_VERSION} (${GTest_DIR})")
elseif(EXISTS "${KWSEL_GTEST_SOURCE_DIR}/CMakeLists.txt")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  # An explicit binary folder: the sources lie outside this tree.
  add_subdirectory(${KWSEL_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(KWSEL_GTEST_ORIGIN "GoogleTest built from its sources in ${KWSEL_GTEST_SOURCE_DIR}")
else()
  message(STATUS "Tests not built: no GoogleTest (install Debian's libgtest-dev or googletest, "
                 "or set KWSEL_GTEST_SOURCE_DIR to its sources)")
  # Shadows the cache entry for this configuration only: once GoogleTest is there, the next
  # configuration builds the tests.
  set(BUILD_TESTING OFF)
  return()
endif()
message(STATUS "Tests built with ${KWSEL_GTEST_ORIGIN}")
include(GoogleTest)

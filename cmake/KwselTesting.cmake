# The tests' wiring, one place for every folder of tests: GoogleTest found or built for this
# build, and a function each for a GoogleTest program and for a script test, which give every
# test its timeout and label and run the program through the build's emulator in a cross build.
include_guard(GLOBAL)

set(KWSEL_TEST_TIMEOUT 120 CACHE STRING "Seconds any one test may take")
find_program(BASH_PROGRAM bash REQUIRED)

# kwsel_add_gtest(TARGET [LABEL label])
# Every test of the GoogleTest program TARGET, each a test of its own (label "unit" unless
# another is given), found when the tests run, so a cross build's emulator runs the listing too.
function(kwsel_add_gtest target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LABEL" "")
  if(NOT arg_LABEL)
    set(arg_LABEL unit)
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT ${KWSEL_TEST_TIMEOUT}
    PROPERTIES TIMEOUT ${KWSEL_TEST_TIMEOUT} LABELS ${arg_LABEL})
endfunction()

# kwsel_add_script_test(NAME name SCRIPT script [PYTHON] [LABEL label] [TIMEOUT seconds]
#                       [WORKING_DIRECTORY dir] [SKIP_RETURN_CODE code]
#                       [ENVIRONMENT var=value...] [ARGS arg...] [RUNS target arg...])
# The bash script SCRIPT (with PYTHON: the Python script, run by the Python the build found,
# Python3_EXECUTABLE) with ARGS as the test NAME. RUNS ends the command with the program TARGET
# as this build runs it (through the emulator of a cross build), then its arguments.
function(kwsel_add_script_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "PYTHON"
    "NAME;SCRIPT;LABEL;TIMEOUT;WORKING_DIRECTORY;SKIP_RETURN_CODE" "ENVIRONMENT;ARGS;RUNS")
  set(interpreter ${BASH_PROGRAM})
  if(arg_PYTHON)
    set(interpreter ${Python3_EXECUTABLE})
  endif()
  set(command ${interpreter} ${arg_SCRIPT} ${arg_ARGS})
  if(arg_RUNS)
    list(POP_FRONT arg_RUNS program)
    list(APPEND command ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${program}> ${arg_RUNS})
  endif()
  set(directory "")
  if(arg_WORKING_DIRECTORY)
    set(directory WORKING_DIRECTORY ${arg_WORKING_DIRECTORY})
  endif()
  add_test(NAME ${arg_NAME} COMMAND ${command} ${directory})
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT ${KWSEL_TEST_TIMEOUT})
  endif()
  set_tests_properties(${arg_NAME} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  if(arg_LABEL)
    set_tests_properties(${arg_NAME} PROPERTIES LABELS ${arg_LABEL})
  endif()
  if(arg_ENVIRONMENT)
    set_tests_properties(${arg_NAME} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
  if(arg_SKIP_RETURN_CODE)
    set_tests_properties(${arg_NAME} PROPERTIES SKIP_RETURN_CODE ${arg_SKIP_RETURN_CODE})
  endif()
endfunction()

# kwsel_add_rejection_test(NAME name SOURCE source MESSAGE regex [ALSO regex] [STANDARD std]
#                          [LABEL label])
# The source must not compile, and the compiler's first error must match MESSAGE (an extended
# regular expression), and a line of its output ALSO where given: this build's compiler, syntax
# only, at the standard STANDARD (c++17 unless given), with the facility's include root as
# include directory.
function(kwsel_add_rejection_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;SOURCE;MESSAGE;ALSO;STANDARD;LABEL" "")
  if(NOT arg_STANDARD)
    set(arg_STANDARD c++17)
  endif()
  if(NOT arg_LABEL)
    set(arg_LABEL unit)
  endif()
  add_test(NAME ${arg_NAME}
    COMMAND ${BASH_PROGRAM} ${PROJECT_SOURCE_DIR}/tests/checks/check-rejection.sh
            "${arg_MESSAGE}" "${arg_ALSO}"
            ${CMAKE_CXX_COMPILER} -std=${arg_STANDARD} -fsyntax-only
            -I${PROJECT_SOURCE_DIR}/kwsel/include ${arg_SOURCE})
  set_tests_properties(${arg_NAME} PROPERTIES TIMEOUT ${KWSEL_TEST_TIMEOUT} LABELS ${arg_LABEL})
endfunction()

# kwsel_add_constant_test(NAME name SOURCE source): the source, whose static_asserts state
# answers, must compile: this build's compiler, syntax only, C++17, with the facility's include
# root as include directory. Compiled when the test runs, so a wrong answer fails the test, not
# the build.
function(kwsel_add_constant_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;SOURCE" "")
  add_test(NAME ${arg_NAME}
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++17 -fsyntax-only -Wall -Wextra -Werror
            -I${PROJECT_SOURCE_DIR}/kwsel/include ${arg_SOURCE})
  set_tests_properties(${arg_NAME} PROPERTIES TIMEOUT ${KWSEL_TEST_TIMEOUT} LABELS unit)
endfunction()

# kwsel_program_launcher(VAR TARGET): a file that, executed as it is, runs TARGET as this build
# runs it, for the tests that start the program themselves: the program, or in a cross build a
# script that starts it under the emulator (whose process then takes the program's signals).
function(kwsel_program_launcher var target)
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(${var} $<TARGET_FILE:${target}> PARENT_SCOPE)
    return()
  endif()
  set(command "")
  foreach(word IN LISTS CMAKE_CROSSCOMPILING_EMULATOR)
    string(APPEND command "'${word}' ")
  endforeach()
  set(launcher ${CMAKE_CURRENT_BINARY_DIR}/${target}-emulated)
  file(GENERATE OUTPUT ${launcher}
    CONTENT "#!${BASH_PROGRAM}\nexec ${command}'$<TARGET_FILE:${target}>' \"$@\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                     WORLD_READ WORLD_EXECUTE)
  set(${var} ${launcher} PARENT_SCOPE)
endfunction()

if(NOT BUILD_TESTING)
  return()
endif()

# GoogleTest comes from an installed package where one suits the build (find_package(GTest)), and
# is otherwise built in the build tree from its sources at KWSEL_GTEST_SOURCE_DIR. An installed
# library is built for the host only, so a cross build always takes the sources (a 32-bit build
# on a 64-bit host too: the package's version check refuses it). Where neither is there, the
# program is built without its tests.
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

# Under wine the tests share one prefix per build tree; the build makes it, so no test has to.
if(CMAKE_CROSSCOMPILING_EMULATOR MATCHES "wine-run\\.sh")
  add_custom_target(kwsel_wine_prefix ALL
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --init
    COMMENT "Making the wine prefix for the tests"
    VERBATIM)
endif()

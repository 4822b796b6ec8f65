# One Python for the build and every script test: the scaling sets' generator needs only the
# standard library, the scripts matplotlib (charts), scipy and numpy (statistics). The first
# python3 on the path that can import them all is taken, so another Python earlier on the path
# is passed over; failing that, any Python 3 runs the generator and the gate's own tests, and
# the tests of the scripts that need those modules are skipped, naming what is missing.
set(kwsel_needs ${PROJECT_SOURCE_DIR}/tools/lib/needs.py)
set(kwsel_python_modules matplotlib scipy numpy)
function(kwsel_python_has_modules result python)
  execute_process(COMMAND ${python} ${kwsel_needs} --check ${kwsel_python_modules}
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(NOT status EQUAL 0)
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()
find_program(Python3_EXECUTABLE NAMES python3 VALIDATOR kwsel_python_has_modules)
find_package(Python3 COMPONENTS Interpreter)
set(kwsel_python_complete OFF)
if(Python3_Interpreter_FOUND)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${kwsel_needs} --check ${kwsel_python_modules}
                  RESULT_VARIABLE kwsel_python_status OUTPUT_VARIABLE kwsel_python_lacks
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(kwsel_python_status EQUAL 0)
    set(kwsel_python_complete ON)
  else()
    string(REPLACE "\n" ", " kwsel_python_lacks "${kwsel_python_lacks}")
    message(STATUS "${Python3_EXECUTABLE} lacks ${kwsel_python_lacks}: the tests of the "
                   "scripts that need them are skipped")
  endif()
endif()

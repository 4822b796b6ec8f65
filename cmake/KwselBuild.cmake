# The build's blocks that the program, the suite and the tests would otherwise each write again:
# link-time optimization as the program has it, gperf's perfect hash and triehash's matcher of a
# keyword file, and the generated sets' lists as kwsel_ct takes them.
include_guard(GLOBAL)

# kwsel_link_time_optimization(TARGET...)
# The targets built with link-time optimization wherever the program is (KWSEL_LTO, on a
# toolchain that has it), so that every program times the same code.
function(kwsel_link_time_optimization)
  if(KWSEL_LTO AND kwsel_ipo_supported)
    set_property(TARGET ${ARGN} PROPERTY INTERPROCEDURAL_OPTIMIZATION ON)
  endif()
endfunction()

# kwsel_gperf(OUTPUT INPUT WHAT [OPTION...])
# OUTPUT: gperf's perfect hash of the keyword file INPUT, made at build time with gperf's options
# OPTION...; the build's log names it "gperf: perfect hash of WHAT".
function(kwsel_gperf output input what)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${GPERF_PROGRAM} ${ARGN} --output-file=${output} ${input}
    DEPENDS ${input}
    COMMENT "gperf: perfect hash of ${what}"
    VERBATIM)
endfunction()

# kwsel_triehash(DIR NAME INPUT WHAT [OPTION...])
# DIR/NAME.inc: triehash's matcher of the keyword file INPUT as the function NAME, made at build
# time with triehash's options OPTION... (its default multi-byte compares kept), and DIR/NAME.h,
# which declares it and the scoped enumeration NAME_key of its values (scoped, so that two
# matchers' labels can meet in one source); the build's log names it "triehash: matcher of WHAT".
# Run in DIR, so that the code includes its header by its file name alone.
function(kwsel_triehash dir name input what)
  add_custom_command(
    OUTPUT ${dir}/${name}.inc ${dir}/${name}.h
    COMMAND ${TRIEHASH_PROGRAM} ${ARGN} --enum-class --function-name=${name}
            --enum-name=${name}_key --code=${name}.inc --header=${name}.h ${input}
    WORKING_DIRECTORY ${dir}
    DEPENDS ${input}
    COMMENT "triehash: matcher of ${what}"
    VERBATIM)
endfunction()

# kwsel_compiled_lists(DIR PURPOSE [REAL_LISTS])
# DIR/kwsel_ct_sets.h: the lists of the generated sets of KWSEL_SCALING_COUNTS, one
# KWSEL_CT_TEST_LIST(name, text) a set, made at build time by the sets' generator for PURPOSE (as
# the build's log names it); with REAL_LISTS also DIR/kwsel_ct_real_lists.h, the real lists of
# suite/scaling/real_lists.cmake in the same form.
function(kwsel_compiled_lists dir purpose)
  cmake_parse_arguments(PARSE_ARGV 2 arg "REAL_LISTS" "" "")
  set(generator ${PROJECT_SOURCE_DIR}/suite/scaling/scaling_sets.py)
  set(outputs ${dir}/kwsel_ct_sets.h)
  set(inputs ${generator})
  set(commands COMMAND ${Python3_EXECUTABLE} ${generator} --compiled-lists ${dir}/kwsel_ct_sets.h
               ${KWSEL_SCALING_COUNTS})
  set(what "the generated sets' lists")
  if(arg_REAL_LISTS)
    include(${PROJECT_SOURCE_DIR}/suite/scaling/real_lists.cmake)
    list(APPEND outputs ${dir}/kwsel_ct_real_lists.h)
    list(APPEND inputs ${kwsel_real_list_files})
    list(APPEND commands COMMAND ${Python3_EXECUTABLE} ${generator} --compiled-real-lists
                ${dir}/kwsel_ct_real_lists.h ${kwsel_real_list_files})
    set(what "the generated sets' and the real lists")
  endif()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    ${commands}
    DEPENDS ${inputs}
    COMMENT "scaling_sets.py: ${what} for ${purpose}"
    VERBATIM)
endfunction()

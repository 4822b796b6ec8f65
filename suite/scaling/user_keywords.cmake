# kwsel_check_user_keywords(FILE PYTHON GENERATOR): a user's keyword file checked when CMake
# configures, by the set generator's --check: every line that cannot be in a set is listed with
# its file and line, and the configuration fails, rather than the first of them failing the build.
# A change to the file configures again, so it is checked again before the next build.
function(kwsel_check_user_keywords file python generator)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "KWSEL_USER_KEYWORDS: no file ${file}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  execute_process(COMMAND ${python} ${generator} --check ${file}
                  RESULT_VARIABLE status ERROR_VARIABLE problems)
  if(NOT status EQUAL 0)
    # As the generator wrote them, one a line (an error's text would be wrapped).
    string(STRIP "${problems}" problems)
    message(NOTICE "${problems}")
    message(FATAL_ERROR "KWSEL_USER_KEYWORDS: not a keyword set, for the reasons above")
  endif()
endfunction()

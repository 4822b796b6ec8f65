# The real keyword lists, beside the generated sets in kwsel_scaling and in kwsel_ct's tests:
# suite/scaling/lists/NAME.txt, each written from a language's or a program's own definition,
# which the file names: kwsel_real_lists are their names, kwsel_real_list_files the files.
set(kwsel_real_lists c_cpp git sql)
set(kwsel_real_list_files)
foreach(name IN LISTS kwsel_real_lists)
  list(APPEND kwsel_real_list_files ${CMAKE_CURRENT_LIST_DIR}/lists/${name}.txt)
endforeach()

file(REMOVE_RECURSE
  "CMakeFiles/test_values.dir/values/number_format_test.cpp.o"
  "CMakeFiles/test_values.dir/values/number_format_test.cpp.o.d"
  "CMakeFiles/test_values.dir/values/units_test.cpp.o"
  "CMakeFiles/test_values.dir/values/units_test.cpp.o.d"
  "test_values"
  "test_values.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/test_values.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

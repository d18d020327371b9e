file(REMOVE_RECURSE
  "CMakeFiles/test_architecture.dir/architecture/layers_test.cpp.o"
  "CMakeFiles/test_architecture.dir/architecture/layers_test.cpp.o.d"
  "test_architecture"
  "test_architecture.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/test_architecture.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

file(REMOVE_RECURSE
  "CMakeFiles/plinthora.dir/main.cpp.o"
  "CMakeFiles/plinthora.dir/main.cpp.o.d"
  "plinthora"
  "plinthora.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/plinthora.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

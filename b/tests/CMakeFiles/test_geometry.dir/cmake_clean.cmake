file(REMOVE_RECURSE
  "CMakeFiles/test_geometry.dir/geometry/angles_test.cpp.o"
  "CMakeFiles/test_geometry.dir/geometry/angles_test.cpp.o.d"
  "CMakeFiles/test_geometry.dir/geometry/construct_commands_test.cpp.o"
  "CMakeFiles/test_geometry.dir/geometry/construct_commands_test.cpp.o.d"
  "CMakeFiles/test_geometry.dir/geometry/constructions_test.cpp.o"
  "CMakeFiles/test_geometry.dir/geometry/constructions_test.cpp.o.d"
  "CMakeFiles/test_geometry.dir/geometry/intersections_test.cpp.o"
  "CMakeFiles/test_geometry.dir/geometry/intersections_test.cpp.o.d"
  "CMakeFiles/test_geometry.dir/geometry/path_types_test.cpp.o"
  "CMakeFiles/test_geometry.dir/geometry/path_types_test.cpp.o.d"
  "CMakeFiles/test_geometry.dir/geometry/screen_geometry_test.cpp.o"
  "CMakeFiles/test_geometry.dir/geometry/screen_geometry_test.cpp.o.d"
  "CMakeFiles/test_geometry.dir/geometry/transforms_test.cpp.o"
  "CMakeFiles/test_geometry.dir/geometry/transforms_test.cpp.o.d"
  "test_geometry"
  "test_geometry.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/test_geometry.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

file(REMOVE_RECURSE
  "CMakeFiles/test_display.dir/display/draw_sketch_test.cpp.o"
  "CMakeFiles/test_display.dir/display/draw_sketch_test.cpp.o.d"
  "CMakeFiles/test_display.dir/display/sketch_commands_test.cpp.o"
  "CMakeFiles/test_display.dir/display/sketch_commands_test.cpp.o.d"
  "CMakeFiles/test_display.dir/display/tracking_test.cpp.o"
  "CMakeFiles/test_display.dir/display/tracking_test.cpp.o.d"
  "test_display"
  "test_display.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/test_display.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

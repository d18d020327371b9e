file(REMOVE_RECURSE
  "CMakeFiles/test_core.dir/core/drag_test.cpp.o"
  "CMakeFiles/test_core.dir/core/drag_test.cpp.o.d"
  "CMakeFiles/test_core.dir/core/marks_test.cpp.o"
  "CMakeFiles/test_core.dir/core/marks_test.cpp.o.d"
  "CMakeFiles/test_core.dir/core/merge_split_test.cpp.o"
  "CMakeFiles/test_core.dir/core/merge_split_test.cpp.o.d"
  "CMakeFiles/test_core.dir/core/object_list_test.cpp.o"
  "CMakeFiles/test_core.dir/core/object_list_test.cpp.o.d"
  "CMakeFiles/test_core.dir/core/sketch_test.cpp.o"
  "CMakeFiles/test_core.dir/core/sketch_test.cpp.o.d"
  "CMakeFiles/test_core.dir/core/tables_test.cpp.o"
  "CMakeFiles/test_core.dir/core/tables_test.cpp.o.d"
  "CMakeFiles/test_core.dir/core/undo_test.cpp.o"
  "CMakeFiles/test_core.dir/core/undo_test.cpp.o.d"
  "test_core"
  "test_core.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/test_core.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

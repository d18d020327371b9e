
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/tests/core/drag_test.cpp" "tests/CMakeFiles/test_core.dir/core/drag_test.cpp.o" "gcc" "tests/CMakeFiles/test_core.dir/core/drag_test.cpp.o.d"
  "/work/main/tests/core/marks_test.cpp" "tests/CMakeFiles/test_core.dir/core/marks_test.cpp.o" "gcc" "tests/CMakeFiles/test_core.dir/core/marks_test.cpp.o.d"
  "/work/main/tests/core/merge_split_test.cpp" "tests/CMakeFiles/test_core.dir/core/merge_split_test.cpp.o" "gcc" "tests/CMakeFiles/test_core.dir/core/merge_split_test.cpp.o.d"
  "/work/main/tests/core/object_list_test.cpp" "tests/CMakeFiles/test_core.dir/core/object_list_test.cpp.o" "gcc" "tests/CMakeFiles/test_core.dir/core/object_list_test.cpp.o.d"
  "/work/main/tests/core/sketch_test.cpp" "tests/CMakeFiles/test_core.dir/core/sketch_test.cpp.o" "gcc" "tests/CMakeFiles/test_core.dir/core/sketch_test.cpp.o.d"
  "/work/main/tests/core/tables_test.cpp" "tests/CMakeFiles/test_core.dir/core/tables_test.cpp.o" "gcc" "tests/CMakeFiles/test_core.dir/core/tables_test.cpp.o.d"
  "/work/main/tests/core/undo_test.cpp" "tests/CMakeFiles/test_core.dir/core/undo_test.cpp.o" "gcc" "tests/CMakeFiles/test_core.dir/core/undo_test.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/b/src/CMakeFiles/plinthora_cli_lib.dir/DependInfo.cmake"
  "/work/main/b/src/CMakeFiles/plinthora_engine.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")

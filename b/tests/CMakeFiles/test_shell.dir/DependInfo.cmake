
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/tests/shell/command_line_test.cpp" "tests/CMakeFiles/test_shell.dir/shell/command_line_test.cpp.o" "gcc" "tests/CMakeFiles/test_shell.dir/shell/command_line_test.cpp.o.d"
  "/work/main/tests/shell/file_types_test.cpp" "tests/CMakeFiles/test_shell.dir/shell/file_types_test.cpp.o" "gcc" "tests/CMakeFiles/test_shell.dir/shell/file_types_test.cpp.o.d"
  "/work/main/tests/shell/page_picture_test.cpp" "tests/CMakeFiles/test_shell.dir/shell/page_picture_test.cpp.o" "gcc" "tests/CMakeFiles/test_shell.dir/shell/page_picture_test.cpp.o.d"
  "/work/main/tests/shell/result_table_test.cpp" "tests/CMakeFiles/test_shell.dir/shell/result_table_test.cpp.o" "gcc" "tests/CMakeFiles/test_shell.dir/shell/result_table_test.cpp.o.d"
  "/work/main/tests/shell/shell_menus_test.cpp" "tests/CMakeFiles/test_shell.dir/shell/shell_menus_test.cpp.o" "gcc" "tests/CMakeFiles/test_shell.dir/shell/shell_menus_test.cpp.o.d"
  "/work/main/tests/shell/toolbox_palette_test.cpp" "tests/CMakeFiles/test_shell.dir/shell/toolbox_palette_test.cpp.o" "gcc" "tests/CMakeFiles/test_shell.dir/shell/toolbox_palette_test.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/b/src/CMakeFiles/plinthora_cli_lib.dir/DependInfo.cmake"
  "/work/main/b/src/CMakeFiles/plinthora_engine.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")


# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/tests/cli/cli_document_test.cpp" "tests/CMakeFiles/test_cli.dir/cli/cli_document_test.cpp.o" "gcc" "tests/CMakeFiles/test_cli.dir/cli/cli_document_test.cpp.o.d"
  "/work/main/tests/cli/cli_render_test.cpp" "tests/CMakeFiles/test_cli.dir/cli/cli_render_test.cpp.o" "gcc" "tests/CMakeFiles/test_cli.dir/cli/cli_render_test.cpp.o.d"
  "/work/main/tests/cli/geometry_script_test.cpp" "tests/CMakeFiles/test_cli.dir/cli/geometry_script_test.cpp.o" "gcc" "tests/CMakeFiles/test_cli.dir/cli/geometry_script_test.cpp.o.d"
  "/work/main/tests/cli/mfs_command_test.cpp" "tests/CMakeFiles/test_cli.dir/cli/mfs_command_test.cpp.o" "gcc" "tests/CMakeFiles/test_cli.dir/cli/mfs_command_test.cpp.o.d"
  "/work/main/tests/cli/script_test.cpp" "tests/CMakeFiles/test_cli.dir/cli/script_test.cpp.o" "gcc" "tests/CMakeFiles/test_cli.dir/cli/script_test.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/b/src/CMakeFiles/plinthora_cli_lib.dir/DependInfo.cmake"
  "/work/main/b/src/CMakeFiles/plinthora_engine.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")

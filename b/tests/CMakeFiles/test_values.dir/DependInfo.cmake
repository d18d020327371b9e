
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/tests/values/number_format_test.cpp" "tests/CMakeFiles/test_values.dir/values/number_format_test.cpp.o" "gcc" "tests/CMakeFiles/test_values.dir/values/number_format_test.cpp.o.d"
  "/work/main/tests/values/units_test.cpp" "tests/CMakeFiles/test_values.dir/values/units_test.cpp.o" "gcc" "tests/CMakeFiles/test_values.dir/values/units_test.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/b/src/CMakeFiles/plinthora_cli_lib.dir/DependInfo.cmake"
  "/work/main/b/src/CMakeFiles/plinthora_engine.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")

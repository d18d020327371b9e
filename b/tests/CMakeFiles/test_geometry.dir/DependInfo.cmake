
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/tests/geometry/angles_test.cpp" "tests/CMakeFiles/test_geometry.dir/geometry/angles_test.cpp.o" "gcc" "tests/CMakeFiles/test_geometry.dir/geometry/angles_test.cpp.o.d"
  "/work/main/tests/geometry/construct_commands_test.cpp" "tests/CMakeFiles/test_geometry.dir/geometry/construct_commands_test.cpp.o" "gcc" "tests/CMakeFiles/test_geometry.dir/geometry/construct_commands_test.cpp.o.d"
  "/work/main/tests/geometry/constructions_test.cpp" "tests/CMakeFiles/test_geometry.dir/geometry/constructions_test.cpp.o" "gcc" "tests/CMakeFiles/test_geometry.dir/geometry/constructions_test.cpp.o.d"
  "/work/main/tests/geometry/intersections_test.cpp" "tests/CMakeFiles/test_geometry.dir/geometry/intersections_test.cpp.o" "gcc" "tests/CMakeFiles/test_geometry.dir/geometry/intersections_test.cpp.o.d"
  "/work/main/tests/geometry/path_types_test.cpp" "tests/CMakeFiles/test_geometry.dir/geometry/path_types_test.cpp.o" "gcc" "tests/CMakeFiles/test_geometry.dir/geometry/path_types_test.cpp.o.d"
  "/work/main/tests/geometry/screen_geometry_test.cpp" "tests/CMakeFiles/test_geometry.dir/geometry/screen_geometry_test.cpp.o" "gcc" "tests/CMakeFiles/test_geometry.dir/geometry/screen_geometry_test.cpp.o.d"
  "/work/main/tests/geometry/transforms_test.cpp" "tests/CMakeFiles/test_geometry.dir/geometry/transforms_test.cpp.o" "gcc" "tests/CMakeFiles/test_geometry.dir/geometry/transforms_test.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/b/src/CMakeFiles/plinthora_cli_lib.dir/DependInfo.cmake"
  "/work/main/b/src/CMakeFiles/plinthora_engine.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")


# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/tests/persistence/document_read_test.cpp" "tests/CMakeFiles/test_persistence.dir/persistence/document_read_test.cpp.o" "gcc" "tests/CMakeFiles/test_persistence.dir/persistence/document_read_test.cpp.o.d"
  "/work/main/tests/persistence/document_roundtrip_test.cpp" "tests/CMakeFiles/test_persistence.dir/persistence/document_roundtrip_test.cpp.o" "gcc" "tests/CMakeFiles/test_persistence.dir/persistence/document_roundtrip_test.cpp.o.d"
  "/work/main/tests/persistence/malformed_fixtures_test.cpp" "tests/CMakeFiles/test_persistence.dir/persistence/malformed_fixtures_test.cpp.o" "gcc" "tests/CMakeFiles/test_persistence.dir/persistence/malformed_fixtures_test.cpp.o.d"
  "/work/main/tests/persistence/record_stream_test.cpp" "tests/CMakeFiles/test_persistence.dir/persistence/record_stream_test.cpp.o" "gcc" "tests/CMakeFiles/test_persistence.dir/persistence/record_stream_test.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/b/src/CMakeFiles/plinthora_cli_lib.dir/DependInfo.cmake"
  "/work/main/b/src/CMakeFiles/plinthora_engine.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")

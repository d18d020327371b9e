
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/src/cli/mfs_command.cpp" "src/CMakeFiles/plinthora_cli_lib.dir/cli/mfs_command.cpp.o" "gcc" "src/CMakeFiles/plinthora_cli_lib.dir/cli/mfs_command.cpp.o.d"
  "/work/main/src/cli/script.cpp" "src/CMakeFiles/plinthora_cli_lib.dir/cli/script.cpp.o" "gcc" "src/CMakeFiles/plinthora_cli_lib.dir/cli/script.cpp.o.d"
  "/work/main/src/cli/script_tables.cpp" "src/CMakeFiles/plinthora_cli_lib.dir/cli/script_tables.cpp.o" "gcc" "src/CMakeFiles/plinthora_cli_lib.dir/cli/script_tables.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/b/src/CMakeFiles/plinthora_engine.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")

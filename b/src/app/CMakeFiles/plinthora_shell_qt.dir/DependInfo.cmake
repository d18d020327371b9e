
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/src/app/child_frame.cpp" "src/app/CMakeFiles/plinthora_shell_qt.dir/child_frame.cpp.o" "gcc" "src/app/CMakeFiles/plinthora_shell_qt.dir/child_frame.cpp.o.d"
  "/work/main/src/app/file_dialogs.cpp" "src/app/CMakeFiles/plinthora_shell_qt.dir/file_dialogs.cpp.o" "gcc" "src/app/CMakeFiles/plinthora_shell_qt.dir/file_dialogs.cpp.o.d"
  "/work/main/src/app/main_frame.cpp" "src/app/CMakeFiles/plinthora_shell_qt.dir/main_frame.cpp.o" "gcc" "src/app/CMakeFiles/plinthora_shell_qt.dir/main_frame.cpp.o.d"
  "/work/main/b/src/app/plinthora_shell_qt_autogen/mocs_compilation.cpp" "src/app/CMakeFiles/plinthora_shell_qt.dir/plinthora_shell_qt_autogen/mocs_compilation.cpp.o" "gcc" "src/app/CMakeFiles/plinthora_shell_qt.dir/plinthora_shell_qt_autogen/mocs_compilation.cpp.o.d"
  "/work/main/src/app/scribble_doc.cpp" "src/app/CMakeFiles/plinthora_shell_qt.dir/scribble_doc.cpp.o" "gcc" "src/app/CMakeFiles/plinthora_shell_qt.dir/scribble_doc.cpp.o.d"
  "/work/main/src/app/single_instance.cpp" "src/app/CMakeFiles/plinthora_shell_qt.dir/single_instance.cpp.o" "gcc" "src/app/CMakeFiles/plinthora_shell_qt.dir/single_instance.cpp.o.d"
  "/work/main/src/app/sketch_view.cpp" "src/app/CMakeFiles/plinthora_shell_qt.dir/sketch_view.cpp.o" "gcc" "src/app/CMakeFiles/plinthora_shell_qt.dir/sketch_view.cpp.o.d"
  "/work/main/src/app/tool_icons.cpp" "src/app/CMakeFiles/plinthora_shell_qt.dir/tool_icons.cpp.o" "gcc" "src/app/CMakeFiles/plinthora_shell_qt.dir/tool_icons.cpp.o.d"
  "/work/main/src/app/toolbox.cpp" "src/app/CMakeFiles/plinthora_shell_qt.dir/toolbox.cpp.o" "gcc" "src/app/CMakeFiles/plinthora_shell_qt.dir/toolbox.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/b/src/app/CMakeFiles/plinthora_qtsurface.dir/DependInfo.cmake"
  "/work/main/b/src/CMakeFiles/plinthora_engine.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")

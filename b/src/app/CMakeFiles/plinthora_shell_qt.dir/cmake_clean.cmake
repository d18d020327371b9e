file(REMOVE_RECURSE
  "CMakeFiles/plinthora_shell_qt_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/plinthora_shell_qt_autogen.dir/ParseCache.txt"
  "plinthora_shell_qt_autogen"
  "CMakeFiles/plinthora_shell_qt.dir/child_frame.cpp.o"
  "CMakeFiles/plinthora_shell_qt.dir/child_frame.cpp.o.d"
  "CMakeFiles/plinthora_shell_qt.dir/file_dialogs.cpp.o"
  "CMakeFiles/plinthora_shell_qt.dir/file_dialogs.cpp.o.d"
  "CMakeFiles/plinthora_shell_qt.dir/main_frame.cpp.o"
  "CMakeFiles/plinthora_shell_qt.dir/main_frame.cpp.o.d"
  "CMakeFiles/plinthora_shell_qt.dir/plinthora_shell_qt_autogen/mocs_compilation.cpp.o"
  "CMakeFiles/plinthora_shell_qt.dir/plinthora_shell_qt_autogen/mocs_compilation.cpp.o.d"
  "CMakeFiles/plinthora_shell_qt.dir/scribble_doc.cpp.o"
  "CMakeFiles/plinthora_shell_qt.dir/scribble_doc.cpp.o.d"
  "CMakeFiles/plinthora_shell_qt.dir/single_instance.cpp.o"
  "CMakeFiles/plinthora_shell_qt.dir/single_instance.cpp.o.d"
  "CMakeFiles/plinthora_shell_qt.dir/sketch_view.cpp.o"
  "CMakeFiles/plinthora_shell_qt.dir/sketch_view.cpp.o.d"
  "CMakeFiles/plinthora_shell_qt.dir/tool_icons.cpp.o"
  "CMakeFiles/plinthora_shell_qt.dir/tool_icons.cpp.o.d"
  "CMakeFiles/plinthora_shell_qt.dir/toolbox.cpp.o"
  "CMakeFiles/plinthora_shell_qt.dir/toolbox.cpp.o.d"
  "libplinthora_shell_qt.a"
  "libplinthora_shell_qt.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/plinthora_shell_qt.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

file(REMOVE_RECURSE
  "CMakeFiles/test_shell.dir/shell/command_line_test.cpp.o"
  "CMakeFiles/test_shell.dir/shell/command_line_test.cpp.o.d"
  "CMakeFiles/test_shell.dir/shell/file_types_test.cpp.o"
  "CMakeFiles/test_shell.dir/shell/file_types_test.cpp.o.d"
  "CMakeFiles/test_shell.dir/shell/page_picture_test.cpp.o"
  "CMakeFiles/test_shell.dir/shell/page_picture_test.cpp.o.d"
  "CMakeFiles/test_shell.dir/shell/result_table_test.cpp.o"
  "CMakeFiles/test_shell.dir/shell/result_table_test.cpp.o.d"
  "CMakeFiles/test_shell.dir/shell/shell_menus_test.cpp.o"
  "CMakeFiles/test_shell.dir/shell/shell_menus_test.cpp.o.d"
  "CMakeFiles/test_shell.dir/shell/toolbox_palette_test.cpp.o"
  "CMakeFiles/test_shell.dir/shell/toolbox_palette_test.cpp.o.d"
  "test_shell"
  "test_shell.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/test_shell.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

file(REMOVE_RECURSE
  "CMakeFiles/test_cli.dir/cli/cli_document_test.cpp.o"
  "CMakeFiles/test_cli.dir/cli/cli_document_test.cpp.o.d"
  "CMakeFiles/test_cli.dir/cli/cli_render_test.cpp.o"
  "CMakeFiles/test_cli.dir/cli/cli_render_test.cpp.o.d"
  "CMakeFiles/test_cli.dir/cli/geometry_script_test.cpp.o"
  "CMakeFiles/test_cli.dir/cli/geometry_script_test.cpp.o.d"
  "CMakeFiles/test_cli.dir/cli/mfs_command_test.cpp.o"
  "CMakeFiles/test_cli.dir/cli/mfs_command_test.cpp.o.d"
  "CMakeFiles/test_cli.dir/cli/script_test.cpp.o"
  "CMakeFiles/test_cli.dir/cli/script_test.cpp.o.d"
  "test_cli"
  "test_cli.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/test_cli.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

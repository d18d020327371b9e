file(REMOVE_RECURSE
  "CMakeFiles/plinthora_cli_lib.dir/cli/mfs_command.cpp.o"
  "CMakeFiles/plinthora_cli_lib.dir/cli/mfs_command.cpp.o.d"
  "CMakeFiles/plinthora_cli_lib.dir/cli/script.cpp.o"
  "CMakeFiles/plinthora_cli_lib.dir/cli/script.cpp.o.d"
  "CMakeFiles/plinthora_cli_lib.dir/cli/script_tables.cpp.o"
  "CMakeFiles/plinthora_cli_lib.dir/cli/script_tables.cpp.o.d"
  "libplinthora_cli_lib.a"
  "libplinthora_cli_lib.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/plinthora_cli_lib.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

file(REMOVE_RECURSE
  "CMakeFiles/plinthora-cli.dir/cli/document_render_qt.cpp.o"
  "CMakeFiles/plinthora-cli.dir/cli/document_render_qt.cpp.o.d"
  "CMakeFiles/plinthora-cli.dir/cli/main.cpp.o"
  "CMakeFiles/plinthora-cli.dir/cli/main.cpp.o.d"
  "CMakeFiles/plinthora-cli.dir/cli/mfs_render_qt.cpp.o"
  "CMakeFiles/plinthora-cli.dir/cli/mfs_render_qt.cpp.o.d"
  "plinthora-cli"
  "plinthora-cli.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/plinthora-cli.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

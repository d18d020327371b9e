file(REMOVE_RECURSE
  "CMakeFiles/plinthora_shell_qt_autogen"
  "plinthora_shell_qt_autogen/mocs_compilation.cpp"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/plinthora_shell_qt_autogen.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

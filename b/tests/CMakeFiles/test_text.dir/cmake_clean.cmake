file(REMOVE_RECURSE
  "CMakeFiles/test_text.dir/text/mfs_corpus_test.cpp.o"
  "CMakeFiles/test_text.dir/text/mfs_corpus_test.cpp.o.d"
  "CMakeFiles/test_text.dir/text/mfs_layout_test.cpp.o"
  "CMakeFiles/test_text.dir/text/mfs_layout_test.cpp.o.d"
  "CMakeFiles/test_text.dir/text/mfs_markup_test.cpp.o"
  "CMakeFiles/test_text.dir/text/mfs_markup_test.cpp.o.d"
  "CMakeFiles/test_text.dir/text/object_reference_test.cpp.o"
  "CMakeFiles/test_text.dir/text/object_reference_test.cpp.o.d"
  "CMakeFiles/test_text.dir/text/text_style_commands_test.cpp.o"
  "CMakeFiles/test_text.dir/text/text_style_commands_test.cpp.o.d"
  "test_text"
  "test_text.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/test_text.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

file(REMOVE_RECURSE
  "CMakeFiles/test_persistence.dir/persistence/document_read_test.cpp.o"
  "CMakeFiles/test_persistence.dir/persistence/document_read_test.cpp.o.d"
  "CMakeFiles/test_persistence.dir/persistence/document_roundtrip_test.cpp.o"
  "CMakeFiles/test_persistence.dir/persistence/document_roundtrip_test.cpp.o.d"
  "CMakeFiles/test_persistence.dir/persistence/malformed_fixtures_test.cpp.o"
  "CMakeFiles/test_persistence.dir/persistence/malformed_fixtures_test.cpp.o.d"
  "CMakeFiles/test_persistence.dir/persistence/record_stream_test.cpp.o"
  "CMakeFiles/test_persistence.dir/persistence/record_stream_test.cpp.o.d"
  "test_persistence"
  "test_persistence.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/test_persistence.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

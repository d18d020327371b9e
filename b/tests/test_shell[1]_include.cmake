if(EXISTS "/work/main/b/tests/test_shell")
  if(NOT EXISTS "/work/main/b/tests/test_shell[1]_tests.cmake" OR
     NOT "/work/main/b/tests/test_shell[1]_tests.cmake" IS_NEWER_THAN "/work/main/b/tests/test_shell" OR
     NOT "/work/main/b/tests/test_shell[1]_tests.cmake" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}")
    include("/usr/share/cmake-3.25/Modules/GoogleTestAddTests.cmake")
    gtest_discover_tests_impl(
      TEST_EXECUTABLE [==[/work/main/b/tests/test_shell]==]
      TEST_EXECUTOR [==[]==]
      TEST_WORKING_DIR [==[/work/main/b/tests]==]
      TEST_EXTRA_ARGS [==[]==]
      TEST_PROPERTIES [==[ENVIRONMENT;PLINTHORA_SOURCE_DIR=/work/main]==]
      TEST_PREFIX [==[]==]
      TEST_SUFFIX [==[]==]
      TEST_FILTER [==[]==]
      NO_PRETTY_TYPES [==[FALSE]==]
      NO_PRETTY_VALUES [==[FALSE]==]
      TEST_LIST [==[test_shell_TESTS]==]
      CTEST_FILE [==[/work/main/b/tests/test_shell[1]_tests.cmake]==]
      TEST_DISCOVERY_TIMEOUT [==[5]==]
      TEST_XML_OUTPUT_DIR [==[]==]
    )
  endif()
  include("/work/main/b/tests/test_shell[1]_tests.cmake")
else()
  add_test(test_shell_NOT_BUILT test_shell_NOT_BUILT)
endif()

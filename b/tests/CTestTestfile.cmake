# CMake generated Testfile for 
# Source directory: /work/main/tests
# Build directory: /work/main/b/tests
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/main/b/tests/test_core[1]_include.cmake")
include("/work/main/b/tests/test_geometry[1]_include.cmake")
include("/work/main/b/tests/test_values[1]_include.cmake")
include("/work/main/b/tests/test_text[1]_include.cmake")
include("/work/main/b/tests/test_persistence[1]_include.cmake")
include("/work/main/b/tests/test_display[1]_include.cmake")
include("/work/main/b/tests/test_shell[1]_include.cmake")
include("/work/main/b/tests/test_cli[1]_include.cmake")
include("/work/main/b/tests/test_architecture[1]_include.cmake")
include("/work/main/b/tests/test_app[1]_include.cmake")

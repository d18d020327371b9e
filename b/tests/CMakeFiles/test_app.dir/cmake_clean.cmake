file(REMOVE_RECURSE
  "CMakeFiles/test_app.dir/app/main.cpp.o"
  "CMakeFiles/test_app.dir/app/main.cpp.o.d"
  "CMakeFiles/test_app.dir/app/main_window_test.cpp.o"
  "CMakeFiles/test_app.dir/app/main_window_test.cpp.o.d"
  "CMakeFiles/test_app.dir/app/page_render_test.cpp.o"
  "CMakeFiles/test_app.dir/app/page_render_test.cpp.o.d"
  "CMakeFiles/test_app.dir/app/qt_text_render_test.cpp.o"
  "CMakeFiles/test_app.dir/app/qt_text_render_test.cpp.o.d"
  "test_app"
  "test_app.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/test_app.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

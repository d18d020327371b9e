file(REMOVE_RECURSE
  "CMakeFiles/plinthora_qtsurface.dir/page_render.cpp.o"
  "CMakeFiles/plinthora_qtsurface.dir/page_render.cpp.o.d"
  "CMakeFiles/plinthora_qtsurface.dir/qt_draw_surface.cpp.o"
  "CMakeFiles/plinthora_qtsurface.dir/qt_draw_surface.cpp.o.d"
  "CMakeFiles/plinthora_qtsurface.dir/svg_draw_surface.cpp.o"
  "CMakeFiles/plinthora_qtsurface.dir/svg_draw_surface.cpp.o.d"
  "libplinthora_qtsurface.a"
  "libplinthora_qtsurface.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/plinthora_qtsurface.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

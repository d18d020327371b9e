
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/src/app/page_render.cpp" "src/app/CMakeFiles/plinthora_qtsurface.dir/page_render.cpp.o" "gcc" "src/app/CMakeFiles/plinthora_qtsurface.dir/page_render.cpp.o.d"
  "/work/main/src/app/qt_draw_surface.cpp" "src/app/CMakeFiles/plinthora_qtsurface.dir/qt_draw_surface.cpp.o" "gcc" "src/app/CMakeFiles/plinthora_qtsurface.dir/qt_draw_surface.cpp.o.d"
  "/work/main/src/app/svg_draw_surface.cpp" "src/app/CMakeFiles/plinthora_qtsurface.dir/svg_draw_surface.cpp.o" "gcc" "src/app/CMakeFiles/plinthora_qtsurface.dir/svg_draw_surface.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/b/src/CMakeFiles/plinthora_engine.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")

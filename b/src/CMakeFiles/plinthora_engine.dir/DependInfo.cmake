
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/src/core/class_table.cpp" "src/CMakeFiles/plinthora_engine.dir/core/class_table.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/core/class_table.cpp.o.d"
  "/work/main/src/core/construct.cpp" "src/CMakeFiles/plinthora_engine.dir/core/construct.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/core/construct.cpp.o.d"
  "/work/main/src/core/construction_rules.cpp" "src/CMakeFiles/plinthora_engine.dir/core/construction_rules.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/core/construction_rules.cpp.o.d"
  "/work/main/src/core/construction_table.cpp" "src/CMakeFiles/plinthora_engine.dir/core/construction_table.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/core/construction_table.cpp.o.d"
  "/work/main/src/core/drag.cpp" "src/CMakeFiles/plinthora_engine.dir/core/drag.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/core/drag.cpp.o.d"
  "/work/main/src/core/kind_table.cpp" "src/CMakeFiles/plinthora_engine.dir/core/kind_table.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/core/kind_table.cpp.o.d"
  "/work/main/src/core/mark_slots.cpp" "src/CMakeFiles/plinthora_engine.dir/core/mark_slots.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/core/mark_slots.cpp.o.d"
  "/work/main/src/core/marks.cpp" "src/CMakeFiles/plinthora_engine.dir/core/marks.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/core/marks.cpp.o.d"
  "/work/main/src/core/merge_split.cpp" "src/CMakeFiles/plinthora_engine.dir/core/merge_split.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/core/merge_split.cpp.o.d"
  "/work/main/src/core/recompute.cpp" "src/CMakeFiles/plinthora_engine.dir/core/recompute.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/core/recompute.cpp.o.d"
  "/work/main/src/core/registry.cpp" "src/CMakeFiles/plinthora_engine.dir/core/registry.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/core/registry.cpp.o.d"
  "/work/main/src/core/sketch.cpp" "src/CMakeFiles/plinthora_engine.dir/core/sketch.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/core/sketch.cpp.o.d"
  "/work/main/src/core/sketch_object.cpp" "src/CMakeFiles/plinthora_engine.dir/core/sketch_object.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/core/sketch_object.cpp.o.d"
  "/work/main/src/core/undo.cpp" "src/CMakeFiles/plinthora_engine.dir/core/undo.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/core/undo.cpp.o.d"
  "/work/main/src/core/undo_steps.cpp" "src/CMakeFiles/plinthora_engine.dir/core/undo_steps.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/core/undo_steps.cpp.o.d"
  "/work/main/src/core/visibility.cpp" "src/CMakeFiles/plinthora_engine.dir/core/visibility.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/core/visibility.cpp.o.d"
  "/work/main/src/display/class_draw.cpp" "src/CMakeFiles/plinthora_engine.dir/display/class_draw.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/display/class_draw.cpp.o.d"
  "/work/main/src/display/draw_sketch.cpp" "src/CMakeFiles/plinthora_engine.dir/display/draw_sketch.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/display/draw_sketch.cpp.o.d"
  "/work/main/src/display/hints.cpp" "src/CMakeFiles/plinthora_engine.dir/display/hints.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/display/hints.cpp.o.d"
  "/work/main/src/display/sketch_commands.cpp" "src/CMakeFiles/plinthora_engine.dir/display/sketch_commands.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/display/sketch_commands.cpp.o.d"
  "/work/main/src/display/tracking.cpp" "src/CMakeFiles/plinthora_engine.dir/display/tracking.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/display/tracking.cpp.o.d"
  "/work/main/b/src/generated/strings_resource.cpp" "src/CMakeFiles/plinthora_engine.dir/generated/strings_resource.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/generated/strings_resource.cpp.o.d"
  "/work/main/src/geometry/angles.cpp" "src/CMakeFiles/plinthora_engine.dir/geometry/angles.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/geometry/angles.cpp.o.d"
  "/work/main/src/geometry/arcs.cpp" "src/CMakeFiles/plinthora_engine.dir/geometry/arcs.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/geometry/arcs.cpp.o.d"
  "/work/main/src/geometry/construct_commands.cpp" "src/CMakeFiles/plinthora_engine.dir/geometry/construct_commands.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/geometry/construct_commands.cpp.o.d"
  "/work/main/src/geometry/constructions.cpp" "src/CMakeFiles/plinthora_engine.dir/geometry/constructions.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/geometry/constructions.cpp.o.d"
  "/work/main/src/geometry/intersections.cpp" "src/CMakeFiles/plinthora_engine.dir/geometry/intersections.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/geometry/intersections.cpp.o.d"
  "/work/main/src/geometry/map_points.cpp" "src/CMakeFiles/plinthora_engine.dir/geometry/map_points.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/geometry/map_points.cpp.o.d"
  "/work/main/src/geometry/path_types.cpp" "src/CMakeFiles/plinthora_engine.dir/geometry/path_types.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/geometry/path_types.cpp.o.d"
  "/work/main/src/geometry/payload_transfer.cpp" "src/CMakeFiles/plinthora_engine.dir/geometry/payload_transfer.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/geometry/payload_transfer.cpp.o.d"
  "/work/main/src/geometry/point_maps.cpp" "src/CMakeFiles/plinthora_engine.dir/geometry/point_maps.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/geometry/point_maps.cpp.o.d"
  "/work/main/src/geometry/region_tests.cpp" "src/CMakeFiles/plinthora_engine.dir/geometry/region_tests.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/geometry/region_tests.cpp.o.d"
  "/work/main/src/geometry/screen_ops.cpp" "src/CMakeFiles/plinthora_engine.dir/geometry/screen_ops.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/geometry/screen_ops.cpp.o.d"
  "/work/main/src/geometry/straight.cpp" "src/CMakeFiles/plinthora_engine.dir/geometry/straight.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/geometry/straight.cpp.o.d"
  "/work/main/src/geometry/transform_commands.cpp" "src/CMakeFiles/plinthora_engine.dir/geometry/transform_commands.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/geometry/transform_commands.cpp.o.d"
  "/work/main/src/geometry/transforms.cpp" "src/CMakeFiles/plinthora_engine.dir/geometry/transforms.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/geometry/transforms.cpp.o.d"
  "/work/main/src/geometry/value_parents.cpp" "src/CMakeFiles/plinthora_engine.dir/geometry/value_parents.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/geometry/value_parents.cpp.o.d"
  "/work/main/src/persistence/compact_transform.cpp" "src/CMakeFiles/plinthora_engine.dir/persistence/compact_transform.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/persistence/compact_transform.cpp.o.d"
  "/work/main/src/persistence/document_file.cpp" "src/CMakeFiles/plinthora_engine.dir/persistence/document_file.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/persistence/document_file.cpp.o.d"
  "/work/main/src/persistence/document_read.cpp" "src/CMakeFiles/plinthora_engine.dir/persistence/document_read.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/persistence/document_read.cpp.o.d"
  "/work/main/src/persistence/document_records.cpp" "src/CMakeFiles/plinthora_engine.dir/persistence/document_records.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/persistence/document_records.cpp.o.d"
  "/work/main/src/persistence/document_write.cpp" "src/CMakeFiles/plinthora_engine.dir/persistence/document_write.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/persistence/document_write.cpp.o.d"
  "/work/main/src/persistence/options_records.cpp" "src/CMakeFiles/plinthora_engine.dir/persistence/options_records.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/persistence/options_records.cpp.o.d"
  "/work/main/src/persistence/record_stream.cpp" "src/CMakeFiles/plinthora_engine.dir/persistence/record_stream.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/persistence/record_stream.cpp.o.d"
  "/work/main/src/shell/command_line.cpp" "src/CMakeFiles/plinthora_engine.dir/shell/command_line.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/shell/command_line.cpp.o.d"
  "/work/main/src/shell/file_types.cpp" "src/CMakeFiles/plinthora_engine.dir/shell/file_types.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/shell/file_types.cpp.o.d"
  "/work/main/src/shell/idle_work.cpp" "src/CMakeFiles/plinthora_engine.dir/shell/idle_work.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/shell/idle_work.cpp.o.d"
  "/work/main/src/shell/page_picture.cpp" "src/CMakeFiles/plinthora_engine.dir/shell/page_picture.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/shell/page_picture.cpp.o.d"
  "/work/main/src/shell/result_table.cpp" "src/CMakeFiles/plinthora_engine.dir/shell/result_table.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/shell/result_table.cpp.o.d"
  "/work/main/src/shell/shell_menus.cpp" "src/CMakeFiles/plinthora_engine.dir/shell/shell_menus.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/shell/shell_menus.cpp.o.d"
  "/work/main/src/shell/string_lists.cpp" "src/CMakeFiles/plinthora_engine.dir/shell/string_lists.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/shell/string_lists.cpp.o.d"
  "/work/main/src/shell/toolbox_palette.cpp" "src/CMakeFiles/plinthora_engine.dir/shell/toolbox_palette.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/shell/toolbox_palette.cpp.o.d"
  "/work/main/src/text/font_list.cpp" "src/CMakeFiles/plinthora_engine.dir/text/font_list.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/text/font_list.cpp.o.d"
  "/work/main/src/text/mfs_kinds.cpp" "src/CMakeFiles/plinthora_engine.dir/text/mfs_kinds.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/text/mfs_kinds.cpp.o.d"
  "/work/main/src/text/mfs_layout.cpp" "src/CMakeFiles/plinthora_engine.dir/text/mfs_layout.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/text/mfs_layout.cpp.o.d"
  "/work/main/src/text/mfs_node.cpp" "src/CMakeFiles/plinthora_engine.dir/text/mfs_node.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/text/mfs_node.cpp.o.d"
  "/work/main/src/text/mfs_normalize.cpp" "src/CMakeFiles/plinthora_engine.dir/text/mfs_normalize.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/text/mfs_normalize.cpp.o.d"
  "/work/main/src/text/mfs_parse.cpp" "src/CMakeFiles/plinthora_engine.dir/text/mfs_parse.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/text/mfs_parse.cpp.o.d"
  "/work/main/src/text/mfs_write.cpp" "src/CMakeFiles/plinthora_engine.dir/text/mfs_write.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/text/mfs_write.cpp.o.d"
  "/work/main/src/text/object_reference.cpp" "src/CMakeFiles/plinthora_engine.dir/text/object_reference.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/text/object_reference.cpp.o.d"
  "/work/main/src/text/symbol_font.cpp" "src/CMakeFiles/plinthora_engine.dir/text/symbol_font.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/text/symbol_font.cpp.o.d"
  "/work/main/src/text/text_style_commands.cpp" "src/CMakeFiles/plinthora_engine.dir/text/text_style_commands.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/text/text_style_commands.cpp.o.d"
  "/work/main/src/values/expression_tokens.cpp" "src/CMakeFiles/plinthora_engine.dir/values/expression_tokens.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/values/expression_tokens.cpp.o.d"
  "/work/main/src/values/number_format.cpp" "src/CMakeFiles/plinthora_engine.dir/values/number_format.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/values/number_format.cpp.o.d"
  "/work/main/src/values/units.cpp" "src/CMakeFiles/plinthora_engine.dir/values/units.cpp.o" "gcc" "src/CMakeFiles/plinthora_engine.dir/values/units.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")

# Empty custom commands generated dependencies file for plinthora_shell_qt_autogen.
# This may be replaced when dependencies are built.

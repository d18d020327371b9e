# CMAKE generated file: DO NOT EDIT!
# Timestamp file for custom commands dependencies management for plinthora_shell_qt_autogen.

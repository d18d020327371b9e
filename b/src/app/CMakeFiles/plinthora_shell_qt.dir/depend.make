# Empty dependencies file for plinthora_shell_qt.
# This may be replaced when dependencies are built.

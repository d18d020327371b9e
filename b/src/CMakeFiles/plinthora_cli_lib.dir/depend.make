# Empty dependencies file for plinthora_cli_lib.
# This may be replaced when dependencies are built.

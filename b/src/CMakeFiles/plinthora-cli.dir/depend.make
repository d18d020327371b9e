# Empty dependencies file for plinthora-cli.
# This may be replaced when dependencies are built.

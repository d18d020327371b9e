# Empty dependencies file for plinthora.
# This may be replaced when dependencies are built.

# Empty dependencies file for plinthora_qtsurface.
# This may be replaced when dependencies are built.

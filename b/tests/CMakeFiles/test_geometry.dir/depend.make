# Empty dependencies file for test_geometry.
# This may be replaced when dependencies are built.

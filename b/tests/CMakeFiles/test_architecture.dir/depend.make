# Empty dependencies file for test_architecture.
# This may be replaced when dependencies are built.

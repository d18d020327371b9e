# Empty dependencies file for plinthora_engine.
# This may be replaced when dependencies are built.

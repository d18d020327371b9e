file(REMOVE_RECURSE
  "libplinthora_engine.a"
)

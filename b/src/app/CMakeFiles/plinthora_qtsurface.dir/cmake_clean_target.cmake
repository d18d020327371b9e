file(REMOVE_RECURSE
  "libplinthora_qtsurface.a"
)

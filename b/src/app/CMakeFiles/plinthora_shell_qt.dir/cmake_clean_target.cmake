file(REMOVE_RECURSE
  "libplinthora_shell_qt.a"
)

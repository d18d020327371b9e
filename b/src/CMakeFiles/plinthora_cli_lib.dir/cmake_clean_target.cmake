file(REMOVE_RECURSE
  "libplinthora_cli_lib.a"
)

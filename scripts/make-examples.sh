#!/usr/bin/env bash
# Regenerates the sample documents of examples/ with the program itself: every construction
# script in examples/sketches/ is run by plinthora-cli from the top of the source tree, and saves
# its documents into examples/. A new sample is a new script there; a richer sample is more lines
# in its script.
# Usage: scripts/make-examples.sh        (PLINTHORA_CLI may name the plinthora-cli to use)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
cli="${PLINTHORA_CLI:-}"
if [ -z "$cli" ]; then
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLINTHORA_TESTS=OFF > /dev/null
  cmake --build build/release -j 2 --target plinthora-cli
  cli=build/release/src/plinthora-cli
fi
for script in examples/sketches/*.txt; do
  echo "== $script"
  "$cli" run "$script" > /dev/null
done

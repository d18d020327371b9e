#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a while.
# Usage: scripts/run-fuzzers.sh BUILD_DIR SECONDS
# Each target NAME keeps its growing corpus in BUILD_DIR/corpus/NAME and is seeded from the folders
# listed in fuzz/NAME.seeds (one per line, relative to the source tree) and from BUILD_DIR/seeds/NAME
# when that exists; fuzz/NAME.dict is its dictionary when present. Inputs that fail are saved in
# BUILD_DIR/artifacts; keep each as a regression fixture.
set -euo pipefail
build="${1:?build folder}"
seconds="${2:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
status=0
for fuzzer in "$build"/fuzz/*_fuzzer; do
  [ -x "$fuzzer" ] || continue
  name="$(basename "$fuzzer")"
  corpus="$build/corpus/$name"
  artifacts="$build/artifacts"
  mkdir -p "$corpus" "$artifacts"
  seeds=()
  if [ -f "$root/fuzz/$name.seeds" ]; then
    while IFS= read -r dir; do
      [ -n "$dir" ] && [ -d "$root/$dir" ] && seeds+=("$root/$dir")
    done < "$root/fuzz/$name.seeds"
  fi
  [ -d "$build/seeds/$name" ] && seeds+=("$build/seeds/$name")
  options=()
  [ -f "$root/fuzz/$name.dict" ] && options+=("-dict=$root/fuzz/$name.dict")
  echo "== $name for ${seconds}s"
  if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$artifacts/$name-" \
      "${options[@]}" "$corpus" "${seeds[@]}"; then
    status=1
  fi
done
exit $status

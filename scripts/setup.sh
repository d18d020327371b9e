#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing.
# Usage: scripts/setup.sh [group...]   groups: build (default), app, bench, fuzz
set -euo pipefail

packages_for() {
  case "$1" in
    build) echo "build-essential cmake ninja-build libgtest-dev libgmock-dev qt6-base-dev fonts-dejavu-core" ;;
    app)   echo "qt6-base-dev qt6-svg-dev libgl-dev fonts-dejavu-core" ;;
    bench) echo "libbenchmark-dev" ;;
    fuzz)  echo "clang libclang-rt-14-dev" ;;
    *) echo "unknown package group: $1" >&2; exit 2 ;;
  esac
}

groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(build)

missing=()
for group in "${groups[@]}"; do
  for pkg in $(packages_for "$group"); do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  runner=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  runner=(sudo)
else
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${runner[@]}" apt-get update -q || true
"${runner[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"

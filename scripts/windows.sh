#!/usr/bin/env bash
# Builds the Windows programs (64-bit, cross-compiled with MinGW-w64) and their installer.
# Usage: scripts/windows.sh [--jobs N] [--libraries-only] BUILD_DIR [-DVARIABLE=VALUE...] [TARGET...]
#   First installs what is missing (scripts/packages/windows.txt), then the libraries the programs
#   are built on, from Debian's sources, into a cache that later runs reuse (scripts/windows-libraries.sh),
#   then configures BUILD_DIR with cmake/windows/mingw-toolchain.cmake and builds through
#   scripts/setup.sh; no target: all. --jobs N: the libraries' parallel jobs (default: nproc).
#   The installer: `cpack --config BUILD_DIR/CPackConfig.cmake`.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)
libraries_only=0
while (($#)); do
  case $1 in
    --jobs) jobs=$2; shift 2 ;;
    --libraries-only) libraries_only=1; shift ;;
    *) break ;;
  esac
done

"$root/scripts/install-packages.sh" "$root/scripts/packages/windows.txt"

prefix=$("$root/scripts/windows-libraries.sh" --jobs "$jobs")
((libraries_only)) && { echo "$prefix"; exit 0; }

build_dir=${1:?usage: scripts/windows.sh [--jobs N] [--libraries-only] BUILD_DIR [-D...] [TARGET...]}
shift
# A build once configured on libraries of another key keeps their paths in its cache, found then:
# it is configured afresh.
cache_file=$build_dir/CMakeCache.txt
key_folder=$(dirname "$prefix")
if [[ -f "$cache_file" ]] &&
  grep -o "$(dirname "$key_folder")/[0-9a-f]*" "$cache_file" | grep -qvxF "$key_folder"; then
  rm -f "$cache_file"
fi
exec "$root/scripts/setup.sh" --packages windows "$build_dir" Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/windows/mingw-toolchain.cmake" -DSORVANE_WINDOWS_PREFIX="$prefix" \
  -DSORVANE_BENCHMARKS=OFF "$@"

#!/usr/bin/env bash
# Installs whatever this project needs and is missing (Debian 12), then configures and builds.
# Usage: scripts/setup.sh [--packages LIST,...] BUILD_DIR BUILD_TYPE [-DVARIABLE=VALUE...] [TARGET...]
#   LIST names a file scripts/packages/LIST.txt (run, test, bench); without --packages, every list.
#   No target: everything.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

lists=("$root"/scripts/packages/*.txt)
if [[ "${1:-}" == "--packages" ]]; then
  IFS=, read -r -a names <<<"$2"
  lists=()
  for name in "${names[@]}"; do
    lists+=("$root/scripts/packages/$name.txt")
  done
  shift 2
fi

"$root/scripts/install-packages.sh" "${lists[@]}"

build_dir=$1
build_type=$2
shift 2
settings=()
targets=()
for argument in "$@"; do
  case $argument in
    -D*) settings+=("$argument") ;;
    *) targets+=(--target "$argument") ;;
  esac
done
# Ninja when installed, for a build folder not yet set up with another generator.
generator=()
if command -v ninja >/dev/null && [[ ! -f "$build_dir/CMakeCache.txt" ]]; then
  generator=(-G Ninja)
fi
cmake -S "$root" -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE="$build_type" "${settings[@]}" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"

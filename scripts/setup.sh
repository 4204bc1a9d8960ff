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

# One package a line; # starts a comment.
mapfile -t packages < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "${lists[@]}")
missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The tests run sorvane-cli under a Chinese locale too (test.txt names locales): it is generated
# once, and kept in /etc/locale.gen so that a later locale-gen keeps it.
if [[ " ${packages[*]} " == *" locales "* ]] && ! locale -a | grep -qix 'zh_CN\.utf-\?8'; then
  echo "Generating the zh_CN.UTF-8 locale"
  "${sudo_cmd[@]}" sed -i 's/^# *zh_CN.UTF-8/zh_CN.UTF-8/' /etc/locale.gen
  "${sudo_cmd[@]}" locale-gen
fi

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

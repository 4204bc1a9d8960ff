#!/usr/bin/env bash
# Installs whatever this project needs and is missing (Debian 12), then configures and builds.
# Usage: scripts/setup.sh BUILD_DIR BUILD_TYPE [-DVARIABLE=VALUE...] [TARGET...]   (no target: everything)
set -euo pipefail

packages=(
  cmake g++ make pkg-config clang libclang-rt-14-dev
  libcurl4-openssl-dev libcpp-httplib-dev
  libgtest-dev libbenchmark-dev nlohmann-json3-dev
  qt6-base-dev qt6-translations-l10n fonts-wqy-microhei xvfb xauth x11-utils xclip
  desktop-file-utils appstream man-db groff-base dpkg-dev file
  hyperfine time curl python3
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build_dir=$1
build_type=$2
shift 2
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
settings=()
targets=()
for argument in "$@"; do
  case $argument in
    -D*) settings+=("$argument") ;;
    *) targets+=(--target "$argument") ;;
  esac
done
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE="$build_type" -DSORVANE_WARNINGS_AS_ERRORS=ON "${settings[@]}" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"

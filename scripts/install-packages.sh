#!/usr/bin/env bash
# Installs the packages of the given lists that are missing (Debian 12, apt-get), and the zh_CN.UTF-8
# locale when a list names `locales`.
# Usage: scripts/install-packages.sh LIST_FILE...
set -euo pipefail

# One package a line; # starts a comment.
mapfile -t packages < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$@")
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


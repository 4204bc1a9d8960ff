#!/usr/bin/env bash
# Drives the main window as a user does, on the X display in DISPLAY, with the keyboard alone:
# the download tab, an album's address typed into the box, 获取地址, then 复制到剪切板; prints what
# the X clipboard then holds. The same steps drive the Linux window and, under Wine, the Windows
# one, so that their clipboards can be compared byte for byte.
# With PRESS Return, the buttons are pressed with Enter, and Escape is pressed in the box and on
# each button first, Enter in the box too: as on Linux, neither changes the box nor closes the
# window.
# Usage: drive-window.sh ADDRESS PRESS PROGRAM [ARGUMENTS...] (PRESS: space or Return; with
# http_proxy at the stand-in)
set -euo pipefail
address=$1 press=$2
shift 2
"$@" >/dev/null 2>&1 &
program=$!
trap 'kill "$program" 2>/dev/null; wait "$program" 2>/dev/null || true' EXIT

window=
for _ in $(seq 600); do  # up to 60 s: Wine's first start in a new prefix is slow
  window=$(xdotool search --onlyvisible --name '^Sorvane$' 2>/dev/null | head -1) && [[ -n $window ]] && break
  kill -0 "$program" 2>/dev/null || { echo "FAIL: the program ended before its window showed" >&2; exit 1; }
  sleep 0.1
done
[[ -n $window ]] || { echo "FAIL: no window named Sorvane showed within a minute" >&2; exit 1; }
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 1
keys() { xdotool key --delay 150 "$@"; sleep 0.5; }
escape() {
  [[ $press == Return ]] || return 0
  keys Escape
  xdotool search --onlyvisible --name '^Sorvane$' 2>/dev/null | grep -qx "$window" ||
    { echo "FAIL: Escape closed or hid the window" >&2; exit 1; }
}
# Focus starts on the tabs: two to the right is the download page; Tab moves into its box, which
# holds the default album's address, replaced by the one typed.
keys Right Right
keys Tab ctrl+a
xdotool type --delay 20 "$address"
if [[ $press == Return ]]; then
  # Escape and Enter in the box leave it as typed: 复制到剪切板, two buttons on, copies the address.
  escape
  keys Return
  keys Tab Tab Return
  sleep 1
  copied=$(xclip -o -selection clipboard -target UTF8_STRING)
  [[ $copied == "$address" ]] ||
    { echo "FAIL: after Escape and Enter in the box, 复制到剪切板 copied \"$copied\"" >&2; exit 1; }
  keys shift+Tab
else
  keys Tab
fi
# On 获取地址, pressed with the space bar or Enter as any button is.
escape
keys "$press"
# The fetch runs in the background; the report replaces the address in the box when it is done.
sleep "${SORVANE_TEST_FETCH_SECONDS:-8}"
# 复制到剪切板 is the next button.
keys Tab
escape
keys "$press"
sleep 1
xclip -o -selection clipboard -target UTF8_STRING

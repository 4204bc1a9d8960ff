#!/usr/bin/env bash
# The Windows window under Wine, driven as a user drives it (drive-window.sh), against the Linux
# stand-in on loopback: its clipboard holds the album's report, byte for byte what the Linux window
# puts there after the same steps. Run by tests/app/xvfb-run-test.sh, which gives it an X server.
# Usage: window-under-wine-test.sh WINDOWS_PROGRAM LINUX_PROGRAM STANDIN
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
windows_program=$1 linux_program=$2 standin=$3
for tool in wine xdotool xclip; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/windows.sh installs it)" >&2; exit 1; }
done
[[ -x $linux_program && -x $standin ]] ||
  { echo "FAIL: $linux_program and $standin come from the Linux build (./test.sh builds build/ first)" >&2; exit 1; }
source "$here/wine-prefix.sh"

listening=$(mktemp)
"$standin" --port 0 >"$listening" 2>/dev/null &
standin_pid=$!
trap 'kill "$standin_pid" 2>/dev/null; rm -f "$listening"; wine_prefix_cleanup' EXIT
for _ in $(seq 100); do
  grep -q 'listening on' "$listening" && break
  sleep 0.1
done
port=$(sed -n 's|^listening on http://127\.0\.0\.1:\([0-9]*\).*|\1|p' "$listening")
[[ -n $port ]] || { echo "FAIL: the stand-in did not start" >&2; exit 1; }
export http_proxy=http://127.0.0.1:$port
address='http://www.google.cn/music/album?id=B65d782a644a84a7e'

linux_report=$(mktemp) windows_report=$(mktemp)
trap 'kill "$standin_pid" 2>/dev/null; rm -f "$listening" "$linux_report" "$windows_report"; wine_prefix_cleanup' EXIT
# The report's lines end in CR LF; Wine hands Windows' text to X with LF alone: the lines are
# compared, not their ends.
# Once with the space bar, once with Enter and Escape between.
for press in space Return; do
  bash "$here/drive-window.sh" "$address" "$press" "$linux_program" | sed 's/\r$//' >"$linux_report"
  bash "$here/drive-window.sh" "$address" "$press" wine "$windows_program" | sed 's/\r$//' >"$windows_report"
  if ! head -c 200 "$linux_report" | grep -q '获取全部链接'; then
    echo "FAIL: the Linux window's clipboard holds no report ($press):" >&2
    head -5 "$linux_report" >&2
    exit 1
  fi
  if ! cmp "$linux_report" "$windows_report"; then
    echo "FAIL: the Windows window's clipboard differs from the Linux window's ($press):" >&2
    diff <(od -c "$linux_report") <(od -c "$windows_report") | head -20 >&2
    exit 1
  fi
done
echo "The same report of $(wc -c <"$windows_report") bytes on both clipboards, with the space bar and with Enter"

#!/usr/bin/env bash
# The program's accessibility tree as a screen reader reads it through AT-SPI, on the display
# xvfb-run-test.sh gives and a D-Bus session of its own. Usage: atspi-tree-test.sh PROGRAM
set -uo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (./test.sh installs it)" >&2; exit 1; }
done

# Inside the private session: the accessibility bus, the program (its requests go to a closed
# loopback port), then the walk.
session() {
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  local bus=$!
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 http_proxy=http://127.0.0.1:9 "$program" >/dev/null 2>&1 &
  local window=$!
  /usr/bin/python3 "$here/atspi-tree.py" "$(basename "$program")"
  local status=$?
  kill "$window" "$bus" 2>/dev/null
  wait "$window" "$bus" 2>/dev/null
  return $status
}
export -f session
export program here
dbus-run-session -- bash -c session 2> >(grep -v "Failed to set fd limit" >&2)

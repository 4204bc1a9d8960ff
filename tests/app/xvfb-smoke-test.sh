#!/usr/bin/env bash
# Starts the real program on a virtual X display and looks for its top-level window "Sorvane".
# Usage: xvfb-smoke-test.sh PATH_TO_SORVANE. Fails, saying why, when no display can be had.
set -uo pipefail

program=$1
for tool in xvfb-run xwininfo xprop; do
  if ! command -v "$tool" >/dev/null; then
    echo "FAIL: $tool is missing (scripts/setup.sh installs it); no display, no smoke test" >&2
    exit 1
  fi
done

# Runs inside the virtual display. Requests, if any, go to a closed loopback port.
inside() {
  local program=$1
  if ! xwininfo -root >/dev/null 2>&1; then
    echo "FAIL: the virtual display $DISPLAY does not answer" >&2
    return 1
  fi
  http_proxy=http://127.0.0.1:1 https_proxy=http://127.0.0.1:1 "$program" &
  local pid=$!
  local window=""
  for _ in $(seq 300); do  # up to 30 s on a loaded machine
    window=$(xwininfo -root -tree 2>/dev/null | awk '/"Sorvane": \(/ { print $1; exit }')
    [[ -n "$window" ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  local status=0
  if [[ -z "$window" ]]; then
    echo "FAIL: no window titled \"Sorvane\" appeared" >&2
    xwininfo -root -tree >&2
    status=1
  else
    local title
    title=$(xprop -id "$window" _NET_WM_NAME WM_NAME 2>&1)
    echo "found window $window: $title"
    grep -q '"Sorvane"$' <<<"$title" || { echo "FAIL: the window's title is not \"Sorvane\"" >&2; status=1; }
  fi
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
  else
    echo "FAIL: sorvane ended on its own" >&2
    status=1
  fi
  wait "$pid" 2>/dev/null
  return $status
}
# xvfb-run is a POSIX shell script that drops exported functions: pass the definition along.
xvfb-run -a -s "-screen 0 1024x768x24" bash -c "$(declare -f inside); inside \"\$1\"" _ "$program"
status=$?
if ((status != 0)); then
  echo "FAIL: the smoke test under xvfb-run ended with status $status" >&2
fi
exit $status

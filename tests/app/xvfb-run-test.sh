#!/usr/bin/env bash
# Runs a test program on an X server of its own (Xvfb): a real display, with a real X clipboard.
# Usage: xvfb-run-test.sh PROGRAM [ARGUMENTS...]. Fails, saying why, when a tool is missing.
set -uo pipefail

if ! command -v Xvfb >/dev/null; then
  echo "FAIL: Xvfb is missing (scripts/setup.sh installs it); there is no X display to test on" >&2
  exit 1
fi

# Xvfb picks a free display itself and writes its number once it accepts connections, so that
# tests running side by side never race for one.
ready=$(mktemp)
trap 'rm -f "$ready"' EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$ready" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$ready"' EXIT
for _ in $(seq 300); do  # up to 30 s on a loaded machine
  [[ -s "$ready" ]] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [[ ! -s "$ready" ]]; then
  echo "FAIL: Xvfb did not start" >&2
  exit 1
fi

DISPLAY=":$(tr -d '[:space:]' <"$ready")" SORVANE_TEST_QT_PLATFORM=xcb "$@"

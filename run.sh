#!/usr/bin/env bash
# The main job: builds what is missing, starts the stand-in music service on a free loopback port
# and runs the album job through it, printing the report.
# Usage: ./run.sh [ADDRESS] [sorvane-cli arguments...]   (every argument goes to sorvane-cli)
#        ./run.sh --gui                                   (the window instead, on the present display)
# Exits with sorvane-cli's status: 0 all songs resolved, 3 some failed, 4 no album or no song.
set -euo pipefail
cd "$(dirname "$0")"
build_dir=build-release
front_end=cli
front_end_target=sorvane-cli
if [[ "${1:-}" == "--gui" ]]; then
  front_end=gui
  front_end_target=sorvane
  shift
  if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
    echo "run.sh: --gui needs a display (DISPLAY or WAYLAND_DISPLAY is not set)" >&2
    exit 1
  fi
fi

# Build output goes to standard error, so that standard output holds the report alone. Only what
# the job needs is installed and configured: no tests, no benchmarks.
scripts/setup.sh --packages run "$build_dir" Release \
  -DSORVANE_TESTS=OFF -DSORVANE_BENCHMARKS=OFF -DSORVANE_WARNINGS_AS_ERRORS=OFF \
  sorvane-standin "$front_end_target" >&2

stop_standin() {
  if [[ -n "${STANDIN_PID:-}" ]]; then
    kill "$STANDIN_PID" 2>/dev/null || true
    wait "$STANDIN_PID" 2>/dev/null || true
  fi
}
trap stop_standin EXIT

coproc STANDIN { exec "$build_dir/standin/sorvane-standin" --port 0; }
read -r -t 10 first_line <&"${STANDIN[0]}" || true
if [[ "$first_line" != "listening on http://127.0.0.1:"* ]]; then
  echo "run.sh: the stand-in did not start" >&2
  exit 1
fi
proxy=${first_line#listening on }

# The stand-in is the only way out: every request goes to it, whatever this shell had set.
through_standin() {
  env -u https_proxy -u HTTPS_PROXY -u HTTP_PROXY -u all_proxy -u ALL_PROXY -u no_proxy -u NO_PROXY \
    http_proxy="$proxy" "$@"
}

status=0
case "$front_end" in
  cli) through_standin "$build_dir/cli/sorvane-cli" "$@" || status=$? ;;
  gui) through_standin "$build_dir/app/sorvane" || status=$? ;;
esac
exit "$status"

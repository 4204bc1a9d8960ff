#!/usr/bin/env bash
# The main job: builds what is missing, starts the stand-in music service on a free loopback port
# and runs the album job through it, printing the report.
# Usage: ./run.sh [ADDRESS] [sorvane-cli arguments...]   (every argument goes to sorvane-cli)
# Exits with sorvane-cli's status: 0 all songs resolved, 3 some failed, 4 no album or no song.
set -euo pipefail
cd "$(dirname "$0")"
build_dir=build-release

# Build output goes to standard error, so that standard output holds the report alone.
scripts/setup.sh "$build_dir" Release sorvane-standin sorvane-cli >&2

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
run_cli() {
  env -u https_proxy -u HTTPS_PROXY -u HTTP_PROXY -u all_proxy -u ALL_PROXY -u no_proxy -u NO_PROXY \
    http_proxy="$proxy" "$build_dir/cli/sorvane-cli" "$@"
}

# The front end that runs through the stand-in is chosen here; the command line is the only one yet.
status=0
run_cli "$@" || status=$?
exit "$status"

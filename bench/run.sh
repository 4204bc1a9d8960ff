#!/usr/bin/env bash
# Measures the program against its peers: builds in release mode what is missing, starts three
# stand-ins on free loopback ports (one plain, one answering after a latency, one charging that
# latency for every new connection as well), and prints one
# line per figure, `NAME  VALUE  TARGET  ok|MISS`, then `targets met: K of N`. The figures go
# to bench/results.json too. Build output goes to standard error.
# Usage: bench/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build-release
latency_ms=20
rate_bytes_per_s=4194304  # each connection's bandwidth on the stand-in the downloads are measured on

scripts/setup.sh --packages run,bench "$build_dir" Release -DSORVANE_TESTS=OFF -DSORVANE_BENCHMARKS=ON \
  sorvane-cli sorvane-standin sorvane-floor bare-dialog sorvane-window-bench extract-bench >&2

work=$(mktemp -d)
standin_pids=()
stop_standins() {
  for pid in "${standin_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap stop_standins EXIT

# start_standin VARIABLE [OPTION...]: starts a stand-in and sets VARIABLE to its port.
start_standin() {
  local variable=$1 output="$work/$1" first_line
  shift
  "$build_dir/standin/sorvane-standin" --port 0 "$@" >"$output" &
  standin_pids+=("$!")
  for _ in {1..100}; do
    # The shell may not have made the output file yet.
    first_line=$(head -n 1 "$output" 2>/dev/null || true)
    if [[ "$first_line" == "listening on http://127.0.0.1:"* ]]; then
      printf -v "$variable" '%s' "${first_line##*:}"
      return
    fi
    sleep 0.1
  done
  echo "bench/run.sh: the stand-in did not start" >&2
  exit 1
}

start_standin port
start_standin latency_port --latency "$latency_ms"
start_standin connect_port --latency "$latency_ms" --connect-latency "$latency_ms"
start_standin rate_port --latency "$latency_ms" --rate "$rate_bytes_per_s"
python3 bench/figures.py --build "$build_dir" --port "$port" --latency-port "$latency_port" \
  --connect-port "$connect_port" --rate-port "$rate_port" --latency "$latency_ms" --results bench/results.json

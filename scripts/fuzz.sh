#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer) in build-fuzz/ and runs each for SECONDS (300 unless
# given) on a scratch copy of its seed corpus in fuzz/corpus/. An input that breaks an invariant is
# kept in build-fuzz/fuzz/artifacts/ and the run fails.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}

scripts/setup.sh build-fuzz Debug -DCMAKE_CXX_COMPILER=clang++ -DSORVANE_FUZZ=ON -DSORVANE_TESTS=OFF -DSORVANE_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS=-O1 \
  -DSORVANE_FUZZ_SECONDS="$seconds"
# One target per core at a time; CTest's own time limit must not cut a run short.
ctest --test-dir build-fuzz --output-on-failure --parallel "$(nproc)" --timeout $((seconds + 600))

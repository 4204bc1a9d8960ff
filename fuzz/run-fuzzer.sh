#!/usr/bin/env bash
# Runs one fuzz target for SECONDS on a scratch copy of its seed corpus and of the SEED_FILEs (test
# fixtures that double as seeds), so that the committed corpus does not grow. An input that breaks
# an invariant is kept in ARTIFACT_DIR, named after the target, and the run fails.
# Usage: run-fuzzer.sh FUZZER SEED_CORPUS SECONDS ARTIFACT_DIR [SEED_FILE...]
set -euo pipefail
fuzzer=$1
seeds=$2
seconds=$3
artifacts=$4
shift 4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A target may have no seeds of its own, only fixtures.
if [[ -d "$seeds" ]]; then
  cp -R "$seeds/." "$work/"
fi
for seed in "$@"; do
  cp "$seed" "$work/fixture-$(basename "$seed")"
done
mkdir -p "$artifacts"
# -timeout: an input that takes longer is a hang, reported like a crash.
"$fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$artifacts/$(basename "$fuzzer")-" "$work"

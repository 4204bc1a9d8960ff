#!/usr/bin/env bash
# Builds everything and runs every test through CTest; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh build Debug
ctest --test-dir build --output-on-failure --parallel "$(nproc)"

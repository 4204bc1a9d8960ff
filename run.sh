#!/usr/bin/env bash
# The main job. Until the command-line front end exists, this builds the extraction and runs its
# tests on the saved sample pages.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh build-release Release
echo "The album job has no front end yet: running the extraction's tests on the sample pages."
ctest --test-dir build-release --output-on-failure -R 'extract'

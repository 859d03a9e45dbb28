#!/usr/bin/env bash
# Sets everything up, builds with warnings as errors, checks the assets and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh ci
echo "== grumb --validate"
build/ci/grumb --validate
echo "== tests"
jobs=$(nproc 2>/dev/null || echo 2)
ctest --preset ci -j "$jobs"
echo "== fuzz targets, a short fixed run each"
scripts/fuzz_smoke.sh

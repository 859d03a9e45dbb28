#!/usr/bin/env bash
# Sets everything up, checks the formatting, builds with warnings as errors, checks the assets and
# runs every test; then builds again with AddressSanitizer and UBSan and runs every test once more.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
scripts/setup.sh
echo "== format"
scripts/check_format.sh
echo "== build (warnings as errors)"
scripts/build.sh ci
echo "== grumb --validate"
build/ci/grumb --validate
echo "== tests"
ctest --preset ci -j "$jobs"
echo "== tests under AddressSanitizer and UBSan"
scripts/build.sh asan
ctest --preset asan -j "$jobs"
echo "== fuzz targets, a short fixed run each"
scripts/fuzz_smoke.sh

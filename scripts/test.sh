#!/usr/bin/env bash
# Sets everything up, checks the formatting, builds with warnings as errors, checks the assets and
# runs every test; then builds again with AddressSanitizer and UBSan and runs the tests once more (all
# but the long statistical runs), and runs every fuzz target briefly.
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
# All but the long statistical and soak runs: they repeat paths the other tests take once, cost half
# the sanitizer run's time, and run in the normal build above.
ctest --preset asan -j "$jobs" \
    -E "NearlyFullRosterNeverGiveChromaticFive|EachMissingFighterIsEquallyLikely|OpeningSoak\.|BoxesNeverGiveTheSeasonsChromaticFighter|ChancesOverManySeededOpenings"
echo "== fuzz targets, a short fixed run each"
scripts/fuzz_smoke.sh

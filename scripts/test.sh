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
# The tests that time a server or a frame run on their own afterwards, so that the parallel run's load
# on a small machine cannot decide them.
timed="GrumbServerAbuse\\.|KeepAliveRequests|AWholeRequestMustArriveInTime|HostileServer\\."
ctest --preset ci -j "$jobs" -E "$timed"
ctest --preset ci -R "$timed"
echo "== tests under AddressSanitizer and UBSan"
scripts/build.sh asan
# All but the long statistical and soak runs: they repeat paths the other tests take once, cost half
# the sanitizer run's time, and run in the normal build above.
# The server's load and latency tests measure the product, not the sanitizer's slowdown: they run in
# the normal build only; the other timed tests run on their own here too.
long="NearlyFullRosterNeverGiveChromaticFive|EachMissingFighterIsEquallyLikely|OpeningSoak\.|BoxesNeverGiveTheSeasonsChromaticFighter|ChancesOverManySeededOpenings"
ctest --preset asan -j "$jobs" -E "$long|$timed"
ctest --preset asan -R "KeepAliveRequests|AWholeRequestMustArriveInTime|HostileServer\\."
echo "== fuzz targets, a short fixed run each"
scripts/fuzz_smoke.sh

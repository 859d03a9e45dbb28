#!/usr/bin/env bash
# Builds every libFuzzer target with clang (into build/fuzz) and runs each for a short fixed number
# of inputs, from its seed corpus in fuzz/corpus/ where it has one: a crash, a sanitizer report or a
# failed check stops the run. Without clang++ it says so and does nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

runs=${GRUMB_FUZZ_RUNS:-2000}
targets=(markup scene_loader server_time profile_loader script_runner calendar opening_record)

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: clang++ is not installed; the fuzz targets are skipped"
    exit 0
fi

cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGRUMB_BUILD_TESTS=OFF -DGRUMB_BUILD_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
cmake --build build/fuzz --target "${targets[@]/#/grumb_fuzz_}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in "${targets[@]}"; do
    corpus=("$scratch/$target")
    mkdir -p "${corpus[0]}"
    if [ -d "fuzz/corpus/$target" ]; then corpus+=("$root/fuzz/corpus/$target"); fi
    echo "== fuzz $target ($runs inputs)"
    # New inputs go to the scratch folder (the first one); the seed corpus is only read.
    # Run from the scratch folder, where libFuzzer writes any crashing input.
    if ! (cd "$scratch" && "$root/build/fuzz/fuzz/grumb_fuzz_$target" -runs="$runs" -seed=1 -max_len=4096 \
        -timeout=10 -artifact_prefix="$root/build/fuzz/$target-" "${corpus[@]}" >"$scratch/$target.log" 2>&1); then
        tail -n 40 "$scratch/$target.log"
        echo "fuzz: grumb_fuzz_$target failed" >&2
        exit 1
    fi
    tail -n 1 "$scratch/$target.log"
done

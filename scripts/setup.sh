#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test. Safe to run again: it only
# installs what is missing. Needs root or sudo when something is missing. With --web, also what the
# browser build and its tests need (emscripten, the tools to unpack and prepare Debian's sources,
# chromium, nginx); with --bench, what the server benchmark needs (wrk, nginx).
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
    libsqlite3-dev sqlite3 nlohmann-json3-dev libfmt-dev libcli11-dev
    libcurl4-openssl-dev libmicrohttpd-dev
    # the tests' own HTTP client (cpp-httplib on OpenSSL)
    libcpp-httplib-dev libssl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    # the fuzz targets run by the test command: clang with its libFuzzer and sanitizer runtimes
    clang libclang-rt-dev
    # the window test: a virtual display and Mesa's software OpenGL for the accelerated renderer
    xvfb xauth libgl1-mesa-dri libegl-mesa0
    # the format check
    clang-format python3
)
if [ "${1:-}" = "--web" ]; then
    # nginx and curl: the web build behind the shipped nginx configuration; brotli: the build's
    # compressed copies
    packages+=(emscripten dpkg-dev tcl chromium nginx curl brotli)
fi
if [ "${1:-}" = "--bench" ]; then
    # the server benchmark: its load generator and nginx to compare with
    packages+=(wrk nginx)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "setup: installing ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
        as_root=(sudo)
    else
        echo "setup: these packages are missing and there is no sudo: ${missing[*]}" >&2
        exit 1
    fi
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Builds the game for the web into build/web/site (index.html, index.js, index.wasm, index.data,
# the page's scripts, the service worker, the manifest and icon, and gzip and brotli copies of the
# big files) and its headless mode for node (build/web/grumb-node.js, for the tests).
# Installs Debian's emscripten and what it needs (scripts/setup.sh --web), and builds the C libraries
# from Debian's source packages into a cache outside the repository (GRUMB_WEB_CACHE, default
# ~/.cache/grumb-web), one folder per set of versions, reused when present. A second run with
# nothing changed compiles nothing. Usage: scripts/web/build.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$(pwd)"
jobs="${1:-$(nproc 2>/dev/null || echo 2)}"
cache="${GRUMB_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/grumb-web}"
export NODE_PATH=/usr/share/nodejs # emscripten's JavaScript tools look for their modules there

logs=$(mktemp -d -t grumb-web-build.XXXXXX)
trap 'rm -rf "$logs"' EXIT
# Runs a step with its output kept aside; when it fails, says which step, its exit status and the
# end of what it printed.
quietly() {
    local what="$1"
    shift
    local log="$logs/step.log" status=0
    "$@" >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        echo "web: $what failed (exit status $status): $*" >&2
        tail -n 30 "$log" | sed 's/^/web:   /' >&2
        exit 1
    fi
}

scripts/setup.sh --web || { echo "web: installing the build's Debian packages failed (scripts/setup.sh --web)" >&2; exit 1; }
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)

# The libraries' sources come from the same Debian mirror as the packages (deb-src lines).
src_list=/etc/apt/sources.list.d/grumb-deb-src.sources
need_update=0
if [ ! -f "$src_list" ] && ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    mirror=$(grep -rhs '^URIs:' /etc/apt/sources.list.d/debian.sources | head -n 1 | awk '{print $2}')
    mirror="${mirror:-http://deb.debian.org/debian}"
    suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
    printf 'Types: deb-src\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$mirror" "$suite" "$suite" | "${as_root[@]}" tee "$src_list" >/dev/null ||
        { echo "web: cannot add Debian's source lines ($src_list): root or sudo is needed" >&2; exit 1; }
    need_update=1
fi
if [ "$need_update" = 1 ]; then
    echo "web: reading Debian's source package lists"
    quietly "reading Debian's source package lists" "${as_root[@]}" apt-get update -q
fi

# The source packages and their versions name the cache folder, with the recipe that builds them.
sources=(libsdl2 freetype libsdl2-ttf libsdl2-image libsdl2-mixer sqlite3)
key=""
for s in "${sources[@]}"; do
    v=$(apt-cache showsrc "$s" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -n 1)
    [ -n "$v" ] || { echo "web: Debian's source package $s is not known to apt (no deb-src lines, or run apt-get update)" >&2; exit 1; }
    key+="$s=$v;"
done
key+="emscripten=$(dpkg-query -W -f='${Version}' emscripten);recipe=$(sha256sum scripts/web/deps.sh | cut -c1-12)"
hash=$(echo "$key" | sha256sum | cut -c1-16)
deps="$cache/deps-$hash"
if [ ! -f "$deps/.done" ]; then
    mkdir -p "$cache/src-$hash"
    echo "web: fetching the sources of ${sources[*]}"
    (cd "$cache/src-$hash" && quietly "fetching Debian's sources (apt-get source)" apt-get source -q --download-only "${sources[@]}")
    start=$(date +%s)
    scripts/web/deps.sh "$deps" "$cache/src-$hash" "$jobs" || { echo "web: building the libraries failed (scripts/web/deps.sh, see above)" >&2; exit 1; }
    echo "$key" >"$deps/.done"
    echo "web: libraries built in $(($(date +%s) - start)) s"
    # Only the current set is kept, and only what this script made is removed.
    find "$cache" -mindepth 1 -maxdepth 1 \( -name 'deps-*' -o -name 'src-*' \) ! -name "deps-$hash" -exec rm -rf {} +
else
    echo "web: libraries from the cache ($deps)"
fi

start=$(date +%s)
# Header-only C++ libraries come from Debian's own -dev packages, without the rest of /usr/include.
# Their times are kept, so that an unchanged header does not make the objects that use it stale.
mkdir -p build/web/include
cp -r --preserve=timestamps /usr/include/nlohmann /usr/include/fmt /usr/include/CLI build/web/include/
quietly "configuring the web build (emcmake cmake)" \
    emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRUMB_WEB_DEPS="$deps"
cmake --build build/web -j "$jobs" --target grumb grumb-node || { echo "web: compiling the game failed (see above)" >&2; exit 1; }
scripts/web/site.sh build/web build/web/site || { echo "web: putting the site together failed (see above)" >&2; exit 1; }
echo "web: game built in $(($(date +%s) - start)) s: $root/build/web/site"

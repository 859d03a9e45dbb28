#!/usr/bin/env bash
# The web build's tests: its headless mode under node (--validate, and a script with taps whose
# screenshot must match the desktop build's of the same frame), then the served page in Debian's
# headless Chromium played as on a phone (tests/web/browser_e2e.js), and the same build behind nginx
# with the shipped configuration. Builds what is missing first.
# Usage: scripts/web/test.sh [DESKTOP_BUILD_DIR]   (default build/ci, which has grumb and grumb-server)
set -euo pipefail
cd "$(dirname "$0")/../.."
desktop="${1:-build/ci}"
export NODE_PATH=/usr/share/nodejs
jobs=$(nproc 2>/dev/null || echo 2)

scripts/setup.sh --web
[ -x "$desktop/grumb" ] && [ -x "$desktop/grumb-server" ] || { echo "web test: build $desktop first" >&2; exit 1; }
[ -f build/web/site/index.html ] && [ -f build/web/grumb-node.js ] || scripts/web/build.sh "$jobs"

out=$(mktemp -d -t grumb-web-test.XXXXXX)
trap 'rm -rf "$out"' EXIT

echo "== web: grumb --validate under node"
node build/web/grumb-node.js --validate

echo "== web: a headless script under node against the desktop's"
for side in web desktop; do
    sed "s|OUT|$out/$side.png|" tests/web/taps.txt >"$out/$side.txt"
    args=(--headless --script "$out/$side.txt" --profile "$out/$side.db" --seed 1 --lang en
        --server http://127.0.0.1:9 --width 360 --height 640)
    if [ "$side" = web ]; then
        node build/web/grumb-node.js "${args[@]}" 2>"$out/$side.log" || { cat "$out/$side.log" >&2; exit 1; }
    else
        "$desktop/grumb" "${args[@]}" 2>"$out/$side.log" || { cat "$out/$side.log" >&2; exit 1; }
    fi
done
node tests/web/compare_png.js "$out/web.png" "$out/desktop.png"

echo "== web: the served page in headless Chromium"
node --experimental-websocket tests/web/browser_e2e.js "$desktop/grumb-server" build/web/site "$out/browser"

echo "== web: the build behind nginx with deploy/nginx/grumb.conf, in headless Chromium"
node --experimental-websocket tests/web/nginx_e2e.js "$desktop/grumb-server" build/web/site "$out/nginx"

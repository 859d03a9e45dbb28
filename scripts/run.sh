#!/usr/bin/env bash
# Sets everything up, builds the game, starts the publishing server on a free local port and plays
# the game in a window against it. Extra arguments go to the game (e.g. --lang en, --dev).
# scripts/run.sh --web instead builds the game for the browser and serves it with grumb-server
# until Ctrl-C on port 8640 (GRUMB_WEB_PORT, or --port), printing the address to open; extra
# arguments then go to grumb-server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [ "${1:-}" = "--web" ]; then
    shift
    scripts/build.sh dev grumb-server
    scripts/web/build.sh
    # Browser storage (the profile) belongs to the page's origin, port included: the same port every
    # run keeps the player's progress. --port N (passed on to grumb-server) picks another.
    port_args=(--port "${GRUMB_WEB_PORT:-8640}")
    for a in "$@"; do [ "$a" = "--port" ] || [[ "$a" == --port=* ]] && port_args=(); done
    log=$(mktemp -t grumb-server.XXXXXX)
    build/dev/grumb-server "${port_args[@]}" --web build/web/site "$@" >"$log" 2>&1 &
    server=$!
    trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$log"' EXIT INT TERM
    url=""
    for _ in $(seq 1 50); do
        url=$(grep -o 'https\?://[^ ]*:[0-9]*' "$log" | head -n 1 || true)
        [ -n "$url" ] && break
        kill -0 "$server" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$url" ]; then
        echo "run: the publishing server did not start:" >&2
        cat "$log" >&2
        [ ${#port_args[@]} -gt 0 ] && echo "run: is port ${port_args[1]} taken? Another with GRUMB_WEB_PORT=N or --port N (a new port starts with an empty profile)" >&2
        exit 1
    fi
    echo "run: the game is served at $url/  (open it in a browser; Ctrl-C stops the server)"
    [ ${#port_args[@]} -gt 0 ] && echo "run: the same port every run, so the browser keeps the profile; GRUMB_WEB_PORT=N or --port N for another"
    wait "$server"
    exit 0
fi
scripts/build.sh dev grumb grumb-server

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run: no display found, so no window can open." >&2
    echo "run: to play without a window, write a script and use:" >&2
    echo "     build/dev/grumb --headless --script FILE   (see the README)" >&2
    echo "run: or play in a virtual display (Xvfb, installed by scripts/setup.sh) and watch it with a" >&2
    echo "     VNC viewer, or just script the real window there:" >&2
    echo "     Xvfb :99 -screen 0 1280x1600x24 &   DISPLAY=:99 scripts/run.sh" >&2
    echo "     DISPLAY=:99 build/dev/grumb --script FILE --width 450 --height 800   (taps become mouse events)" >&2
    exit 1
fi

log=$(mktemp -t grumb-server.XXXXXX)
build/dev/grumb-server --port 0 >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$log"' EXIT
url=""
for _ in $(seq 1 50); do
    url=$(grep -o 'http://[0-9.]*:[0-9]*' "$log" | head -n 1 || true)
    [ -n "$url" ] && break
    sleep 0.1
done
if [ -z "$url" ]; then
    echo "run: the publishing server did not start:" >&2
    cat "$log" >&2
    exit 1
fi
echo "run: publishing server at $url"
build/dev/grumb --server "$url" "$@"

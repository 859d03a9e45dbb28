#!/usr/bin/env bash
# Peak memory of the real game in its window, with the real services (SQLite profile, libcurl to a
# grumb-server on 127.0.0.1, SDL audio): a scripted player visits every screen, a fighter's details,
# the daily calendar and the pass, and opens five boxes, every frame drawn. The process's resident
# and private memory (/proc/PID/smaps_rollup) is sampled every 20 ms; the peaks are printed in MB.
# Private memory is split into what the process made (anonymous: its heap, textures, the driver's
# buffers) and the pages of shared libraries that no other process happened to map at the time
# (libLLVM's code in the GL window, for one): clean file pages the system can drop and read again.
#
#   bench/window_memory.sh [BUILD_DIR] [WIDTH HEIGHT] [RENDERER]
#
# BUILD_DIR defaults to build/release (with the grumb and grumb-server targets built), the size to
# 720x1280, the renderer to opengl (SDL_RENDER_DRIVER: opengl or software). Needs Xvfb and sqlite3.
set -euo pipefail
build=${1:-build/release}
width=${2:-720}
height=${3:-1280}
renderer=${4:-opengl}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'kill "${server:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

port=$((20000 + RANDOM % 20000))
"$build/grumb-server" --port "$port" --version "$("$build/grumb" --version | tail -n 1)" >"$work/server.log" 2>&1 &
server=$!
sleep 0.5

# A player with a name and enough of every currency for the boxes.
sqlite3 "$work/profile.db" <<'SQL'
CREATE TABLE profile (key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), value NOT NULL);
INSERT INTO profile VALUES ('StartGame','float',1.0), ('PlayerName','string','Tester'),
  ('RealJeton','float',100000.0), ('RealStarJeton','float',1000.0), ('RealGems','float',10000.0);
SQL

menu="Canvas/Screens/НачальноеМеню"
back="Canvas/КнопкаНазад"
{
    echo "wait 1.5"
    echo "try tap Canvas/LoadPanel"
    echo "wait 1.5"
    for screen in Store Profile Pass; do
        echo "try tap $menu/Menu/$screen"
        echo "wait 2"
        echo "try tap $back"
        echo "wait 0.5"
    done
    echo "try tap $menu/Menu/Fighters"
    echo "wait 2"
    echo "try tap Canvas/Screens/ScrollGrumbers/DragArea/List/Card_НачалВоин_1/Face/Open"
    echo "wait 2"
    echo "try tap $back"
    echo "wait 0.5"
    echo "try tap $back"
    echo "wait 0.5"
    echo "try tap $menu/DailyButton"
    echo "wait 2"
    echo "try tap $back"
    echo "wait 0.5"
    echo "try tap $menu/Menu/Store"
    echo "wait 1"
    for offer in StoreBox StoreBox StoreBox StoreBigBox StoreMegaBox; do
        echo "try tap Canvas/Advert/Close"
        echo "frames 1"
        echo "try tap Canvas/Screens/Магазин/Offers/$offer/Buy"
        # Bought at once after the last one: taps on every tenth frame until its summary closes.
        for _ in $(seq 1 40); do
            echo "try tap Canvas/BoxOpening/But"
            echo "frames 10"
        done
    done
} >"$work/script.txt"

SDL_RENDER_DRIVER=$renderer xvfb-run -a -s "-screen 0 1280x2600x24" \
    "$build/grumb" --script "$work/script.txt" --server "http://127.0.0.1:$port" --profile "$work/profile.db" \
    --settings "$work/settings.json" --width "$width" --height "$height" >"$work/run.log" 2>&1 &
runner=$!
peak_rss=0
peak_private=0
peak_anonymous=0
files_at_peak=0
pid=""
while kill -0 "$runner" 2>/dev/null; do
    # The game itself, not xvfb-run, whose command line holds the same arguments.
    [ -z "$pid" ] && pid=$(pgrep -n -f -- "^$build/grumb --script $work/script.txt" || true)
    if [ -n "$pid" ] && [ -r "/proc/$pid/smaps_rollup" ]; then
        read -r rss private anonymous < <(awk '/^Rss:/{r=$2} /^Private_(Clean|Dirty):/{p+=$2} /^Anonymous:/{a=$2}
            END{print r+0, p+0, a+0}' "/proc/$pid/smaps_rollup" 2>/dev/null || echo "0 0 0")
        [ "${rss:-0}" -gt "$peak_rss" ] && peak_rss=$rss
        if [ "${private:-0}" -gt "$peak_private" ]; then
            peak_private=$private
            files_at_peak=$((private - anonymous))
        fi
        [ "${anonymous:-0}" -gt "$peak_anonymous" ] && peak_anonymous=$anonymous
    fi
    sleep 0.02
done
wait "$runner" || { echo "the run failed:"; cat "$work/run.log"; exit 1; }
grep -m1 "^window:" "$work/run.log" || true
# Boxes opened over the run, as the profile counts them (box, big box, mega box).
opened=$(sqlite3 "$work/profile.db" "SELECT group_concat(value, ' / ') FROM profile WHERE key IN ('Statistika_1','Statistika_2','Statistika_3') ORDER BY key" 2>/dev/null || true)
echo "boxes opened: ${opened:-none}"
mb() { echo "$1 / 1024" | bc -l; }
printf 'peak RSS %.1f MB, peak private %.1f MB (%dx%d, %s)\n' "$(mb "$peak_rss")" "$(mb "$peak_private")" \
    "$width" "$height" "$renderer"
printf 'peak anonymous %.1f MB; library pages in the private peak %.1f MB\n' "$(mb "$peak_anonymous")" \
    "$(mb "$files_at_peak")"

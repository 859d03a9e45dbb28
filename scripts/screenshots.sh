#!/usr/bin/env bash
# Writes a screenshot gallery: every screen that exists, in Russian and English, at the phone sizes
# 720x1280, 750x1334, 1080x2400 and 480x800 and in a landscape 1920x1080 window, into one folder
# (default build/gallery) with an index.html that shows the sizes and languages side by side. Besides
# a new player's tour (development build) it plays a mid-game and a late-game profile
# (tools/gallery/make_profiles.py) as a player would, with the event running.
# Usage: scripts/screenshots.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-build/gallery}")"
scripts/build.sh dev grumb grumb-server >/dev/null
mkdir -p "$out"
rm -f "$out"/*.png

work=$(mktemp -d -t grumb-gallery.XXXXXX)
servers=()
trap 'for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done; rm -rf "$work"' EXIT
# Starts grumb-server NAME ARGS... in the background (this shell keeps its pid for the clean-up).
start_server() {
    local name=$1
    shift
    build/dev/grumb-server --port 0 "$@" >"$work/$name.log" 2>&1 &
    servers+=($!)
}
# Waits for server NAME and prints its address.
server_url() {
    local url=""
    for _ in $(seq 1 50); do
        url=$(grep -o 'http://[0-9.]*:[0-9]*' "$work/$1.log" | head -n 1 || true)
        [ -n "$url" ] && break
        sleep 0.1
    done
    [ -n "$url" ] || { echo "screenshots: the publishing server did not start" >&2; cat "$work/$1.log" >&2; exit 1; }
    echo "$url"
}
start_server main
# A second server publishes a newer version, with what's-new texts naming it, so that the update
# notice comes up for its own tour.
own=$(build/dev/grumb --version)
newer="${own%.*}.$(( ${own##*.} + 1 ))"
mkdir -p "$work/news"
for f in "NewUpdate(1).txt" "NewUpdate(2).txt"; do
    sed "s/$own/$newer/g" "assets/news/$f" >"$work/news/$f"
done
start_server update --version "$newer" --news-dir "$work/news"
# The played profiles' server stands inside the event's days and the season.
start_server event --clock "2021-02-17 12:00:00"
url=$(server_url main)
update_url=$(server_url update)
event_url=$(server_url event)
python3 tools/gallery/make_profiles.py "$work/profiles"

sizes=(720x1280 750x1334 1080x2400 480x800 1920x1080)
langs=(ru en)
for lang in "${langs[@]}"; do
    for size in "${sizes[@]}"; do
        w=${size%x*}
        h=${size#*x}
        for tour in tour update_tour mid late; do
            server="$url"
            script="tools/gallery/$tour.txt"
            dev=(--dev)
            rm -f "$work"/p.db*
            case "$tour" in
            update_tour) server="$update_url" ;;
            mid | late)
                server="$event_url"
                script=tools/gallery/play_tour.txt
                dev=()
                cp "$work/profiles/$tour.db" "$work/p.db"
                ;;
            esac
            button=English
            [ "$lang" = ru ] && button=Russian
            prefix=""
            [ "$tour" = mid ] || [ "$tour" = late ] && prefix="${tour}_"
            sed -e "s|OUT/|$out/$prefix|g" -e "s|LANG_SIZE|${lang}_${size}|g" -e "s|LANGUAGE_BUTTON|$button|g" \
                "$script" >"$work/tour.txt"
            # The played profiles keep the language they have; a new player's comes from --lang.
            [ "$tour" = mid ] || [ "$tour" = late ] && sqlite3 "$work/p.db" \
                "INSERT OR REPLACE INTO profile VALUES ('Local', 'int', $([ "$lang" = ru ] && echo 1 || echo 2))"
            if ! build/dev/grumb --headless --script "$work/tour.txt" --profile "$work/p.db" --server "$server" \
                --lang "$lang" "${dev[@]}" --seed 7 --width "$w" --height "$h" 2>"$work/err.txt"; then
                echo "screenshots: the $tour stopped ($lang $size): $(tail -n 1 "$work/err.txt")" >&2
            fi
        done
    done
done

# One row per screen, one column per language and size.
{
    echo '<!doctype html><html><head><meta charset="utf-8"><title>Grumb screens</title><style>'
    echo 'body{background:#222;color:#ddd;font-family:sans-serif}td{vertical-align:top;padding:4px}'
    echo 'img{height:480px;display:block}th{font-weight:normal;text-align:left}</style></head><body><table>'
    printf '<tr><th></th>'
    for lang in "${langs[@]}"; do for size in "${sizes[@]}"; do printf '<th>%s %s</th>' "$lang" "$size"; done; done
    echo '</tr>'
    for screen in $(ls "$out"/*.png 2>/dev/null | xargs -n1 basename | sed -E 's/_(ru|en)_[0-9]+x[0-9]+\.png$//' | sort -u); do
        printf '<tr><th>%s</th>' "$screen"
        for lang in "${langs[@]}"; do
            for size in "${sizes[@]}"; do
                f="${screen}_${lang}_${size}.png"
                if [ -f "$out/$f" ]; then printf '<td><a href="%s"><img src="%s"></a></td>' "$f" "$f"; else printf '<td>-</td>'; fi
            done
        done
        echo '</tr>'
    done
    echo '</table></body></html>'
} >"$out/index.html"
echo "screenshots: $(ls "$out"/*.png | wc -l) pictures, open $out/index.html"

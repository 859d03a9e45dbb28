#!/usr/bin/env bash
# Puts the web site together from a web build: the game's files, the page's scripts, the manifest
# and icon; the service worker with the hash of every file (a new build's worker then fetches only
# what changed); and gzip and brotli (when Debian's brotli is installed) copies of the big files,
# for a server that sends them to browsers that take them. A file that did not change is not
# written again, nor are its copies. Usage: scripts/web/site.sh BUILD_DIR SITE_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
build="$1"
site="$2"
mkdir -p "$site"

files=()
# Copies a file into the site unless it is there already, byte for byte.
place() {
    local from="$1" name
    name=$(basename "$from")
    [ -f "$from" ] || { echo "site: $from is missing" >&2; exit 1; }
    cmp -s "$from" "$site/$name" || cp -p "$from" "$site/$name"
    files+=("$name")
}
for f in index.html index.js index.wasm index.data index.worker.js; do place "$build/$f"; done
for f in journal.js text_field.js sound_unlock.js manifest.webmanifest icon.svg; do place "web/$f"; done

# The service worker: its list of files and hashes (the worker itself is fetched by the browser).
list=""
for name in "${files[@]}"; do
    list+="\"$name\": \"$(sha256sum "$site/$name" | cut -c1-16)\", "
done
worker="$build/service_worker.js"
sed "s|/\* site files \*/|${list%, }|" web/service_worker.js >"$worker"
place "$worker"

# Compressed copies of what is worth compressing (the wasm, the data, the scripts, the page).
for name in "${files[@]}"; do
    file="$site/$name"
    [ "$(stat -c %s "$file")" -ge 1024 ] || continue
    case "$name" in *.svg | *.js | *.html | *.wasm | *.data | *.webmanifest) ;; *) continue ;; esac
    [ "$file.gz" -nt "$file" ] || gzip -9 -n -c "$file" >"$file.gz"
    if command -v brotli >/dev/null; then
        [ "$file.br" -nt "$file" ] || brotli -q 9 -f -o "$file.br" "$file"
    fi
done

# Nothing else stays in the site: files of an older build would still be served.
keep=" ${files[*]} "
for file in "$site"/*; do
    base=$(basename "$file")
    base="${base%.gz}"
    base="${base%.br}"
    [[ "$keep" == *" $base "* ]] || rm -f "$file"
done
# A copy whose original is now too small or not worth compressing goes too.
for file in "$site"/*.gz "$site"/*.br; do
    [ -e "$file" ] || continue
    [ -f "${file%.*}" ] && [ "$(stat -c %s "${file%.*}")" -ge 1024 ] || rm -f "$file"
done

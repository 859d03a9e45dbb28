#!/bin/sh
# Builds the preview tool if needed and renders a contact sheet of pictures.
# Usage: tools/art/preview.sh OUT.png CELL COLUMNS [--dark] FILE.svg...
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
tool=/tmp/svg_preview
if [ ! -x "$tool" ] || [ "$root/tools/svg_preview/main.cpp" -nt "$tool" ]; then
  g++ -std=c++20 -O1 "$root/tools/svg_preview/main.cpp" $(pkg-config --cflags --libs sdl2 SDL2_image SDL2_ttf) -o "$tool"
fi
out=$1 cell=$2 columns=$3
shift 3
exec "$tool" "$out" "$cell" "$columns" --font "$root/assets/fonts/Play-Regular.ttf" "$@"
